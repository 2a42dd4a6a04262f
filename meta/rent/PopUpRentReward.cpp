/*
 * Builds the popup that shows collected rent coins and offers a second collection for jewels. Show
 * makes sure the template exists, opens the popup and hands the amount to SetData, which keeps it
 * in currentRewardCoin. OnClickDouble asks the server for one more collection, and a good reply
 * raises currentRewardCoin before the popup closes. OnPopupClosed then books that sum, so the
 * field has to hold its final value before Close is called. The request can outlive the popup, so
 * its callback holds the popup weakly.
 */
#include "meta/rent/PopUpRentReward.h"

#include <optional>

#include "data/DataManager.h"
#include "data/bundles/LocalizationText.h"
#include "economy/PaymentManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "framework/popups/CommonPopups.h"
#include "framework/popups/PopUpHelper.h"
#include "framework/popups/PopupLayout.h"
#include "framework/popups/PopupLibrary.h"
#include "framework/popups/PopupManager.h"
#include "framework/popups/UILoadingBlocker.h"
#include "framework/util/StringUtil.h"
#include "meta/lobby/UILobbyMain.h"
#include "net/NetworkMessageFunctions.h"
#include "services/AppEventManager.h"

using VexaFramework::Network::Net_Rent_Collect_Result;
using VexaFramework::Network::NetworkMessageFunctions;
using namespace VexaFramework::Popup;

namespace {

void BuildPopUpRentReward(engine::GameObject& root) {
    // The frame is asked for no message and no buttons, because this popup lays out its own amount
    // and its own pair of buttons on the panel.
    PopupFrame frame = BuildPopupFrame(
        root, {.title = LocalizationText::GetText("UI_RentReward_Title"), .message = "", .buttons = {}});
    auto* popup = root.AddComponent<PopUpRentReward>();
    popup->startPos = {0, BelowScreenY(), 0};
    engine::GameObject& panel = *frame.panel;
    BuildImage(panel, "CoinIcon", "ui_icon_coin", {-150, 60}, {110, 110}, {1, 0.8f, 0.2f, 1});
    popup->txtRewardCoin = BuildText(panel, "RewardCoin", "+0", {60, 60}, {320, 100}, 64,
                                     {0.2f, 0.16f, 0.14f, 1}, engine::TextAnchor::MiddleLeft);
    engine::Button* ok = BuildLabelButton(panel, "OkButton", LocalizationText::GetText("UI_Common_OK"),
                                          {-210, -170}, {360, 120}, {0.38f, 0.75f, 0.36f, 1}, "ui_box_label");
    engine::Button* twice =
        BuildLabelButton(panel, "DoubleButton", LocalizationText::GetText("UI_RentReward_Double"),
                         {210, -170}, {360, 120}, {0.4f, 0.7f, 0.95f, 1}, "ui_box_label");
    BuildImage(*twice->gameObject(), "JewelIcon", "ui_icon_jewel", {-120, -80}, {50, 50},
               {0.4f, 0.85f, 0.95f, 1});
    popup->txtPriceDouble =
        BuildText(*twice->gameObject(), "Price", "0", {0, -80}, {160, 50}, 36, {0.2f, 0.16f, 0.14f, 1});
    popup->btnDouble = twice;
    for (engine::Button* b : {ok, twice}) popup->buttons.emplace_back(b);
    ok->onClick.AddListener(popup, [popup] { popup->Close(); });
    twice->onClick.AddListener(popup, [popup] { popup->OnClickDouble(); });
}

}  // namespace

// Show calls this on each opening, so the template check keeps the builder from being registered a
// second time.
void PopUpRentReward::RegisterTemplate() {
    if (!engine::World::HasTemplate(NAME))
        engine::World::RegisterTemplate(NAME, BuildPopUpRentReward);
}

// Returns null when there is no popup library or the manager hands back no popup, so callers have
// to check the result.
PopUpRentReward* PopUpRentReward::Show(int32_t rewardCoin) {
    RegisterTemplate();
    PopupLibrary* library = PopupLibrary::Instance();
    if (!library)
        return nullptr;
    auto* popup = PopupManager::Instance()->ShowPopup<PopUpRentReward>(library->PopUpRentalReward, false);
    if (popup)
        popup->SetData(rewardCoin);
    return popup;
}

// The stored number is what closing pays out; the texts are only its display and are skipped when
// their parts are gone. The price comes from the same progress field that OnClickDouble reads
// again at the click.
void PopUpRentReward::SetData(int32_t rewardCoin) {
    currentRewardCoin = rewardCoin;
    if (engine::Text* t = txtRewardCoin.Get())
        t->set_text("+" + YorlUtil::StringUtil::ToMoneyString(rewardCoin));
    if (engine::Text* t = txtPriceDouble.Get())
        t->set_text(
            YorlUtil::StringUtil::ToMoneyString(DataManager::EpisodeProgress().rent_income_double_cash));
}

void PopUpRentReward::OnClickDouble() {
    // Two guards stop repeated requests: a gap of ClickFrames frames between accepted clicks, and
    // _doubling while a reply is pending. After a click at frame 200, one at 204 is dropped (4 <
    // 5) and one at 205 gets past the frame check. The start value of -1000 lets the very first
    // click through.
    const int64_t frame = engine::Time::frameCount();
    if (frame - _lastClickFrame < ClickFrames || _doubling)
        return;
    _lastClickFrame = frame;
    // The price is read once and captured, so the jewel check, the spending and the event use the
    // same number even if the progress record changes before the reply.
    const int32_t price = DataManager::EpisodeProgress().rent_income_double_cash;
    if (!services->payment().CheckJewel(price))
        return;
    // Set only after the jewel check has passed, so a refused click does not leave the button
    // locked.
    _doubling = true;
    services->blocker().ShowLoadingBlocker(false);
    engine::WeakRef<PopUpRentReward> self(this);
    // The answer may come after the popup: it reaches the run's blocker.
    NetworkMessageFunctions::Net_rent_collect(true, [self, price, run = &RunServices::OfRun()](
                                                        const std::optional<Net_Rent_Collect_Result>& reply) {
        // The blocker and the flag are released before the reply is looked at, so a failed request
        // also gives the screen back and allows another try.
        run->blocker().CloseLoadingBlocker();
        PopUpRentReward* popup = self.Get();
        if (popup)
            popup->_doubling = false;
        // No reply, a refused result and missing data are handled alike: the error popup appears,
        // no jewels are deducted and this popup stays open with its amount unchanged.
        if (!reply || !reply->result || !reply->data) {
            PopUpHelper::PopUpNetworkError();
            return;
        }
        DataManager::MyInfo().SpendCash(price);
        // The extra rent is added to the first claim: 500 coins shown plus a rent_income of 500
        // makes 1000 for OnPopupClosed to book. This has to come before the Close below.
        if (popup)
            popup->currentRewardCoin += reply->data->rent_income;
        UILobbyMain::UpdateCashInfo();
        if (UILobbyMain* lobby = UILobbyMain::Instance())
            lobby->ShowCoinEffect();
        AppEventManager::AppEvent_JEWEL_CONSUMED("Rent_Fee_2X", price);
        // Reports only the extra coins of this reply, not the sum held by the popup.
        AppEventManager::AppEvent_COIN_EARNED(COIN_EARNED_BY::Rent_fee_One_more, reply->data->rent_income);
        if (popup)
            popup->Close();
    });
}

void PopUpRentReward::OnPopupClosed() {
    DefaultPopup::OnPopupClosed();
    // The record is raised before the display calls, so whatever they read from it already
    // includes the reward. Without a lobby there is nowhere to play the coin effect, and the top
    // bar is refreshed instead.
    DataManager::MyInfo().EarnCoin(currentRewardCoin);
    if (UILobbyMain* lobby = UILobbyMain::Instance())
        lobby->ShowCoinEffect();
    else
        UILobbyMain::UpdateTopUIInfo();
}
