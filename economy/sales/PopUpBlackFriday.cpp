/*
 * Builds the popup in code under a template name, fills it from the user's ev_blackFridayInfo
 * record and sells that package through the checkout. The builder sets the parts, the start
 * position and the context that the methods later rely on. PopupCreated fills in rewards and
 * price, and Start readies the store. Buy hands the product to _checkout, whose answer comes back
 * to OnOutcome and decides whether the popup stays open.
 */
#include "economy/sales/PopUpBlackFriday.h"

#include "data/DataManager.h"
#include "data/bundles/LocalizationText.h"
#include "economy/live/ContentsData.h"
#include "economy/sales/SalesContext.h"
#include "economy/store/IAPManager.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "framework/popups/PopupLayout.h"
#include "services/AppEventManager.h"

using VexaFramework::Network::Enum_PurchaseType;
using namespace VexaFramework::Popup;

namespace {

void BuildBlackFriday(engine::GameObject& root) {
    PopupFrame frame = BuildPopupFrame(root, {.title = LocalizationText::GetText("UI_BlackFriday_Title"),
                                              .message = LocalizationText::GetText("UI_BlackFriday_Message"),
                                              .buttons = {},
                                              .panelSize = {1100, 640},
                                              .panelColor = {0.16f, 0.16f, 0.18f, 1},
                                              .titleBarColor = {0.05f, 0.05f, 0.05f, 1},
                                              .textColor = {0.95f, 0.85f, 0.4f, 1}});
    auto* popup = root.AddComponent<PopUpBlackFriday>();
    // Above the screen, to drop in.
    const float h = static_cast<float>(engine::Screen::height());
    // A screen 1080 high starts the popup at y = 1620; the same value serves when the height reads
    // 0.
    popup->startPos = {0, 1.5f * (h > 0 ? h : 1080.f), 0};
    popup->context = SalesContext::Live();
    engine::GameObject& panel = *frame.panel;
    if (frame.message)
        engine::RectTransform::Ensure(frame.message->gameObject())->set_anchoredPosition({0, 170});
    popup->contents = SaleOffer::RewardRow::Build(panel, "Reward", SaleOffer::RewardRow::Line(4, 10));
    // The counts reach below their slots, onto the dark panel: light ink reads on both.
    for (SaleRewardSlot& slot : popup->contents.slots)
        if (engine::Text* count = slot.count.Get())
            count->color = {0.97f, 0.95f, 0.9f, 1};
    SaleOffer::BuildBuyButton(*popup, panel, "BuyButton", {0, -210}, {400, 110}, {0.95f, 0.75f, 0.2f, 1},
                              popup->txtPrice, [popup] { popup->Buy(); });
    SaleOffer::BuildCloseButton(*popup, panel, {500, 270});
}

}  // namespace

void PopUpBlackFriday::RegisterTemplate() {
    if (!engine::World::HasTemplate(NAME))
        engine::World::RegisterTemplate(NAME, BuildBlackFriday);
}

// An empty name gives an empty id, not a bare "vd_" that would look like a product.
std::string PopUpBlackFriday::ProductID() const {
    const std::string& name = DataManager::UserInfo().ev_blackFridayInfo.name;
    return name.empty() ? std::string() : "vd_" + name;
}

void PopUpBlackFriday::PopupCreated() {
    DefaultPopup::PopupCreated();
    contents.ShowPacked(SaleOffer::PackageRewards(DataManager::UserInfo().ev_blackFridayInfo));
    SetPrice();
}

void PopUpBlackFriday::Start() {
    // Both the context and its store function may be unset; the store is then left alone.
    if (IAPManager* iap = context && context->store ? context->store() : nullptr)
        iap->Initialize();
    // PopupSale sets the same flag, so showing either popup marks it for both.
    if (ContentsData* live = ContentsData::Instance())
        live->IsBlackFridaySessionPopUp = true;
}

void PopUpBlackFriday::PlayPopupInAnimation() {
    // An entry animation still under way would otherwise move the same transform as the new one.
    StopInAnimation();
    engine::Sequence seq = engine::Tweens::CreateSequence();
    seq.SetTarget(this);
    seq.Append(engine::Tweens::LocalMove(transform(), {0, 0, 0}, 0.5f).SetEase(engine::Ease::OutExpo));
    // Appended after the move, so the colliders come on once the 0.5 s drop has ended.
    seq.AppendCallback([this] { EnableColliders(); });
    seq.OnComplete([this] { _inAnimation = {}; });
    _inAnimation = seq;
}

void PopUpBlackFriday::SetPrice() {
    if (engine::Text* text = txtPrice.Get())
        text->set_text(SaleOffer::PriceText(context.get(), ProductID()));
}

void PopUpBlackFriday::Buy() {
    // The product id is worked out afresh at the tap, by the same method that SetPrice used for
    // the price.
    _checkout.Buy(*this, context, ProductID(), Enum_PurchaseType::package,
                  [this](const PurchaseOutcome& outcome) { OnOutcome(outcome); });
}

void PopUpBlackFriday::OnOutcome(const PurchaseOutcome& outcome) {
    // Returning before Close leaves the popup open after a store failure.
    if (outcome.status == PurchaseStatus::StoreFailed) {
        myLog.Log(" 구매 실패 ");
        return;
    }
    if (outcome.IsGranted()) {
        myLog.Log(" 구매 성공 ");
        // The jewel count reported comes from the outcome, not from the package on display.
        const int32_t jewels = outcome.GrantedCount(1001);
        AppEventManager::AppEvent_PURCHASES(jewels, outcome.productID);
        SaleOffer::ShowGrant(outcome);
    }
    // Reached for every status but StoreFailed, so a refused or undelivered purchase closes the
    // popup too.
    Close();
}
