#pragma once
// The bonus-life popup: shown at zero lives until the player has once taken its free refill
// (the preference "BonusLifeKey" then holds 1 and the buy-life popup is shown instead). Its ad
// button refills too, without touching the preference or the LIFE_ZERO placement. Every close
// runs the opener's action.
//
//   BonusLifePopup::Show([] { if (lives) startLevel(); });
#include <functional>

#include "engine/core/GameObject.h"
#include "framework/popups/DefaultPopup.h"
#include "framework/util/PartRef.h"

class BonusLifePopup : public DefaultPopup {
public:
    static constexpr const char* NAME = "BonusLifePopup";
    static void RegisterTemplate();
    // Shows the popup after the active one, on the dark background; `onClosed` runs at its close.
    static BonusLifePopup* Show(std::function<void()> onClosed);
    // Shows the buy-life popup when "BonusLifeKey" is 1, else this one, with `onWhenLifeGets` as
    // the action of the one shown (the lobby's level button and the life timer's add button).
    static void ShowLifePopup(std::function<void()> onWhenLifeGets);

    void Start() override;
    void OnClaimButton();
    void OnADRewardButton();
    void RewardADResult(bool isSuccess);

    VexaFramework::PartRef<engine::GameObject> claimButton;
    VexaFramework::PartRef<engine::GameObject> adRewardButton;
};
