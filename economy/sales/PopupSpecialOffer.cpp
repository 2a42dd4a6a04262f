/*
 * Builds the offer popup's template and runs one purchase through it. The builder lays out two
 * product groups, and SetProduct shows the one that fits whether the player has paid, picks the
 * package id and fills prices, discount and contents from its row. A press goes through the
 * checkout the popup holds, and the outcome comes back to OnOutcome, which decides whether the
 * countdown ends and the popup closes. Without a context there is neither a store price nor a buy,
 * and the countdown listener lasts only from OnEnable to OnDisable.
 */
#include "economy/sales/PopupSpecialOffer.h"

#include <cmath>
#include <cstdio>

#include "data/DataManager.h"
#include "data/bundles/LocalizationText.h"
#include "economy/sales/SaleOffer.h"
#include "economy/sales/SalesContext.h"
#include "economy/store/IAPManager.h"
#include "economy/store/StoreProductIds.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "framework/popups/CommonPopups.h"
#include "framework/popups/PopupLayout.h"
#include "framework/services/TimeManager.h"

using VexaFramework::TimeManager;
using VexaFramework::Network::Enum_PurchaseType;
using namespace VexaFramework::Popup;

namespace {

const engine::Color kInk{0.2f, 0.16f, 0.14f, 1};

// The holder stands at the group's origin, so `position`, which goes to the slot inside it, reads
// as a place in the group.
SpecialOfferItemPiece* Piece(engine::GameObject& parent, const std::string& name, engine::Vector2 position) {
    engine::GameObject* holder = engine::GameObject::Create(name, &parent);
    engine::RectTransform::Ensure(holder)->set_anchoredPosition({0, 0});
    auto* piece = holder->AddComponent<SpecialOfferItemPiece>();
    piece->piece = SaleRewardSlot::Build(*holder, "Piece", position);
    return piece;
}

void BuildSpecialOffer(engine::GameObject& root) {
    PopupFrame frame = BuildPopupFrame(root, {.title = LocalizationText::GetText("UI_SpecialOffer_Title"),
                                              .message = "",
                                              .buttons = {},
                                              .panelSize = {1300, 760},
                                              .titleBarColor = {0.85f, 0.45f, 0.2f, 1}});
    auto* popup = root.AddComponent<PopupSpecialOffer>();
    popup->startPos = {0, BelowScreenY(), 0};
    popup->context = SalesContext::Live();
    popup->txtTitle = frame.title;
    engine::GameObject& panel = *frame.panel;
    popup->txtTime = BuildText(panel, "TimeText", "", {0, 250}, {600, 56}, 40, kInk);
    popup->txtDiscount = BuildText(
        *BuildImage(panel, "DiscountTag", "ui_badge_sale", {520, 250}, {160, 80}, {0.9f, 0.25f, 0.25f, 1})
             ->gameObject(),
        "Text", "", {0, 0}, {160, 70}, 34, {1, 1, 1, 1});
    // Layout 0 is for a player who never paid, layout 1 for one who has. SetProduct uses the same
    // 0 and 1 to pick the jewel text, so the two must agree.
    for (int layout = 0; layout < 2; ++layout) {
        engine::GameObject* group =
            engine::GameObject::Create(layout == 0 ? "ProductFirst" : "ProductRe", &panel);
        engine::RectTransform::Ensure(group)->set_anchoredPosition({0, 0});
        popup->txtJewels[layout] = BuildText(*group, "JewelText", "", {0, 160}, {600, 60}, 46, kInk);
        // Five slots stand at x -280, -140, 0, 140 and 280; six run from -350 to 350.
        const std::vector<engine::Vector2> line = SaleOffer::RewardRow::Line(layout == 0 ? 5 : 6, 10);
        for (size_t i = 0; i < line.size(); ++i) {
            auto* piece = Piece(*group, "Item" + std::to_string(i + 1), line[i]);
            (layout == 0 ? popup->firstPurchageItems : popup->rePurchageItems).emplace_back(piece);
        }
        (layout == 0 ? popup->objProductFirst : popup->objProductRe) = group;
    }
    popup->txtOriginalPrice =
        BuildText(panel, "OriginalPrice", "", {-200, -140}, {360, 56}, 36, {0.45f, 0.4f, 0.38f, 1});
    popup->txtCurrentPrice = BuildText(panel, "CurrentPrice", "", {200, -140}, {360, 56}, 44, kInk);
    // The button hands its label back through txtPrice, which is how SetProduct can later write
    // the price on it.
    SaleOffer::BuildBuyButton(*popup, panel, "BuyButton", {0, -260}, {420, 110}, {0.38f, 0.75f, 0.36f, 1},
                              popup->txtPrice, [popup] { popup->Buy(); });
    SaleOffer::BuildCloseButton(*popup, panel, {600, 330});
}

void SetText(const VexaFramework::PartRef<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.Get())
        t->set_text(value);
}

}  // namespace

void SpecialOfferItemPiece::SetItem(int32_t count, int32_t itemId) {
    piece.Set(itemId, count);
}

void PopupSpecialOffer::RegisterTemplate() {
    if (!engine::World::HasTemplate(NAME))
        engine::World::RegisterTemplate(NAME, BuildSpecialOffer);
}

// Answers 0 when no line-up fits or its text gives no number; SetProduct then looks that id up
// like any other and stops if no package has it.
int32_t PopupSpecialOffer::ChoosePid(const ShopInfo& shop, bool payer, float avg) {
    if (!payer)
        return 1;
    const ShopSPOLineUp* lineUp = shop.GetProperShopSPOLineUp(avg);
    if (!lineUp)
        return 0;
    try {
        // std::stoi reads only the leading number, so "12,15" gives 12. Text that starts with no
        // number, or one too large for an int, throws and ends up as 0.
        return std::stoi(lineUp->pids);
    } catch (const std::exception&) {
        return 0;
    }
}

// Undoes the discount: 7.00 at 30% off is 7 * 100 / 70 = 10. A rate of 100 would divide by zero,
// which the range check keeps out.
std::optional<double> PopupSpecialOffer::CrossedOutPrice(double price, int32_t discountRate) {
    if (discountRate < 0 || discountRate >= 100)
        return std::nullopt;
    return std::nearbyint(price * 100.0 / (100.0 - discountRate));
}

std::string PopupSpecialOffer::FormatNumber(double value) {
    char digits[64];
    // The digits are printed without their sign, because the grouping below counts characters:
    // "-123" would otherwise become "-,123".
    std::snprintf(digits, sizeof digits, "%.2f", std::fabs(value));
    std::string text(digits);
    const size_t dot = text.find('.');
    std::string whole = text.substr(0, dot), fraction = text.substr(dot + 1);
    // Works from the right, so an inserted comma never shifts a place still to come: "1234567"
    // becomes "1234,567" and then "1,234,567".
    for (int i = static_cast<int>(whole.size()) - 3; i > 0; i -= 3) whole.insert(static_cast<size_t>(i), ",");
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    std::string out = (value < 0 ? "-" : "") + whole;
    return fraction.empty() ? out : out + "." + fraction;
}

void PopupSpecialOffer::OnEnable() {
    DefaultPopup::OnEnable();
    if (TimeManager::Contain(Timer))
        _tick = TimeManager::AddTickListener(Timer, this, [this](float left) { Tick(left); });
    // Fills the countdown text at once instead of leaving it empty until the first tick.
    Tick(TimeManager::getRemainTime(Timer));
    // Made by its template, the popup is set up once it has its context (PopupCreated).
    if (context)
        SetProduct();
}

void PopupSpecialOffer::PopupCreated() {
    DefaultPopup::PopupCreated();
    SetProduct();
}

void PopupSpecialOffer::OnDisable() {
    // The listener captures `this`, so it must be dropped before the popup goes; OnEnable connects
    // it again.
    _tick.Disconnect();
    DefaultPopup::OnDisable();
}

// Safe to run again: each run chooses the package anew from the player's current payments and
// overwrites what the last one showed.
void PopupSpecialOffer::SetProduct() {
    const UserInfo& me = DataManager::MyInfo();
    const bool payer = me.IsPaymentUser();
    const ShopInfo& shop = DataManager::GameInfo().shopInfo;
    if (engine::GameObject* g = objProductFirst.Get())
        g->SetActive(!payer);
    if (engine::GameObject* g = objProductRe.Get())
        g->SetActive(payer);
    const int32_t pid = ChoosePid(shop, payer, me.GetAvgPayPrice());
    const PackageSPOShopInfo* row = shop.GetPackageSPOShopInfo(pid);
    // Keeps a copy of the row, so the member does not depend on the shop tables staying as they
    // are.
    packageSpoShopInfo = row ? std::optional<PackageSPOShopInfo>(*row) : std::nullopt;
    // With no row the product id is empty, and the checkout refuses an empty id, so a press on the
    // buy button then does nothing.
    productID = row ? SPOPackageProductId(pid) : std::string();
    if (!row) {
        myLog.LogError("no special-offer package " + std::to_string(pid));
        return;
    }
    IAPManager* iap = context && context->store ? context->store() : nullptr;
    const std::string priceText = SaleOffer::PriceText(context.get(), productID);
    // "none" is PriceText's answer when there is no store or no product, so it counts as a failed
    // load here and is not shown as a price.
    if (iap && priceText != "none") {
        const std::optional<double> before =
            CrossedOutPrice(iap->GetProductPrice(productID), row->discountrate_tag);
        // A package sold at no discount (or at all of it) has no price to cross out.
        SetText(txtOriginalPrice,
                before ? iap->GetProductCurrencySymbol(productID) + FormatNumber(*before) : "");
        SetText(txtCurrentPrice, priceText);
        SetText(txtPrice, priceText);
    } else {
        SetText(txtOriginalPrice, "IAPLoadFail");
        SetText(txtCurrentPrice, "IAPLoadFail: " + productID);
        SetText(txtPrice, "IAPLoadFail: " + productID);
    }
    SetText(txtDiscount, std::to_string(row->discountrate_tag) + "%");
    // The pieces show the first six bundle pairs at most (five in the first layout).
    const std::array<SaleOffer::Reward, 8> bundles = SaleOffer::BundlePairs(*row);
    auto& pieces = payer ? rePurchageItems : firstPurchageItems;
    // BundlePairs puts the id first while SetItem takes the count first, hence the swapped order.
    // A pair with an id or count of 0 hides its slot.
    for (size_t i = 0; i < pieces.size() && i < 6; ++i)
        if (SpecialOfferItemPiece* piece = pieces[i].Get())
            piece->SetItem(bundles[i].second, bundles[i].first);
    SetText(txtJewels[payer ? 1 : 0], SaleOffer::JewelText(row->cash));
    SetText(txtTitle, LocalizationText::GetText(payer ? "Dizav" : "Rivevuve") + "'s");
}

void PopupSpecialOffer::Tick(float remainSeconds) {
    std::string text;
    // The fraction is cut off, so 59.9 s shows as 59, and a time that has run out shows as 0.
    const int32_t seconds = remainSeconds > 0 ? static_cast<int32_t>(remainSeconds) : 0;
    SetText(txtTime, TimeManager::parseDayHourMinSec(seconds, text));
}

// Repeated taps need no guard here, since the checkout turns down a second buy while one runs.
void PopupSpecialOffer::Buy() {
    _checkout.Buy(*this, context, productID, Enum_PurchaseType::spo,
                  [this](const PurchaseOutcome& outcome) { OnOutcome(outcome); });
}

void PopupSpecialOffer::OnOutcome(const PurchaseOutcome& outcome) {
    // The store took no payment through, so the popup stays open with its countdown running and
    // the player can press buy again.
    if (outcome.status == PurchaseStatus::StoreFailed) {
        myLog.Log(" 구매 실패 ");
        return;
    }
    // A refused purchase skips this: the popup closes below, but the countdown goes on.
    if (outcome.status != PurchaseStatus::Refused)
        // Paid: the offer is over (the server ends it for this window as it confirms).
        TimeManager::RefreshTime(Timer, 0);
    if (outcome.IsGranted()) {
        myLog.Log(" 구매 성공 ");
        SaleOffer::ShowGrant(outcome);
    }
    Close();
}
