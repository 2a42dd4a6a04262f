/*
 * Offers a refill of lives, either as a free claim or for watching an ad. ShowLifePopup picks
 * between this popup and BuyLifePopup by the stored preference; Show registers the template on
 * demand, opens the popup and attaches the opener's action. Both offers grant through GrantRefill
 * and end in Close, but the claim alone writes the preference that retires this popup. The ad's
 * result arrives later, through a weak reference.
 */
#include "economy/BonusLifePopup.h"

#include "data/bundles/LocalizationText.h"
#include "data/defines/DefineValues.h"
#include "economy/BuyLifePopup.h"
#include "economy/CurrencyDisplayHooks.h"
#include "economy/LifeSystem.h"
#include "engine/core/World.h"
#include "engine/io/Preferences.h"
#include "framework/popups/CommonPopups.h"
#include "framework/popups/PopUpHelper.h"
#include "framework/popups/PopupLayout.h"
#include "framework/popups/PopupLibrary.h"
#include "framework/popups/PopupManager.h"
#include "framework/util/GlobalFunctions.h"
#include "net/NetworkMessageFunctions.h"
#include "services/RewardADOffer.h"

using VexaFramework::Network::NetworkMessageFunctions;
using VexaFramework::Network::TO_SERVER_LOG_ADID;
using namespace VexaFramework::Popup;

namespace {

void BuildBonusLifePopup(engine::GameObject& root) {
    // The frame gets an empty button list because the three buttons are placed by hand below.
    PopupFrame frame = BuildPopupFrame(root, {.title = LocalizationText::GetText("UI_BonusLife_Title"),
                                              .message = LocalizationText::GetText("UI_BonusLife_Message"),
                                              .buttons = {}});
    auto* popup = root.AddComponent<BonusLifePopup>();
    popup->startPos = {0, BelowScreenY(), 0};
    engine::GameObject& panel = *frame.panel;
    BuildImage(panel, "HeartIcon", "ui_icon_heart", {0, -60}, {120, 110}, {0.93f, 0.3f, 0.35f, 1});
    engine::Button* claim =
        BuildLabelButton(panel, "ClaimButton", LocalizationText::GetText("UI_BonusLife_Claim"), {-210, -200},
                         {360, 120}, {0.38f, 0.75f, 0.36f, 1}, "ui_box_label");
    engine::Button* ad = BuildLabelButton(panel, "AdRewardButton", LocalizationText::GetText("UI_BuyLife_Ad"),
                                          {210, -200}, {360, 120}, {0.98f, 0.7f, 0.2f, 1}, "ui_box_label");
    engine::Button* close = BuildLabelButton(panel, "CloseButton", "X", {430, 230}, {90, 90},
                                             {0.85f, 0.3f, 0.3f, 1}, "ui_box_close");
    popup->claimButton = claim->gameObject();
    popup->adRewardButton = ad->gameObject();
    for (engine::Button* b : {claim, ad, close}) popup->buttons.emplace_back(b);
    claim->onClick.AddListener(popup, [popup] { popup->OnClaimButton(); });
    ad->onClick.AddListener(popup, [popup] { popup->OnADRewardButton(); });
    close->onClick.AddListener(popup, [popup] { popup->Close(); });
}

// Lives are added before the top bar is refreshed, so that it shows the new count. Without a life
// system nothing is added and the bar is refreshed all the same.
void GrantRefill() {
    if (LifeSystem* lives = LifeSystem::Instance())
        lives->AddLife(DefineValues::MAX_LIFE());
    CurrencyDisplayHooks::UpdateTopUIInfo();
}

}  // namespace

// The check makes repeated calls harmless, so Show can call this each time.
void BonusLifePopup::RegisterTemplate() {
    if (!engine::World::HasTemplate(NAME))
        engine::World::RegisterTemplate(NAME, BuildBonusLifePopup);
}

// Returns null when there is no popup library or the manager shows nothing; `onClosed` is then
// dropped without being run, so a caller must not wait for it.
BonusLifePopup* BonusLifePopup::Show(std::function<void()> onClosed) {
    RegisterTemplate();
    PopupLibrary* library = PopupLibrary::Instance();
    if (!library)
        return nullptr;
    auto* popup = PopupManager::Instance()->ShowPopup<BonusLifePopup>(library->BonusLifePopup, true);
    if (popup)
        popup->SetPopupClosedAction(std::move(onClosed));
    return popup;
}

// Any stored value other than 1 leads to the bonus popup.
void BonusLifePopup::ShowLifePopup(std::function<void()> onWhenLifeGets) {
    if (engine::Preferences::Shared().GetInt(DefineValues::BonusLifeKey) == 1)
        BuyLifePopup::Show(std::move(onWhenLifeGets));
    else
        Show(std::move(onWhenLifeGets));
}

void BonusLifePopup::Start() {
    // Offline the free claim is the one offer that works.
    if (VexaFramework::GlobalFunctions::IsOffline())
        if (engine::GameObject* claim = claimButton.Get())
            claim->SetActive(true);
}

void BonusLifePopup::OnClaimButton() {
    myLog.Log("Reward claim button");
    // Granted before Close, because closing runs the opener's action, which may want to spend a
    // life at once.
    GrantRefill();
    // Also written before Close, so an action that calls ShowLifePopup again already gets the
    // buy-life popup.
    engine::Preferences::Shared().SetInt(DefineValues::BonusLifeKey, 1);
    Close();
}

void BonusLifePopup::OnADRewardButton() {
    // Offline the popup closes without a refill, yet the opener's action still runs, so the action
    // has to check the lives for itself.
    if (VexaFramework::GlobalFunctions::IsOffline()) {
        PopUpHelper::PopUpNetworkError();
        Close();
        return;
    }
    myLog.Log("OnADRewardButton button");
    // The popup may be gone when the ad answers; the weak reference then turns the answer into
    // nothing.
    engine::WeakRef<BonusLifePopup> self(this);
    RewardADOffer::Request(Enum_AD_Type::Life_Popup, [self](bool result) {
        if (BonusLifePopup* popup = self.Get())
            popup->RewardADResult(result);
    });
}

// Both outcomes close the popup, so a failed ad also runs the opener's action, with no lives
// added. BuyLifePopup differs here and stays open after a failure.
void BonusLifePopup::RewardADResult(bool isSuccess) {
    if (isSuccess) {
        NetworkMessageFunctions::Net_ADView(TO_SERVER_LOG_ADID::ADD_LIFE_5);
        GrantRefill();
    } else {
        myLog.LogError("광고 보상 획득 실패.");
    }
    Close();
}
