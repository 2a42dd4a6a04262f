/*
 * Sells a refill of lives for jewels or gives it for an ad, and counts down to the next life while
 * open. PlayPopupInAnimation starts the once-a-second refresh and picks the ad button to show;
 * OnPopupClosed stops the refresh and restores the top bar. A purchase grants its lives in the
 * server's answer, an ad in RewardADResult. The player's own close goes through OnCloseButton,
 * which may open a cross-promotion banner; a purchase or an ad calls Close directly and skips it.
 */
#include "economy/BuyLifePopup.h"

#include "data/DataManager.h"
#include "data/bundles/LocalizationText.h"
#include "data/defines/DefineValues.h"
#include "economy/CurrencyDisplayHooks.h"
#include "economy/LifeSystem.h"
#include "economy/PaymentManager.h"
#include "engine/core/World.h"
#include "engine/io/TextFormat.h"
#include "engine/ui/RectTransform.h"
#include "framework/popups/CommonPopups.h"
#include "framework/popups/PopupLayout.h"
#include "framework/popups/PopupLibrary.h"
#include "framework/popups/PopupManager.h"
#include "framework/popups/UILoadingBlocker.h"
#include "framework/services/SharedLog.h"
#include "framework/util/GlobalFunctions.h"
#include "net/NetworkMessageFunctions.h"
#include "services/AppEventForAppsFlyer.h"
#include "services/AppEventManager.h"
#include "services/RewardADOffer.h"
#include "services/UserADLimitInfo.h"
#include "services/outside/Vx_CrossPromotionPopup.h"

using VexaFramework::Network::Enum_JewelUseType;
using VexaFramework::Network::NetworkMessageFunctions;
using VexaFramework::Network::TO_SERVER_LOG_ADID;
using namespace VexaFramework::Popup;

namespace {

void BuildBuyLifePopup(engine::GameObject& root) {
    PopupFrame frame = BuildPopupFrame(root, {.title = LocalizationText::GetText("UI_BuyLife_Title"),
                                              .message = LocalizationText::GetText("UI_BuyLife_Message"),
                                              .buttons = {}});
    auto* popup = root.AddComponent<BuyLifePopup>();
    popup->startPos = {0, BelowScreenY(), 0};
    engine::GameObject& panel = *frame.panel;
    BuildImage(panel, "HeartIcon", "ui_icon_heart", {-300, -60}, {120, 110}, {0.93f, 0.3f, 0.35f, 1});
    // Shares the heart's position (-300, -60), so the number is centred on the icon.
    popup->lifeCount = BuildText(panel, "LifeCount", "0", {-300, -60}, {120, 90}, 56, {1, 1, 1, 1});
    popup->remainTimeToGetNextLife = BuildText(panel, "RemainTime", "", {60, -60}, {520, 80}, 48,
                                               {0.2f, 0.16f, 0.14f, 1}, engine::TextAnchor::MiddleLeft);
    engine::Button* buy =
        BuildLabelButton(panel, "BuyButton", LocalizationText::GetText("UI_BuyLife_Buy"), {-210, -200},
                         {360, 120}, {0.38f, 0.75f, 0.36f, 1}, "ui_box_label");
    // Holds the two ad buttons, which occupy the same spot and are shown one at a time by
    // PlayPopupInAnimation. Anchored to the panel's middle, it puts their (210, -200) level with
    // the buy button's (-210, -200).
    engine::GameObject* adPanel = engine::GameObject::Create("AdButtonPanel", &panel);
    engine::RectTransform::Ensure(adPanel)->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    engine::Button* adActive =
        BuildLabelButton(*adPanel, "AdButtonActive", LocalizationText::GetText("UI_BuyLife_Ad"), {210, -200},
                         {360, 120}, {0.98f, 0.7f, 0.2f, 1}, "ui_box_label");
    engine::Button* adDisable =
        BuildLabelButton(*adPanel, "AdButtonDisable", LocalizationText::GetText("UI_BuyLife_Ad"), {210, -200},
                         {360, 120}, {0.6f, 0.6f, 0.6f, 1}, "ui_box_label");
    engine::Button* close = BuildLabelButton(panel, "CloseButton", "X", {430, 230}, {90, 90},
                                             {0.85f, 0.3f, 0.3f, 1}, "ui_box_close");
    popup->btnAdActive = adActive;
    popup->btnAdDisable = adDisable;
    popup->AdButtonPanel = adPanel;
    // The grey ad button is left out of this list and gets no listener, since it is there only to
    // be seen.
    for (engine::Button* b : {buy, adActive, close}) popup->buttons.emplace_back(b);
    buy->onClick.AddListener(popup, [popup] { popup->OnBuyButton(); });
    adActive->onClick.AddListener(popup, [popup] { popup->ShowRewardAD(); });
    close->onClick.AddListener(popup, [popup] { popup->OnCloseButton(); });
}

}  // namespace

void BuyLifePopup::RegisterTemplate() {
    if (!engine::World::HasTemplate(NAME))
        engine::World::RegisterTemplate(NAME, BuildBuyLifePopup);
}

// Returns null when there is no popup library or the manager shows nothing; `onLifeBought` is then
// dropped without being run.
BuyLifePopup* BuyLifePopup::Show(std::function<void()> onLifeBought) {
    RegisterTemplate();
    PopupLibrary* library = PopupLibrary::Instance();
    if (!library)
        return nullptr;
    auto* popup = PopupManager::Instance()->ShowPopup<BuyLifePopup>(library->BuyLifePopup, true);
    if (popup)
        popup->SetPopupClosedActionWhenPurchase(std::move(onLifeBought));
    return popup;
}

void BuyLifePopup::PopupCreated() {
    // The base class goes first, so that the removal below also catches any close handler it
    // registers.
    SimplePopup::PopupCreated();
    // The back key and the close button both take the close road (with its cross promotion).
    RemoveCloseButtonEvent();
    RegisterCloseButtonEvent(CloseAction(this, &BuyLifePopup::OnCloseButton));
}

void BuyLifePopup::PlayPopupInAnimation() {
    // Raises the top bar for as long as the popup is open; TopUI_Restore in OnPopupClosed is its
    // counterpart.
    CurrencyDisplayHooks::TopUI_UpFront();
    SimplePopup::PlayPopupInAnimation();
    // If the animation plays again while a routine is running, the old one is stopped first;
    // otherwise two would refresh the texts and only the newer could still be stopped through
    // _timer.
    if (_timer)
        StopCoroutine(_timer);
    _timer = StartCoroutine(TimerRoutine());
    // Both are hidden first, so that whichever was visible at an earlier opening does not stay
    // behind the one chosen now.
    for (auto* b : {btnAdActive.Get(), btnAdDisable.Get()})
        if (b)
            b->gameObject()->SetActive(false);
    // The choice rests on the connection alone; the ad view limit is checked at the tap, in
    // ShowRewardAD.
    if (!VexaFramework::GlobalFunctions::IsOffline()) {
        if (engine::Button* b = btnAdActive.Get())
            b->gameObject()->SetActive(true);
    } else if (engine::Button* b = btnAdDisable.Get()) {
        b->gameObject()->SetActive(true);
        b->set_interactable(false);
    }
}

void BuyLifePopup::OnPopupClosed() {
    CurrencyDisplayHooks::TopUI_Restore();
    SimplePopup::OnPopupClosed();
    // TimerRoutine has no end of its own, so it is stopped here, and the handle is cleared so that
    // the next opening does not try to stop it again.
    if (_timer)
        StopCoroutine(_timer);
    _timer = {};
}

// Without a life system both texts fall back to 0. Each text is looked up separately, so one that
// is missing does not hold up the other.
void BuyLifePopup::RefreshLifeTexts() {
    LifeSystem* lives = LifeSystem::Instance();
    if (engine::Text* t = remainTimeToGetNextLife.Get())
        t->set_text(engine::TextFormat::Format(
            LocalizationText::GetText("UI_BuyLife_NextLife"),
            VexaFramework::GlobalFunctions::GetTimeString(lives ? lives->LifeRemainSec() : 0)));
    if (engine::Text* t = lifeCount.Get())
        t->set_text(std::to_string(lives ? lives->CurrentLifeCount() : 0));
}

// Refreshes before the first wait, so the texts do not stay at their built-in values for a second.
// The wait uses real time, so the countdown goes on even if game time is paused.
engine::Routine BuyLifePopup::TimerRoutine() {
    for (;;) {
        RefreshLifeTexts();
        co_await engine::WaitForSecondsRealtime(1.f);
    }
}

void BuyLifePopup::OnBuyButton() {
    // One purchase at a time: the flag is set before the request and cleared in both branches of
    // the answer, so a double tap cannot send two purchases.
    if (_buying)
        return;
    // Runs before the flag is set, so a failed check leaves the button usable for a later try.
    if (!PaymentManager::Instance()->CheckJewel(DefineValues::MAX_LIFE_PRICE))
        return;
    _buying = true;
    UILoadingBlocker::Instance()->ShowLoadingBlocker(false);
    // The answer may come after the popup is gone, so the callback looks it up again each time it
    // needs it and leaves alone what it cannot find.
    engine::WeakRef<BuyLifePopup> self(this);
    NetworkMessageFunctions::Net_UseJewel(
        Enum_JewelUseType::Buy5Life, DefineValues::MAX_LIFE_PRICE, [self](bool ok) {
            // Done before the outcome is examined, so that none of the returns below leaves the
            // screen blocked.
            if (UILoadingBlocker* blocker = UILoadingBlocker::Instance())
                blocker->CloseLoadingBlocker();
            if (!ok) {
                // The server refused the purchase: no lives, and the balance is the server's
                // (the message took it from its answer).
                VexaFramework::SharedLog::Error("Buy5Life refused by the server; no lives granted");
                CurrencyDisplayHooks::UpdateTopUIInfo();
                if (BuyLifePopup* popup = self.Get())
                    popup->_buying = false;
                return;
            }
            AppEventManager::AppEvent_JEWEL_CONSUMED("Buy5Life", DefineValues::MAX_LIFE_PRICE);
            // Granted before the popup is looked up: the jewels are spent by now, so the lives are
            // due even if the popup no longer exists.
            if (LifeSystem* lives = LifeSystem::Instance())
                lives->AddLife(DefineValues::MAX_LIFE());
            CurrencyDisplayHooks::UpdateTopUIInfo();
            BuyLifePopup* popup = self.Get();
            if (!popup)
                return;
            popup->_buying = false;
            if (popup->OnPopupClosedAction) {
                // The member is emptied before the call, so the Close below finds no action to run
                // a second time. Moving it to a local also keeps the function alive while it runs,
                // even if it sets a new action on the popup.
                auto action = std::move(popup->OnPopupClosedAction);
                popup->OnPopupClosedAction = nullptr;
                action();
            }
            popup->Close();
        });
}

void BuyLifePopup::ShowRewardAD() {
    // At the limit the tap ends here, before an ad is requested.
    if (UserADLimitInfo::Instance()->IsLimited(SPEC_AD_ID::LIFE_ZERO))
        return;
    myLog.Log("OnADRewardButton button");
    engine::WeakRef<BuyLifePopup> self(this);
    RewardADOffer::Request(Enum_AD_Type::Life_Popup, [self](bool result) {
        if (BuyLifePopup* popup = self.Get())
            popup->RewardADResult(result);
    });
}

void BuyLifePopup::RewardADResult(bool isSuccess) {
    // A failed ad leaves the popup open, so the player can try again or buy. Nothing is counted or
    // reported to the server.
    if (!isSuccess) {
        myLog.LogError("광고 보상 획득 실패.");
        return;
    }
    // The view is counted only after a successful ad, so an abandoned one does not use up the
    // LIFE_ZERO limit that ShowRewardAD checks.
    UserADLimitInfo::Instance()->InCreaseViewCount(SPEC_AD_ID::LIFE_ZERO);
    NetworkMessageFunctions::Net_ADView(TO_SERVER_LOG_ADID::ADD_LIFE_5);
    if (LifeSystem* lives = LifeSystem::Instance())
        lives->AddLife(DefineValues::MAX_LIFE());
    CurrencyDisplayHooks::UpdateTopUIInfo();
    Close();
}

void BuyLifePopup::OnCloseButton() {
    // Closes first, so the banner opens after this popup has been told to go. The rest of the
    // method uses no member of this object, which matters if closing destroys it.
    Close();
    Vx_CrossPromotion::Vx_CrossPromotionBase* promotion =
        Vx_CrossPromotion::Vx_CrossPromotionBase::Instance();
    if (!promotion || !promotion->IsReady(Vx_CrossPromotion::CrossPromotionType::LifeZero))
        return;
    // Sent before the banner is opened, so the event is reported even when the manager then shows
    // nothing.
    AppEventForAppsFlyer::SendCrossPromotionEvent("af_Life0_Popup");
    Vx_CrossPromotionPopup::RegisterTemplate();
    if (auto* manager = VexaFramework::Popup::PopupManager::Instance())
        if (auto* banner = manager->ShowPopup<Vx_CrossPromotionPopup>(Vx_CrossPromotionPopup::NAME, true))
            banner->SetValueFromWhere(Vx_CrossPromotion::CrossPromotionType::LifeZero);
}
