/*
 * Builds the offer popup and carries a purchase from the tap on its button to the claim of the VIP
 * reward. The builder leaves the texts blank; Start fills them and sets the product id that the
 * tap hands to the store facade, so Start has to run before a purchase. The outcome returns
 * through a callback that holds the popup only weakly. The loading blocker goes up before the
 * purchase starts, and each way the purchase can end takes it down again.
 */
#include "economy/seasonpass/PopupSeasonPassBuy.h"

#include "data/DataManager.h"
#include "data/bundles/LocalizationText.h"
#include "economy/CurrencyDisplayHooks.h"
#include "economy/seasonpass/SeasonPassPopupParts.h"
#include "economy/seasonpass/SeasonPassSystem.h"
#include "economy/store/IAPManager.h"
#include "economy/store/StoreProductIds.h"
#include "engine/core/World.h"
#include "framework/popups/CommonPopups.h"
#include "framework/popups/PopupLayout.h"
#include "framework/popups/PopupLibrary.h"
#include "framework/popups/PopupManager.h"
#include "framework/popups/UILoadingBlocker.h"
#include "framework/services/SharedLog.h"
#include "framework/util/GlobalFunctions.h"
#include "services/AppEventManager.h"

using namespace VexaFramework::Popup;

namespace {

// The frame gets no title text and no buttons of its own; the buy and close buttons are made here
// and entered in the popup's button list by hand.
void BuildBuy(engine::GameObject& root) {
    PopupFrame frame = BuildPopupFrame(root, {.title = "",
                                              .message = "",
                                              .buttons = {},
                                              .panelSize = {1000, 620},
                                              .titleBarColor = {0.85f, 0.62f, 0.15f, 1}});
    auto* popup = root.AddComponent<PopupSeasonPassBuy>();
    popup->context = SeasonPassContext::OfThisRun();
    popup->startPos = {0, BelowScreenY(), 0};
    engine::GameObject& panel = *frame.panel;
    popup->titleText = frame.title;
    BuildImage(panel, "VipBadge", "SP_VIP_Badge", {0, 110}, {220, 160}, {0.95f, 0.75f, 0.2f, 1});
    popup->descText = BuildText(panel, "Desc", "", {0, -40}, {900, 110}, 34, {0.2f, 0.16f, 0.14f, 1});
    engine::Button* buy = BuildLabelButton(panel, "BuyButton", "", {0, -200}, {420, 110},
                                           {0.38f, 0.75f, 0.36f, 1}, "ui_box_label");
    // The price goes on the button's child named "Label", found by that name. Without such a child
    // buttonText stays unset and Start skips it.
    if (engine::Transform* label = buy->gameObject()->transform().Find("Label"))
        popup->buttonText = label->gameObject()->GetComponent<engine::Text>();
    engine::Button* close = BuildLabelButton(panel, "CloseButton", "X", {450, 260}, {90, 90},
                                             {0.85f, 0.3f, 0.3f, 1}, "ui_box_close");
    for (engine::Button* b : {buy, close}) popup->buttons.emplace_back(b);
    buy->onClick.AddListener(popup, [popup] { popup->OnClickBuyVipPass(); });
    close->onClick.AddListener(popup, [popup] { popup->Close(); });
}

}  // namespace

void PopupSeasonPassBuy::RegisterTemplate() {
    if (!engine::World::HasTemplate(NAME))
        engine::World::RegisterTemplate(NAME, BuildBuy);
}

void PopupSeasonPassBuy::Start() {
    if (engine::Text* t = titleText.Get())
        t->set_text(LocalizationText::GetText("Season_Popup_Title_VipPss"));
    if (engine::Text* t = descText.Get())
        t->set_text(LocalizationText::GetText("Season_Popup_Description_VipPss"));
    productID = ProductId(EnumPackageSeasonPassVip::vd_vip_pass);
    IAPManager* iap = IAPManager::Instance();
    // A missing purchase manager and a product without a price both give an empty string here, and
    // so the same fallback text.
    const std::string price = iap ? iap->GetProductMoneyString(productID) : std::string();
    if (engine::Text* t = buttonText.Get())
        t->set_text(price.empty() ? "IAPLoadFail" : price);
}

void PopupSeasonPassBuy::OnClickBuyVipPass() {
    // Offline nothing is sent to the store: the connection popup is shown and the offer closes.
    if (VexaFramework::GlobalFunctions::IsOffline()) {
        if (PopupLibrary* library = PopupLibrary::Instance())
            PopupManager::Instance()->ShowPopup(library->PopUpConnectionLost);
        Close();
        return;
    }
    IAPManager* iap = IAPManager::Instance();
    if (!iap)
        return;
    UILoadingBlocker::Instance()->ShowLoadingBlocker(false);
    // The popup can be gone by the time the store answers. The callback then only takes the
    // blocker down, which would otherwise stay over the screen.
    engine::WeakRef<PopupSeasonPassBuy> self(this);
    const bool started =
        iap->BuyProduct(productID, VexaFramework::Network::Enum_PurchaseType::seasonpass,
                        [self](const PurchaseOutcome& outcome) {
                            if (PopupSeasonPassBuy* popup = self.Get())
                                popup->OnPurchaseOutcome(outcome);
                            else if (UILoadingBlocker* blocker = UILoadingBlocker::Instance())
                                blocker->CloseLoadingBlocker();
                        });
    // A purchase that did not start is cleaned up here, without going through OnPurchaseOutcome.
    if (!started)
        UILoadingBlocker::Instance()->CloseLoadingBlocker();
}

// Sorts the outcome in order: a store failure is logged, any other outcome that is not granted
// ends quietly, and only a granted one reaches the events and the claim. The first two leave the
// offer open for another try.
void PopupSeasonPassBuy::OnPurchaseOutcome(const PurchaseOutcome& outcome) {
    UILoadingBlocker* blocker = UILoadingBlocker::Instance();
    if (outcome.status == PurchaseStatus::StoreFailed) {
        if (blocker)
            blocker->CloseLoadingBlocker();
        myLog.LogError(" 구매 실패 ");
        return;
    }
    if (!outcome.IsGranted()) {
        // Refused, or paid and not yet confirmed: the pass comes with the server's answer only
        // (the next season-info reply carries it).
        if (blocker)
            blocker->CloseLoadingBlocker();
        return;
    }
    AppEventManager::AppEvent_SeasonPass_Buy_vip_Step();
    AppEventManager::AppEvent_SeasonPass_Buy_vip_Point();
    AppEventManager::AppEvent_SeasonPass_Buy_vip_DIFF_Level();
    AppEventManager::AppEvent_SeasonPass_Buy_Level();
    if (blocker)
        blocker->CloseLoadingBlocker();
    CurrencyDisplayHooks::UpdateTopUIInfo();
    SeasonPassSystem* system = context.System();
    if (!system)
        return;
    // The lambda captures nothing from this popup, so it still works after ClearAll has removed
    // the popups. The clearing comes first because it would take the reward box away too. An empty
    // reward leaves the open popups as they are and shows no box.
    system->OnVipPassConfirmed([](const std::optional<SeasonPassSystem::Reward>& reward) {
        if (!reward)
            return;
        if (PopupManager* popups = PopupManager::Instance())
            popups->ClearAll();
        SeasonPassPopupParts::ShowAfterActive(&PopupLibrary::PopUpSeasonPassRewardVipFX);
    });
}
