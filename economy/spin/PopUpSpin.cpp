/*
 * Runs the spin popup, where a battery price buys a turn of the wheel. A press passes TakePress,
 * pays on the device and calls RequestSpin; the reply leads either to OnSpinFailed, which gives
 * the price back, or to SpinStart, which turns the wheel and grants the prize when it stops.
 * CanUseSpin is the shared lock: false from the request until the failure or the stop, with the
 * close button hidden meanwhile. Network, wheel and timer callbacks hold weak references, because
 * the popup may be gone when they run.
 */
#include "economy/spin/PopUpSpin.h"

#include "data/DataManager.h"
#include "data/bundles/LocalizationText.h"
#include "economy/CurrencyDisplayHooks.h"
#include "economy/PaymentManager.h"
#include "economy/RewardGrant.h"
#include "economy/spin/LuckySpin.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/reactive/Observable.h"
#include "engine/ui/RectTransform.h"
#include "framework/popups/CommonPopups.h"
#include "framework/popups/PopupLayout.h"
#include "framework/popups/PopupLibrary.h"
#include "framework/popups/PopupManager.h"
#include "net/NetworkMessageFunctions.h"
#include "services/AppEventManager.h"
#include "services/RewardADOffer.h"

using namespace VexaFramework::Popup;
using VexaFramework::Network::Net_Spin_Info_Result;
using VexaFramework::Network::Net_Spin_Result;
using VexaFramework::Network::NetworkMessageFunctions;

namespace {

void BuildSpin(engine::GameObject& root) {
    PopupFrame frame = BuildPopupFrame(root, {.title = LocalizationText::GetText("UI_Spin_Title"),
                                              .message = "",
                                              .buttons = {},
                                              .panelSize = {1400, 640},
                                              .titleBarColor = {0.3f, 0.7f, 0.65f, 1}});
    auto* popup = root.AddComponent<PopUpSpin>();
    popup->startPos = {0, BelowScreenY(), 0};
    engine::GameObject& panel = *frame.panel;
    popup->_spin = LuckySpin::Build(panel, {-270, -50});
    // Low enough to stay clear of the top bar on the widest screens.
    popup->_spin->transform()->set_localScale({0.85f, 0.85f, 1});
    auto button = [&](const char* name, const std::string& label, float y, engine::Color color) {
        return BuildLabelButton(panel, name, label, {400, y}, {440, 120}, color, "ui_box_label");
    };
    engine::Button* count = button("BatteryCount", "", 160, {0.2f, 0.3f, 0.45f, 1});
    // The count is a label button used as a plain plate and made non-interactable below. The
    // lookup has no null check, so it depends on BuildLabelButton naming its text child "Label".
    popup->txtBattery =
        count->gameObject()->transform().Find("Label")->gameObject()->GetComponent<engine::Text>();
    BuildImage(*count->gameObject(), "BatteryIcon", "icon_battery", {-170, 0}, {70, 70},
               {0.5f, 0.9f, 0.4f, 1})
        ->raycastTarget = false;
    count->set_interactable(false);
    engine::Button* spin = button("SpinBatteryButton", LocalizationText::GetText("UI_Spin_SpinBattery"), 45,
                                  {0.38f, 0.75f, 0.36f, 1});
    engine::Button* amazon =
        button("SpinBatteryAmazonButton", LocalizationText::GetText("UI_Spin_SpinBattery"), 45,
               {0.38f, 0.75f, 0.36f, 1});
    engine::Button* ad = button("ADBatteryButton", LocalizationText::GetText("UI_Spin_BatteryForVideo"), -70,
                                {0.98f, 0.7f, 0.2f, 1});
    engine::Button* buy = button("BuyBatteryButton", LocalizationText::GetText("UI_Spin_BuyBattery"), -190,
                                 {0.62f, 0.36f, 0.8f, 1});
    engine::Button* close = BuildLabelButton(panel, "SpinCloseButton", "X", {640, 200}, {90, 90},
                                             {0.85f, 0.3f, 0.3f, 1}, "ui_box_close");
    popup->btnBatteryCount = count;
    popup->btnSpinBattery = spin;
    popup->btnSpinBatteryAmazon = amazon;
    popup->btnADBattery = ad;
    popup->btnBuyBattery = buy;
    popup->btnClose = close;
    amazon->gameObject()->SetActive(false);
    for (engine::Button* b : {spin, ad, buy, close}) popup->buttons.emplace_back(b);
    // The lock is tested here and again in TakePress. The test here keeps a press during a spin
    // from reaching TakePress, where it would restart the frame window.
    spin->onClick.AddListener(popup, [popup] {
        if (popup->CanUseSpin.Value())
            popup->OnBatterySpinClickHandler();
    });
    ad->onClick.AddListener(popup, [popup] {
        if (popup->CanUseSpin.Value())
            popup->OnAdClickHandler();
    });
    buy->onClick.AddListener(popup, [popup] {
        if (popup->CanUseSpin.Value())
            popup->OnBuyClickHandler();
    });
    // Has no lock test of its own; during a spin the subscription made in Start hides the button
    // instead.
    close->onClick.AddListener(popup, [popup] { popup->Close(); });
}

}  // namespace

void PopUpSpin::RegisterTemplate() {
    // Show calls this each time, so the check keeps the template from being registered twice.
    if (!engine::World::HasTemplate(NAME))
        engine::World::RegisterTemplate(NAME, BuildSpin);
}

PopUpSpin* PopUpSpin::Show(bool afterActive) {
    // The template must exist before the manager is asked to show the popup. The result is null
    // when there is no popup library.
    RegisterTemplate();
    PopupLibrary* library = PopupLibrary::Instance();
    if (!library)
        return nullptr;
    return PopupManager::Instance()->ShowPopup<PopUpSpin>(library->PopUpSpin, afterActive);
}

void PopUpSpin::Start() {
    DefaultPopup::Start();
    CanUseSpin.SetValue(true);
    CreateRewardData();
    // While no spin runs the top bar stands above the popup and the popup can be closed.
    CanUseSpin
        .Subscribe([this](bool idle) {
            if (idle)
                CurrencyDisplayHooks::TopUI_UpFront();
            else
                CurrencyDisplayHooks::TopUI_Restore();
            if (engine::Button* close = btnClose.Get())
                close->gameObject()->SetActive(idle);
        })
        .AddTo(this);
    UpdateBatteryCount();
    UserStatisticInfo& statistics = DataManager::StatisticInfo();
    // Raised before the event is sent, so the first opening of the session reports 1. The event's
    // second value tells whether the player could pay for a spin on opening.
    ++statistics.spinOpenedCountThisSession;
    AppEventManager::AppEvent_SPIN_OPENED(statistics.spinOpenedCountThisSession,
                                          DataManager::MyInfo().GetBattery() >= SpinBatteryPrice);
}

void PopUpSpin::PlayPopupInAnimation() {
    DefaultPopup::PlayPopupInAnimation();
    CurrencyDisplayHooks::TopUI_UpFront();
    CurrencyDisplayHooks::UpdateTopUIInfo();
}

void PopUpSpin::OnPopupClosed() {
    // Puts the top bar back, undoing the raise from PlayPopupInAnimation or from the idle state.
    CurrencyDisplayHooks::TopUI_Restore();
    DefaultPopup::OnPopupClosed();
}

void PopUpSpin::CreateRewardData() {
    if (LuckySpin* wheel = _spin.Get())
        wheel->SetData(DataManager::GameInfo().SpinRewardInfos);
}

void PopUpSpin::UpdateBatteryCount() {
    if (engine::Text* text = txtBattery.Get())
        text->set_text(std::to_string(DataManager::MyInfo().GetBattery()));
}

// Gate shared by the spin, ad and buy buttons, so two of them pressed together count as one press.
// After a press at frame 100, frames 101 to 104 are refused and 105 passes. A refused press does
// not move the stored frame, so repeated tapping cannot extend the window.
bool PopUpSpin::TakePress() {
    const int64_t frame = engine::Time::frameCount();
    if (frame - _lastPressFrame < 5)
        return false;
    _lastPressFrame = frame;
    return CanUseSpin.Value();
}

void PopUpSpin::OnBatterySpinClickHandler() {
    if (!TakePress())
        return;
    PaymentManager* payment = PaymentManager::Instance();
    // Leaves before anything is spent, both when the player lacks the battery and when there is no
    // payment service.
    if (!payment || !payment->CheckBattery(SpinBatteryPrice))
        return;
    // Paid before the server answers, so each way a spin can fail in RequestSpin has to give back
    // exactly this price, once.
    DataManager::MyInfo().SpendBattery(SpinBatteryPrice);
    CurrencyDisplayHooks::UpdateTopUIInfo();
    UpdateBatteryCount();
    RequestSpin();
}

// Expects the price to be already spent by the caller. It takes the lock, and from here the lock
// is released only by OnSpinFailed or by the stopped wheel.
void PopUpSpin::RequestSpin() {
    CanUseSpin.SetValue(false);
    engine::WeakRef<PopUpSpin> self(this);
    NetworkMessageFunctions::Net_Spin(
        [self](const Net_Spin_Result& reply) {
            PopUpSpin* popup = self.Get();
            // An accepted reply without a prize counts as a failure too. SpinStart reads data and
            // rewardInfo unchecked, so this test is what makes its reads valid.
            const bool drawn = reply.result && reply.data && reply.data->rewardInfo;
            if (!drawn) {
                // The server refused the spin (it took nothing): the battery comes back.
                if (popup)
                    popup->OnSpinFailed();
                else
                    DataManager::MyInfo().EarnBattery(SpinBatteryPrice);
                return;
            }
            if (!popup) {
                // The popup went while the reply travelled: the server's prize is still the player's.
                RewardGrant::Apply(reply.data->rewardInfo->iid, reply.data->rewardInfo->cnt);
                return;
            }
            popup->SpinStart(reply);
            DataManager::GameInfo().SpinInfoContainer.canFreeSpin = false;
        },
        [self] {
            // The request itself failed. The refund is the same as for a refusal: through the
            // popup when it is still there, so that lock and labels follow, else straight to the
            // player's record.
            if (PopUpSpin* popup = self.Get())
                popup->OnSpinFailed();
            else
                DataManager::MyInfo().EarnBattery(SpinBatteryPrice);
        });
}

// Reverses the press: it frees the lock, returns the price and redraws the battery count in both
// the top bar and the popup.
void PopUpSpin::OnSpinFailed() {
    // Whatever the table says of free spins, a spin that was not made costs nothing.
    CanUseSpin.SetValue(true);
    DataManager::MyInfo().EarnBattery(SpinBatteryPrice);
    CurrencyDisplayHooks::UpdateTopUIInfo();
    UpdateBatteryCount();
}

void PopUpSpin::SpinStart(const Net_Spin_Result& reply) {
    // Copied out of the reply, because the wheel's callback uses it some five seconds later, when
    // the reply may no longer exist.
    const SpinRewardInfo prize = *reply.data->rewardInfo;
    lastPrize = prize;
    // The reply counts sectors from 1 and the wheel from 0, so sid 3 becomes index 2. A sid of 0
    // or 9 falls outside 0 to 7: it is logged and the wheel turns for index 0, while the prize
    // stays the one in the reply.
    int32_t index = prize.sid - 1;
    if (index < 0 || index >= LuckySpin::Sectors) {
        myLog.LogError("the spin's sector " + std::to_string(prize.sid) + " is not on the wheel");
        index = 0;
    }
    engine::WeakRef<PopUpSpin> self(this);
    // Runs once the wheel has stopped. Grant, earning events and effects come before the popup
    // check, so they do not depend on the popup still being open; lock, counter and table belong
    // to the popup and come after it.
    auto stopped = [self, prize] {
        // The server granted the reply's prize: the device grants the same, whatever the wheel
        // shows.
        RewardGrant::Apply(prize.iid, prize.cnt);
        switch (prize.iid) {
            case 1000:
                AppEventManager::AppEvent_COIN_EARNED(COIN_EARNED_BY::Spin, prize.cnt);
                CurrencyDisplayHooks::ShowCoinEffect();
                break;
            case 1001:
                AppEventManager::AppEvent_JEWEL_EARNED(JEWEL_EARNED_BY::Spin, prize.cnt);
                CurrencyDisplayHooks::PlayJewelObtainEffect(prize.cnt);
                break;
            case 1002:
                CurrencyDisplayHooks::PlayBatteryObtainEffect(prize.cnt);
                break;
            // Any other id is still granted above, but has no event or effect of its own here.
            default:
                break;
        }
        PopUpSpin* popup = self.Get();
        if (!popup)
            return;
        popup->CanUseSpin.SetValue(true);
        if (prize.iid == 1002) {
            // A battery prize is already in the player's record, but the popup's label follows
            // only after the delay. Disposing the earlier timer lets a second battery win restart
            // the wait instead of leaving two timers running.
            popup->_batteryRefresh.Dispose();
            popup->_batteryRefresh = engine::Observable::Timer(BatteryRefreshDelay).Subscribe([self] {
                if (PopUpSpin* p = self.Get())
                    p->UpdateBatteryCount();
            });
            popup->_batteryRefresh.AddTo(popup);
        }
        // Counts finished spins of this popup object, so the first one reports 1; failed spins do
        // not reach this line.
        ++popup->continiousSpinCount;
        AppEventManager::AppEvent_SPIN_COLLECTED(prize.iid, prize.cnt, popup->continiousSpinCount);
        // Asked for after the stop, because a reply arriving during the turn would have changed
        // the prizes drawn on the moving sectors.
        popup->RefreshTable();
    };
    // Without a wheel the outcome is handled at once, so the prize is still granted and the lock
    // still released.
    if (LuckySpin* wheel = _spin.Get())
        wheel->Spin(index, stopped);
    else
        stopped();
}

// Fetches the spin state and prize table again. The shared game data is updated even if the popup
// has closed, so the next opening draws the new table; a refused or failed request keeps the old
// one.
void PopUpSpin::RefreshTable() {
    engine::WeakRef<PopUpSpin> self(this);
    NetworkMessageFunctions::Net_Spin_Info(
        [self](const Net_Spin_Info_Result& reply) {
            if (!reply.result || !reply.data)
                return;
            GameInfoContainer& game = DataManager::GameInfo();
            game.SpinInfoContainer = *reply.data;
            game.SpinRewardInfos = reply.data->rewardList;
            if (PopUpSpin* popup = self.Get())
                popup->CreateRewardData();
        },
        nullptr);
}

void PopUpSpin::OnAdClickHandler() {
    if (!TakePress())
        return;
    engine::WeakRef<PopUpSpin> self(this);
    // The offer answers later through this callback, and a battery is requested only when it
    // reports a reward.
    RewardADOffer::Request(Enum_AD_Type::Spin, [self](bool rewarded) {
        if (rewarded)
            if (PopUpSpin* popup = self.Get())
                popup->RequestBatteryFromAd();
    });
}

// Asks the server for one battery for the watched ad. The label is read again only after a granted
// reply; a refusal or failure leaves it as it was.
void PopUpSpin::RequestBatteryFromAd() {
    engine::WeakRef<PopUpSpin> self(this);
    NetworkMessageFunctions::Net_Battery_FromAD(
        1,
        [self](bool granted) {
            if (!granted)
                return;
            if (PopUpSpin* popup = self.Get())
                popup->UpdateBatteryCount();
        },
        nullptr);
}

// Opens the shop on its battery goods through the same press gate as the other buttons; the
// purchase itself is left to the payment service.
void PopUpSpin::OnBuyClickHandler() {
    if (!TakePress())
        return;
    if (PaymentManager* payment = PaymentManager::Instance())
        payment->PopUpJewelShop(EnumGoodsType::Battery);
}
