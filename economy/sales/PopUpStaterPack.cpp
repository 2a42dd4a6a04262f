/*
 * Sells one fixed product and leaves behind, in the user's statistics, the marks that
 * LobbyStaterPackButton tests before it shows itself. PopupCreated fills in the rewards, the price
 * and the time left on the shared countdown. Buy goes through _checkout to OnOutcome, which sets
 * _bought before it calls Close. OnPopupClosed then reads _bought to decide whether today becomes
 * the close day, so that order must be kept.
 */
#include "economy/sales/PopUpStaterPack.h"

#include "data/DataManager.h"
#include "data/bundles/LocalizationText.h"
#include "data/defines/LocalDay.h"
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
    // A function rather than a stored date: a popup left open past midnight is marked with the day
    // on which it closes.
    popup->today = [] { return LocalDay::Today(); };
    engine::GameObject& panel = *frame.panel;
    if (frame.message)
        engine::RectTransform::Ensure(frame.message->gameObject())->set_anchoredPosition({0, 170});
    popup->contents = SaleOffer::RewardRow::Build(panel, "Reward", SaleOffer::RewardRow::Line(5, 20));
    popup->txtTime = BuildText(panel, "TimeText", "", {0, -110}, {500, 50}, 32, {0.45f, 0.4f, 0.38f, 1});
    SaleOffer::BuildBuyButton(*popup, panel, "BuyButton", {0, -220}, {400, 110}, {0.38f, 0.75f, 0.36f, 1},
                              popup->txtPrice, [popup] { popup->Buy(); });
    SaleOffer::BuildCloseButton(*popup, panel, {500, 270});
}

}  // namespace

void PopUpStaterPack::RegisterTemplate() {
    if (!engine::World::HasTemplate(NAME))
        engine::World::RegisterTemplate(NAME, BuildStarterPack);
}

void PopUpStaterPack::PopupCreated() {
    DefaultPopup::PopupCreated();
    DataManager::StatisticInfo().didOpenStarterPackPopup = true;
    contents.ShowPacked(SaleOffer::PackageRewards(DataManager::UserInfo().ev_starterPackInfo));
    SetPrice();
    // The time is written once, at creation; when no countdown exists the text stays empty, as it
    // was built.
    if (engine::Text* text = txtTime.Get(); text && TimeManager::Contain(STATER_PACK_TIMER)) {
        std::string builder;
        text->set_text(TimeManager::parseHourMinSec(
            static_cast<int32_t>(TimeManager::getRemainTime(STATER_PACK_TIMER)), builder));
    }
}

void PopUpStaterPack::SetPrice() {
    if (engine::Text* text = txtPrice.Get())
        text->set_text(SaleOffer::PriceText(context.get(), ProductId));
}

void PopUpStaterPack::OnPopupClosed() {
    // Closed without buying: the pack rests until tomorrow.
    if (!_bought && today)
        DataManager::StatisticInfo().starter_back_last_close_day = today();
    DefaultPopup::OnPopupClosed();
}

void PopUpStaterPack::Buy() {
    _checkout.Buy(*this, context, ProductId, Enum_PurchaseType::package,
                  [this](const PurchaseOutcome& outcome) { OnOutcome(outcome); });
}

void PopUpStaterPack::OnOutcome(const PurchaseOutcome& outcome) {
    // The popup stays open and _bought stays false, so closing it afterwards still marks the day.
    if (outcome.status == PurchaseStatus::StoreFailed) {
        myLog.Log(" 구매 실패 ");
        return;
    }
    // Undelivered counts as bought as well as Granted, so neither writes a close day.
    if (outcome.status != PurchaseStatus::Refused)
        _bought = true;
    if (outcome.IsGranted()) {
        myLog.Log(" 구매 성공 ");
        // The popup never adds this timer itself, so it may not exist here.
        if (TimeManager::Contain(STATER_PACK_TIMER))
            TimeManager::RefreshTime(STATER_PACK_TIMER, 0);
        // CheckEnableUser wants 0 here, so the lobby button hides from its next Setup on.
        DataManager::StatisticInfo().boughtStartPack = 1;
        const int32_t jewels = outcome.GrantedCount(1001);
        AppEventManager::AppEvent_PURCHASES(jewels, ProductId);
        AppEventManager::AppEvent_JEWEL_PURCHASED_M(ProductId, "Starter Pack", jewels, "N/A");
        SaleOffer::ShowGrant(outcome);
    }
    // After a refusal _bought is still false, so this close marks today as the close day.
    Close();
}
