#pragma once
// The rent reward popup: the coins of the claim and the offer to collect once more for jewels
// (the server answers with the amount to add). The coins reach the player's record when the popup
// closes, all at once, with one coin fly-in for the whole amount.
#include <cstdint>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/popups/DefaultPopup.h"
#include "framework/util/PartRef.h"
#include "level/flow/RunServices.h"

class PopUpRentReward : public DefaultPopup {
public:
    static constexpr const char* NAME = "PopUpRentalReward";
    static constexpr int ClickFrames = 5;
    static void RegisterTemplate();
    static PopUpRentReward* Show(int32_t rewardCoin);

    void SetData(int32_t rewardCoin);
    void OnClickDouble();
    void OnPopupClosed() override;

    VexaFramework::PartRef<engine::Text> txtRewardCoin;
    VexaFramework::PartRef<engine::Text> txtPriceDouble;
    VexaFramework::PartRef<engine::Button> btnDouble;
    int32_t currentRewardCoin = 0;
    // The run's services it calls (the store's jewel check, the blocker).
    RunServicesRef services;
    // True while the double waits for the server.
    bool doubling() const { return _doubling; }

private:
    int64_t _lastClickFrame = -1000;
    bool _doubling = false;
};
