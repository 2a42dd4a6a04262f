#pragma once
// The Black Friday popup (template "PopUpBlackFriday"): the season's package as the server sells
// it (the login's `ev_blackFridayInfo`: product "vd_" + its name, its jewels and bundles), with
// its store price. It drops in from above the screen. Buying runs the purchase facade; only the
// server's confirmation grants the package. Once made in a run, the entry popups do not show it
// (nor the sale) again.
#include <memory>
#include <string>

#include "economy/sales/SaleOffer.h"
#include "framework/popups/DefaultPopup.h"

struct PurchaseOutcome;
struct SalesContext;

class PopUpBlackFriday : public DefaultPopup {
public:
    static constexpr const char* NAME = "PopUpBlackFriday";
    static void RegisterTemplate();

    void PopupCreated() override;
    void Start() override;
    void PlayPopupInAnimation() override;
    void SetPrice();
    void Buy();
    // The product the popup sells, empty when the server named none.
    std::string ProductID() const;

    VexaFramework::PartRef<engine::Text> txtPrice;
    SaleOffer::RewardRow contents;
    std::shared_ptr<SalesContext> context;

private:
    void OnOutcome(const PurchaseOutcome& outcome);
    SaleOffer::Checkout _checkout;
};
