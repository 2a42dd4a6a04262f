#pragma once
// The popup of a level that was given up: the level's number and goals, "Try again" (one life,
// a new level-start report, a fresh load of the board scene), the same three-moves video as the
// start popup (the moves are added on the new board), and a close button that hands back to the
// opener (the board disappears and the level returns to the lobby). Templates "PopUpLevelRestart"
// and "PopUpLevelRestartHard". While it is enabled the back key does nothing.
//
// Only the close button runs the opener's `OnPopupClosedAction`: a close caused by the restart
// leaves the board to the scene reload.
#include <string>
#include <unordered_map>

#include "engine/core/Object.h"
#include "level/flow/LevelGoalRows.h"
#include "level/popups/PopUpForIngame.h"

struct LevelData;
namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

class PopUpLevelRestart : public PopUpForIngame {
public:
    static inline const char* const NAME = "PopUpLevelRestart";
    static inline const char* const NAME_HARD = "PopUpLevelRestartHard";

    static void RegisterTemplates();

    engine::WeakRef<engine::Text> uiTitleLocal;
    engine::WeakRef<engine::GameObject> ADButtonPanel;
    engine::WeakRef<engine::Button> btnAdActive;
    engine::WeakRef<engine::GameObject> btnAdDisable;
    // Where the start-booster toggles go once the booster buttons exist.
    engine::WeakRef<engine::GameObject> boosterPanel;
    std::unordered_map<std::string, int32_t> dicGoalData;
    bool IsCloseCliecked = false;
    bool isHard = false;

    // The start button (and after the video): a life, the start report, the board reloaded.
    void OnStartLevel();
    // The video button: three moves on the new board for a watched video.
    void ShowRewardAD();
    void RewardADResult(bool result);
    void BtnCloseClickHandler();
    // The life offer: the one-time bonus life, or lives for jewels once it was taken.
    void ShowLifePopup();
    void SetLevelInfo(const LevelData& level);
    void CheckNetworkForAd();
    void onWhenLifeGets() {}

    bool IsAnswerable() const override { return PopUpForIngame::IsAnswerable() && !_answered; }
    // Automatic play closes it (back to the lobby), accepting offers or not.
    void Answer(bool acceptOffers) override;
    bool EndsLevel() const override { return true; }

    void OnEnable() override;
    void OnDisable() override;
    void PlayPopupInAnimation() override;
    VexaFramework::Popup::PopupSequence PlayPopupOutAnimation() override;
    void OnPopupClosed() override;

private:
    void Build(engine::GameObject& root, bool hard);
    void RefreshADButtonPanel();
    LevelGoalRows _goals;
    bool _answered = false;
    bool _starting = false;
};
