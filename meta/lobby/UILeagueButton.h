#pragma once
// The lobby's league button: the time left of the running league, the medal animation when won
// points have been added, the invitation or the ranking on a press, and (after the player's first
// join) the ranking or, the first time on this installation, a tutorial pointer on itself.
//
//   UILeagueButton* button = UILeagueButton::Build(*buttonObject, lobby);
//   button->SetLeagueButton(true);           // shows it and takes the league's time text
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/render/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "framework/util/PartRef.h"
#include "meta/lobby/LobbyContext.h"

class UILeagueButton : public engine::Component {
public:
    static constexpr const char* TutorialKey = "League_button_tuto";
    static constexpr const char* MedalSound = "sfx_reward_medal_absorb";
    static constexpr int TutorialSortingOrder = 30;
    static constexpr int DefaultSortingOrder = 3;

    // Adds the button's time text, pointer and animator to `button` (the lobby's league button).
    static UILeagueButton* Build(engine::GameObject& button, std::shared_ptr<LobbyContext> lobby);

    // Shows or hides the button; a shown button takes the league's once-a-second time text.
    void SetLeagueButton(bool bShow);
    // "League_Icon_Timeover" at 0 or below, else the time left as hours, minutes and seconds.
    void SetLeagueTimeText(int32_t seconds);
    void HideTutorialButton();
    // The medal animation of a level's try count (none for 0); after a join, the ranking follows.
    void SetLeagueAni(int32_t tryCount);
    void OnClickLeagueButton();

    // The medal trigger of a try count ("btn_League1" .. "btn_League4"), "" for 0.
    static std::string MedalTrigger(int32_t tryCount);

    void OnDestroy() override;

    VexaFramework::PartRef<engine::Animator> LeagueButtonAni;
    VexaFramework::PartRef<engine::Text> LeagueTimeText;
    VexaFramework::PartRef<engine::GameObject> LeagueButtonTutorial;
    VexaFramework::PartRef<engine::Canvas> sorting;
    LobbyContextRef lobby;

private:
    engine::Routine CheckLeagueRank();
};
