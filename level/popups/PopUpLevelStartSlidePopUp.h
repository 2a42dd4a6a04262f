#pragma once
// The start slide on the board ("LevelStartSlidePopUp", hard levels "LevelStartSlidePopUpHard"):
// it slides down over the board once the level is built, shows the level's goals in the row laid
// out for their number, and closes by itself 2.5 s after it has arrived or at a tap anywhere.
// Its closing starts the board's opening (the level controller's closed action). The free-booster
// offer exists but is never shown; while it runs (`_useBoost`) the slide stays open.
//
//   auto* slide = PopUpLevelStartSlidePopUp::Open(level.isHardLevel);
//   slide->SetPopupClosedAction([] { ... the board appears ... });
#include <functional>
#include <vector>

#include "engine/core/Disposable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "level/popups/PopUpForIngame.h"

class UIGoalItem;
class UIIngameLeagueSlide;

class PopUpLevelStartSlidePopUp : public PopUpForIngame {
public:
    static inline const char* const TEMPLATE = "LevelStartSlidePopUp";
    static inline const char* const TEMPLATE_HARD = "LevelStartSlidePopUpHard";
    static constexpr float SLIDE_DURATION = 0.5f;
    static constexpr float AUTO_CLOSE_DELAY = 2.5f;
    static constexpr int GOAL_LAYOUTS = 4;

    static void RegisterTemplates();
    // Shows the slide at once with the dark background; null without a popup library.
    static PopUpLevelStartSlidePopUp* Open(bool isHardLevel);

    // Entry n-1 is laid out for n goals.
    std::vector<engine::WeakRef<UIGoalItem>> _uiGoals;
    engine::WeakRef<engine::GameObject> _freeBoostRoot;
    engine::WeakRef<engine::Image> otherClickCheckButton;
    // The league's points of this level, shown under the goals while a league runs.
    engine::WeakRef<UIIngameLeagueSlide> leagueSlide;
    bool _useBoost = false;
    engine::Disposable _closeTimer;

    // Made from its template: the goal row, the invisible tap area.
    void PopupCreated() override;
    void OnEnable() override;
    void PlayPopupInAnimation() override;
    void Close() override;

    // Hides every goal row and shows the one for the level's goals (none without goals).
    void Refresh();
    void CheckShowEnableBoost();
    void ClickOnOtherArea();
    void BoostByAD();
    void ClosedAD() { Close(); }
    void RewardADResult(bool result);
    static int GetRandomBoostIID();

    // Automatic play taps the slide away.
    void Answer(bool acceptOffers) override { ClickOnOtherArea(); }

    // The row on show, or null (a level without goals).
    UIGoalItem* ShownGoalRow() const;

private:
    bool _closing = false;
};
