#include "economy/sales/PopUpStaterPack.h"

#include "data/DataManager.h"
#include "data/bundles/LocalizationText.h"
#include "data/defines/LocalDay.h"
#include "economy/CurrencyDisplayHooks.h"
#include "economy/sales/SalesContext.h"
#include "economy/store/IAPManager.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "framework/popups/CommonPopups.h"
#include "framework/popups/PopupLayout.h"
#include "framework/services/TimeManager.h"
#include "services/AppEventManager.h"

using VexaFramework::TimeManager;
using VexaFramework::Network::Enum_PurchaseType;
using namespace VexaFramework::Popup;

namespace {

void BuildStarterPack(engine::GameObject& root) {
    PopupFrame frame = BuildPopupFrame(root, {.title = LocalizationText::GetText("UI_StarterPack_Title"),
                                              .message = LocalizationText::GetText("UI_StarterPack_Message"),
                                              .buttons = {},
                                              .panelSize = {1100, 640},
                                              .titleBarColor = {0.3f, 0.65f, 0.45f, 1}});
    auto* popup = root.AddComponent<PopUpStaterPack>();
    popup->startPos = {0, BelowScreenY(), 0};
    popup->context = SalesContext::Live();
    popup->today = [] { return LocalDay::Today(); };
    engine::GameObject& panel = *frame.panel;
    if (frame.message)
        engine::RectTransform::Ensure(frame.message->gameObject())->set_anchoredPosition({0, 170});
    popup->contents = PackageContents::Build(panel, 5, 20);
    popup->txtTime = BuildText(panel, "TimeText", "", {0, -110}, {500, 50}, 32, {0.45f, 0.4f, 0.38f, 1});
    engine::Button* buy = BuildLabelButton(panel, "BuyButton", "", {0, -220}, {400, 110},
                                           {0.38f, 0.75f, 0.36f, 1}, "ui_box_label");
    popup->txtPrice = buy->gameObject()->GetComponentInChildren<engine::Text>();
    engine::Button* close = BuildLabelButton(panel, "CloseButton", "X", {500, 270}, {90, 90},
                                             {0.85f, 0.3f, 0.3f, 1}, "ui_box_close");
    popup->buttons.emplace_back(buy);
    popup->buttons.emplace_back(close);
    buy->onClick.AddListener(popup, [popup] { popup->Buy(); });
    close->onClick.AddListener(popup, [popup] { popup->Close(); });
}

}  // namespace

void PopUpStaterPack::RegisterTemplate() {
    if (!engine::World::HasTemplate(NAME))
        engine::World::RegisterTemplate(NAME, BuildStarterPack);
}

void PopUpStaterPack::PopupCreated() {
    DefaultPopup::PopupCreated();
    DataManager::StatisticInfo().didOpenStarterPackPopup = true;
    contents.Show(DataManager::UserInfo().ev_starterPackInfo);
    SetPrice();
    if (engine::Text* text = txtTime.Get(); text && TimeManager::Contain(STATER_PACK_TIMER)) {
        std::string builder;
        text->set_text(TimeManager::parseHourMinSec(
            static_cast<int32_t>(TimeManager::getRemainTime(STATER_PACK_TIMER)), builder));
    }
}

void PopUpStaterPack::SetPrice() {
    IAPManager* iap = context && context->store ? context->store() : nullptr;
    if (engine::Text* text = txtPrice.Get())
        text->set_text(iap ? iap->GetProductMoneyString(ProductId) : "none");
}

void PopUpStaterPack::OnPopupClosed() {
    // Closed without buying: the pack rests until tomorrow.
    if (!_bought && today)
        DataManager::StatisticInfo().starter_back_last_close_day = today();
    DefaultPopup::OnPopupClosed();
}

void PopUpStaterPack::Buy() {
    if (_buying || !context)
        return;
    if (context->Offline()) {
        context->ConnectionLost();
        Close();
        return;
    }
    IAPManager* iap = context->store ? context->store() : nullptr;
    if (!iap)
        return;
    if (!iap->IsReady()) {
        context->ConnectionLost();
        iap->Initialize();
        return;
    }
    _buying = true;
    if (context->showBlocker)
        context->showBlocker();
    engine::WeakRef<PopUpStaterPack> self(this);
    std::shared_ptr<SalesContext> ctx = context;
    const bool started =
        iap->BuyProduct(ProductId, Enum_PurchaseType::package, [self, ctx](const PurchaseOutcome& outcome) {
            if (ctx->closeBlocker)
                ctx->closeBlocker();
            if (PopUpStaterPack* popup = self.Get())
                popup->OnOutcome(outcome);
        });
    if (!started) {
        _buying = false;
        if (context->closeBlocker)
            context->closeBlocker();
    }
}

void PopUpStaterPack::OnOutcome(const PurchaseOutcome& outcome) {
    _buying = false;
    if (outcome.status == PurchaseStatus::StoreFailed) {
        myLog.Log(" 구매 실패 ");
        return;
    }
    if (outcome.status != PurchaseStatus::Refused)
        _bought = true;
    if (outcome.IsGranted()) {
        myLog.Log(" 구매 성공 ");
        if (TimeManager::Contain(STATER_PACK_TIMER))
            TimeManager::RefreshTime(STATER_PACK_TIMER, 0);
        DataManager::StatisticInfo().boughtStartPack = 1;
        const int32_t jewels = outcome.GrantedCount(1001);
        AppEventManager::AppEvent_PURCHASES(jewels, ProductId);
        AppEventManager::AppEvent_JEWEL_PURCHASED_M(ProductId, "Starter Pack", jewels, "N/A");
        if (jewels > 0)
            CurrencyDisplayHooks::PlayJewelObtainEffect(jewels);
        else
            CurrencyDisplayHooks::UpdateTopUIInfo();
    }
    Close();
}
