/*
 * Builds the piggy popup, lays it out from the shared record and runs the purchase of a full
 * piggy. Start draws the current state and then connects to the record's change signal, so a later
 * reply redraws the open popup. InIt hides every variable part and SetCount shows the ones that
 * fit, which is why they run in that order. A purchase goes from Buy through the store facade to
 * OnPurchase, which empties the local record, starts the jewel effect and closes the popup.
 */
#include "economy/piggy/PopUpPiggyBank.h"

#include <cmath>

#include "data/bundles/LocalizationText.h"
#include "economy/CurrencyDisplayHooks.h"
#include "economy/live/ContentsData.h"
#include "economy/store/IAPManager.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "framework/popups/CommonPopups.h"
#include "framework/popups/PopUpHelper.h"
#include "framework/popups/PopupLayout.h"
#include "framework/popups/PopupLibrary.h"
#include "framework/popups/PopupManager.h"
#include "framework/popups/UILoadingBlocker.h"
#include "framework/util/GlobalFunctions.h"
#include "services/AppEventManager.h"

using namespace VexaFramework::Popup;
using VexaFramework::Network::Enum_PurchaseType;

namespace {

// Null while there is no ContentsData; callers check it before use.
PiggyBankInfo* Piggy() {
    ContentsData* live = ContentsData::Instance();
    return live ? &live->PiggyBankInfo() : nullptr;
}

void BuildPiggyBank(engine::GameObject& root) {
    PopupFrame frame = BuildPopupFrame(root, {.title = LocalizationText::GetText("UI_PiggyBank_Title"),
                                              .message = LocalizationText::GetText("UI_PiggyBank_Message"),
                                              .buttons = {},
                                              .panelSize = {1100, 720},
                                              .titleBarColor = {0.93f, 0.55f, 0.65f, 1}});
    auto* popup = root.AddComponent<PopUpPiggyBank>();
    popup->startPos = {0, BelowScreenY(), 0};
    engine::GameObject& panel = *frame.panel;
    frame.message->rectTransform()->set_anchoredPosition({0, 200});
    frame.message->rectTransform()->set_sizeDelta({1000, 90});
    const char* pigs[] = {"img_piggy_empty", "img_piggy_saving", "img_piggy_full"};
    const engine::Color tints[] = {{0.8f, 0.75f, 0.75f, 1}, {0.95f, 0.6f, 0.7f, 1}, {1, 0.45f, 0.6f, 1}};
    // The three pigs share one place and are told apart by index: 0 empty, 1 saving, 2 full.
    // SetCount relies on this order.
    for (int i = 0; i < 3; ++i)
        popup->pigIcons.emplace_back(BuildImage(panel, std::string("Pig") + std::to_string(i), pigs[i],
                                                {-260, 20}, {260, 220}, tints[i])
                                         ->gameObject());
    popup->txtCount = BuildText(panel, "Count", "", {200, 60}, {520, 100}, 72, {0.55f, 0.2f, 0.45f, 1});
    popup->txtDiscount = BuildText(panel, "Discount", "", {200, -20}, {520, 60}, 40, {0.85f, 0.3f, 0.3f, 1});
    engine::Image* notice =
        BuildImage(panel, "FullNotice", "ui_piggy_full_notice", {200, 110}, {360, 60}, {1, 0.85f, 0.2f, 1});
    BuildText(*notice->gameObject(), "Label", LocalizationText::GetText("UI_PiggyBank_Full"), {0, 0},
              {360, 60}, 36, {0.2f, 0.16f, 0.14f, 1});
    popup->fullNotice = notice->gameObject();
    engine::Button* buy = BuildLabelButton(panel, "BuyButton", "", {0, -210}, {420, 130},
                                           {0.38f, 0.75f, 0.36f, 1}, "ui_box_label");
    // The price is written on the button's own label, found by the child name "Label". The result
    // is not checked, so that name must match what BuildLabelButton creates.
    popup->txtPrice =
        buy->gameObject()->transform().Find("Label")->gameObject()->GetComponent<engine::Text>();
    // Lies exactly over the active button's place; SetCount shows one of the two. Being not
    // interactable, it displays the price but takes no tap.
    engine::Button* inactive = BuildLabelButton(panel, "BuyButtonInactive", "", {0, -210}, {420, 130},
                                                {0.6f, 0.6f, 0.6f, 1}, "ui_box_label");
    inactive->set_interactable(false);
    popup->txtPriceInactive =
        inactive->gameObject()->transform().Find("Label")->gameObject()->GetComponent<engine::Text>();
    popup->btnBuyActive = buy;
    popup->btnBuyInactive = inactive;
    engine::Button* info = BuildLabelButton(panel, "InfoButton", "?", {-470, 280}, {80, 80},
                                            {0.33f, 0.55f, 0.86f, 1}, "ui_box_round");
    engine::Button* close = BuildLabelButton(panel, "PiggyBankCloseButton", "X", {490, 300}, {90, 90},
                                             {0.85f, 0.3f, 0.3f, 1}, "ui_box_close");
    engine::Image* infoBack =
        BuildImage(panel, "InfoPanel", "ui_popup_panel", {0, 0}, {1000, 600}, {0.98f, 0.95f, 0.88f, 1});
    BuildText(*infoBack->gameObject(), "Info", LocalizationText::GetText("UI_PiggyBank_Info"), {0, 40},
              {900, 400}, 36, {0.2f, 0.16f, 0.14f, 1});
    // The whole info panel is a button, so a tap anywhere on it hides it again.
    auto* hide = infoBack->gameObject()->AddComponent<engine::Button>();
    popup->infoPanel = infoBack->gameObject();
    for (engine::Button* b : {buy, info, close, hide}) popup->buttons.emplace_back(b);
    buy->onClick.AddListener(popup, [popup] { popup->Buy(); });
    info->onClick.AddListener(popup, [popup] { popup->ShowInfoPanel(); });
    hide->onClick.AddListener(popup, [popup] { popup->HideInfoPanel(); });
    close->onClick.AddListener(popup, [popup] { popup->Close(); });
}

void SetShown(VexaFramework::PartRef<engine::GameObject>& part, bool visible) {
    if (engine::GameObject* go = part.Get())
        go->SetActive(visible);
}

}  // namespace

// Registers once; later calls find the name and leave the template alone.
void PopUpPiggyBank::RegisterTemplate() {
    if (!engine::World::HasTemplate(NAME))
        engine::World::RegisterTemplate(NAME, BuildPiggyBank);
}

PopUpPiggyBank* PopUpPiggyBank::Show() {
    RegisterTemplate();
    // Null when there is no popup library, so callers must not assume a popup.
    PopupLibrary* library = PopupLibrary::Instance();
    if (!library)
        return nullptr;
    return PopupManager::Instance()->ShowPopup<PopUpPiggyBank>(library->PopUpPiggyBank, true);
}

void PopUpPiggyBank::Start() {
    DefaultPopup::Start();
    InIt();
    SetPrice();
    // Starts the store, if there is one, so that it can be ready by the time the player taps buy.
    if (IAPManager* iap = IAPManager::Instance())
        iap->Initialize();
    // Connected after the first layout. The connection is kept in a member for as long as the
    // popup needs the signal.
    if (PiggyBankInfo* piggy = Piggy())
        _dataChange = piggy->dataChangeObserver.Connect(this, [this] {
            InIt();
            SetPrice();
        });
}

// Clears the previous layout first, since SetCount only switches parts on. Without this a piggy
// going from full to empty would show two pigs and both buy buttons. An open info panel is closed
// as well.
void PopUpPiggyBank::InIt() {
    for (auto* part : {&btnBuyActive, &btnBuyInactive})
        if (engine::Button* b = part->Get())
            b->gameObject()->SetActive(false);
    SetShown(infoPanel, false);
    SetShown(fullNotice, false);
    for (auto& pig : pigIcons) SetShown(pig, false);
    SetCount();
}

void PopUpPiggyBank::SetCount() {
    PiggyBankInfo* piggy = Piggy();
    if (!piggy)
        return;
    const auto& data = piggy->piggyBankData;
    // The popup counts against the piggy's own capacity, whatever it is: a piggy of 300 is full
    // at 300 (as IsFull says), not locked out below a floor.
    const int32_t cap = data.piggyNeedCoin;
    const int32_t saved = data.piggySavedCoin;
    if (engine::Text* text = txtCount.Get())
        text->set_text(std::to_string(saved) + "/" + std::to_string(cap));
    const bool full = piggy->IsFull();
    // Saved 0 of 300 shows pig 0, 120 of 300 shows pig 1, both with the grey button. 300 of 300
    // skips this branch and gets the notice, the active button and pig 2.
    if (!full) {
        if (pigIcons.size() > 1)
            SetShown(pigIcons[saved <= 0 ? 0 : 1], true);
        if (engine::Button* b = btnBuyInactive.Get())
            b->gameObject()->SetActive(true);
        return;
    }
    SetShown(fullNotice, true);
    if (engine::Button* b = btnBuyActive.Get())
        b->gameObject()->SetActive(true);
    if (pigIcons.size() > 2)
        SetShown(pigIcons[2], true);
}

void PopUpPiggyBank::SetPrice() {
    IAPManager* iap = IAPManager::Instance();
    // Without a store facade the label reads "none". Both labels get the same price, so switching
    // buttons does not change it.
    const std::string price = iap ? iap->GetProductMoneyString(GetProduct()) : "none";
    for (auto* part : {&txtPrice, &txtPriceInactive})
        if (engine::Text* text = part->Get())
            text->set_text(price);
    if (engine::Text* text = txtDiscount.Get()) {
        PiggyBankInfo* piggy = Piggy();
        const float rate = piggy ? piggy->piggyBankData.piggyDiscountRate : 0.f;
        // Rounded to the nearest whole number, halves away from zero: a rate of 29.5 reads "30%".
        // The rate is shown as it comes, without scaling.
        text->set_text(std::to_string(static_cast<int32_t>(std::lround(rate))) + "%");
    }
}

std::string PopUpPiggyBank::GetProduct() const {
    PiggyBankInfo* piggy = Piggy();
    return piggy ? piggy->ProductId() : std::string();
}

void PopUpPiggyBank::ShowInfoPanel() {
    SetShown(infoPanel, true);
}

void PopUpPiggyBank::HideInfoPanel() {
    SetShown(infoPanel, false);
}

void PopUpPiggyBank::Buy() {
    PiggyBankInfo* piggy = Piggy();
    // Checked again here although the active button only shows on a full piggy; `_buying` turns
    // away a second tap while a purchase is under way.
    if (_buying || !piggy || !piggy->IsFull())
        return;
    // Offline the popup gives way to the network error instead of waiting on the store.
    if (VexaFramework::GlobalFunctions::IsOffline()) {
        PopUpHelper::PopUpNetworkError();
        Close();
        return;
    }
    IAPManager* iap = IAPManager::Instance();
    if (!iap)
        return;
    // A store that is not ready is started again and this tap ends here; the player has to tap
    // once more.
    if (!iap->IsReady()) {
        iap->Initialize();
        return;
    }
    const std::string product = GetProduct();
    // An unknown `pid` gives an empty product id, which must not reach the store.
    if (product.empty()) {
        myLog.LogError("the piggy's pid " + std::to_string(piggy->piggyBankData.pid) +
                       " names no store product");
        return;
    }
    // The flag and the blocker are set before the call, so both are in place whenever the answer
    // arrives.
    _buying = true;
    UILoadingBlocker::Instance()->ShowLoadingBlocker(false);
    // The popup can be gone before the store answers. The blocker is closed either way, and the
    // outcome is passed on only if the popup still exists.
    engine::WeakRef<PopUpPiggyBank> self(this);
    const bool started =
        iap->BuyProduct(product, Enum_PurchaseType::package, [self](const PurchaseOutcome& outcome) {
            if (UILoadingBlocker::HasInstance())
                UILoadingBlocker::Instance()->CloseLoadingBlocker();
            if (PopUpPiggyBank* popup = self.Get())
                popup->OnPurchase(outcome);
        });
    // A purchase that did not start is undone here, otherwise the blocker would stay and the
    // button would remain dead.
    if (!started) {
        _buying = false;
        UILoadingBlocker::Instance()->CloseLoadingBlocker();
    }
}

void PopUpPiggyBank::OnPurchase(const PurchaseOutcome& outcome) {
    // Cleared first, so the player can try again after a store failure, which leaves the popup
    // open. Other outcomes fall through to Close, granted or not.
    _buying = false;
    if (outcome.status == PurchaseStatus::StoreFailed) {
        myLog.Log(" 구매 실패 ");
        return;
    }
    if (outcome.IsGranted()) {
        // The jewels are the server's grant, already on the device with the purchase recorded
        // (the purchase facade took the server's balances and pay count).
        const int32_t jewels = outcome.GrantedCount(1001);
        myLog.Log("서버에서 받은 값으로 보상 주도록 수정");
        // Lets the next piggy that fills up open the popup by itself again.
        PiggyBankInfo::ClearIsFirstFullCache();
        // Emits the change signal, so this popup and the lobby button redraw as empty without
        // waiting for a reply.
        if (PiggyBankInfo* piggy = Piggy())
            piggy->SetEmptied();
        CurrencyDisplayHooks::PlayJewelObtainEffect(jewels);
        AppEventManager::AppEvent_PURCHASES(jewels, outcome.productID);
    }
    Close();
}
