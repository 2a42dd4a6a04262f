#pragma once
// The VIP pass offer: its price from the store ("IAPLoadFail" when the store gives none). Buying
// goes through the purchase facade; only the server's confirmation makes the season VIP, then
// step 1's VIP reward is claimed and its VIP box opens.
#include <string>

#include "economy/seasonpass/SeasonPassContext.h"
#include "engine/ui/Text.h"
#include "framework/popups/DefaultPopup.h"
#include "framework/util/PartRef.h"

struct PurchaseOutcome;

class PopupSeasonPassBuy : public DefaultPopup {
public:
    static constexpr const char* NAME = "PopUpSeasonPassBuy";
    static void RegisterTemplate();

    void Start() override;
    void OnClickBuyVipPass();
    // The purchase facade's outcome: granted (or paid and waiting for the server) makes the
    // season VIP and claims step 1's VIP reward; anything else changes nothing.
    void OnPurchaseOutcome(const PurchaseOutcome& outcome);

    SeasonPassContext context;
    VexaFramework::PartRef<engine::Text> titleText, descText, buttonText;
    std::string productID;
};
