#pragma once
// The special offer's popup (template "PopupSpecialOffer"): one special-offer package of the shop
// tables, chosen by the player's payments (package 1 for a player who never paid, else the one
// the line-up for their average spend names), its current and crossed-out prices, its contents
// and the offer's countdown "special_offer_timer". A buy runs the purchase facade; the countdown
// ends and the jewels fly in only when the server granted the purchase.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/records/ShopInfo.h"
#include "economy/sales/SaleOffer.h"
#include "economy/sales/SaleRewardSlot.h"
#include "framework/events/Signal.h"
#include "framework/popups/DefaultPopup.h"

struct PurchaseOutcome;
struct SalesContext;

// One item of the package: its count and icon.
class SpecialOfferItemPiece : public engine::Component {
public:
    void SetItem(int32_t count, int32_t itemId);
    SaleRewardSlot piece;
};

class PopupSpecialOffer : public DefaultPopup {
public:
    static constexpr const char* NAME = "PopupSpecialOffer";
    static constexpr const char* Timer = "special_offer_timer";
    static void RegisterTemplate();

    void PopupCreated() override;
    void OnEnable() override;
    void OnDisable() override;
    void SetProduct();
    void Tick(float remainSeconds);
    void Buy();

    // The package id for a player: 1 for one who never paid, else the line-up's for `avg`.
    static int32_t ChoosePid(const ShopInfo& shop, bool payer, float avg);
    // The price before the discount, rounded to whole units (halves to even); none for a discount
    // outside 0..99, which has no such price.
    static std::optional<double> CrossedOutPrice(double price, int32_t discountRate);
    // Two decimals with group separators, trailing zeros (and a bare separator) dropped: 1200 is
    // "1,200", 12.5 is "12.5".
    static std::string FormatNumber(double value);

    std::string productID;
    std::optional<PackageSPOShopInfo> packageSpoShopInfo;
    VexaFramework::PartRef<engine::Text> txtTitle, txtTime, txtPrice, txtOriginalPrice, txtCurrentPrice,
        txtDiscount;
    VexaFramework::PartRef<engine::GameObject> objProductFirst, objProductRe;
    VexaFramework::PartRef<engine::Text> txtJewels[2];
    std::vector<VexaFramework::PartRef<SpecialOfferItemPiece>> firstPurchageItems, rePurchageItems;
    std::shared_ptr<SalesContext> context;
    bool buying() const { return _checkout.buying(); }

private:
    void OnOutcome(const PurchaseOutcome& outcome);

    VexaFramework::Connection _tick;
    SaleOffer::Checkout _checkout;
};
