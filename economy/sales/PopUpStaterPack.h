#pragma once
// The starter pack's popup (template "PopUpStaterPack"): the first-purchase package
// "qx_a_package_starter" for a player who never paid, showing what the server grants for it and
// its store price. A buy runs the purchase facade; the server's confirmation grants the pack.
// Closing the popup without buying marks today as the pack's close day, so that neither the
// lobby button nor the store's shortage road offers it again before tomorrow.
#include <cstdint>
#include <memory>

#include "economy/sales/SaleOffer.h"
#include "framework/popups/DefaultPopup.h"

struct PurchaseOutcome;
struct SalesContext;

class PopUpStaterPack : public DefaultPopup {
public:
    static constexpr const char* NAME = "PopUpStaterPack";
    static constexpr const char* STATER_PACK_TIMER = "stater_pack_timer";
    static constexpr const char* ProductId = "qx_a_package_starter";
    static void RegisterTemplate();

    void PopupCreated() override;
    void OnPopupClosed() override;
    void SetPrice();
    void Buy();

    VexaFramework::PartRef<engine::Text> txtPrice;
    VexaFramework::PartRef<engine::Text> txtTime;
    SaleOffer::RewardRow contents;
    std::shared_ptr<SalesContext> context;
    // Today's local date (yyyymmdd), as the close day is written; tests set it.
    std::function<int32_t()> today;

private:
    void OnOutcome(const PurchaseOutcome& outcome);
    SaleOffer::Checkout _checkout;
    bool _bought = false;
};
