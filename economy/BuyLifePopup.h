#pragma once
// The buy-life popup: shown at zero lives once the free bonus refill has been taken. It fills the
// lives to the cap for 50 jewels, or for a watched video (limited by the LIFE_ZERO placement),
// counts down to the next life every second and raises the top bar while it is open so that the
// player sees the jewels they spend.
//
//   BuyLifePopup::Show([] { startLevel(); });   // after the active popup, on the dark background
#include <functional>

#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/popups/SimplePopup.h"
#include "framework/util/PartRef.h"

class BuyLifePopup : public VexaFramework::Popup::SimplePopup {
public:
    static constexpr const char* NAME = "BuyLifePopup";
    static void RegisterTemplate();
    // Shows the popup after the active one; `onLifeBought` runs after lives were bought with jewels.
    static BuyLifePopup* Show(std::function<void()> onLifeBought);

    void PopupCreated() override;
    void PlayPopupInAnimation() override;
    void OnPopupClosed() override;

    // The jewel button: 50 jewels for a refill; the store opens on a shortage.
    void OnBuyButton();
    // The ad button: a rewarded video for a refill, unless the placement is used up.
    void ShowRewardAD();
    void RewardADResult(bool isSuccess);
    void OnCloseButton();
    void SetPopupClosedActionWhenPurchase(std::function<void()> action) {
        OnPopupClosedAction = std::move(action);
    }
    // The texts of the countdown and the count, as the routine writes them each second.
    void RefreshLifeTexts();

    VexaFramework::PartRef<engine::Text> lifeCount;
    VexaFramework::PartRef<engine::Text> remainTimeToGetNextLife;
    VexaFramework::PartRef<engine::Button> btnAdActive;
    VexaFramework::PartRef<engine::Button> btnAdDisable;
    VexaFramework::PartRef<engine::GameObject> AdButtonPanel;
    std::function<void()> OnPopupClosedAction;

    // True while a jewel purchase waits for the server, so that a second press buys nothing.
    bool buying() const { return _buying; }

private:
    engine::Routine TimerRoutine();
    engine::RoutineHandle _timer;
    bool _buying = false;
};
