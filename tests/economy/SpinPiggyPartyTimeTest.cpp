// The lucky spin, the piggy bank and party time on the device: the spin grants the server's
// prize and gives the battery back when no spin was made; the wheel's pointer counts the pegs
// from the wheel's angle; the piggy popup counts against the piggy's own capacity and buys the
// product its record names; party time takes the server's step and seconds, both of them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/bundles/LocalizationText.h"
#include "data/records/GameOptionInfo.h"
#include "economy/CurrencyDisplayHooks.h"
#include "economy/PaymentManager.h"
#include "economy/live/ContentsData.h"
#include "economy/partytime/FX_PartyTimeCharacter.h"
#include "economy/partytime/PartyTimeRecord.h"
#include "economy/partytime/PartyTimeServices.h"
#include "economy/partytime/UIPartyTimeGage.h"
#include "economy/piggy/PiggyBankJewelObtainEffect.h"
#include "economy/piggy/PiggyBankServices.h"
#include "economy/piggy/PopUpPiggyBank.h"
#include "economy/piggy/UILobbyBtnPiggyBank.h"
#include "economy/spin/LuckySpin.h"
#include "economy/spin/PopUpSpin.h"
#include "economy/spin/SpinServices.h"
#include "economy/spin/Ticker.h"
#include "economy/store/IAPManager.h"
#include "engine/core/Clock.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/io/Audio.h"
#include "engine/io/Preferences.h"
#include "engine/ui/Button.h"
#include "framework/popups/BackButtonHandler.h"
#include "framework/popups/PopupLibrary.h"
#include "framework/popups/PopupManager.h"
#include "framework/services/TimeManager.h"
#include "net/NetworkMessageFunctions.h"
#include "platform/store/IAPModule.h"
#include "tests/support/ScriptedServer.h"

namespace {

using nlohmann::json;
using testsupport::ScriptedServer;
using VexaFramework::TimeManager;

// The platform store, ready at once; each purchase waits for the test to pay for it.
class PayingStore : public platform::IAPModule {
public:
    // Answers inside the call, so the store already counts as ready when Initialize returns and no
    // frame is needed in between.
    void Initialize(std::function<void(bool)> done) override { done(true); }
    std::string GetProductPriceString(const std::string& id) const override { return "$" + id; }
    // Records the request and keeps the success callback until Pay runs it. The failure callback
    // is dropped, so this store cannot report a failed purchase, and a second request replaces the
    // first one's callback.
    void PurchaseItem(const std::string& productID, SuccessCallback onSuccess, FailCallback) override {
        asked.push_back(productID);
        pay = std::move(onSuccess);
    }
    void ConfirmPendingPurchase(const std::string&) override {}
    // Needs an earlier PurchaseItem: without one, asked.back() has no element to read and pay
    // holds no function. It pays for the latest product asked for.
    void Pay(const std::string& orderId) {
        platform::StoreProduct product{.id = asked.back()};
        platform::StorePurchase purchase{.orderId = orderId, .productId = asked.back(), .purchaseData = "{}"};
        pay(platform::PlayStoreIAPSuccessInfo(product, purchase));
    }
    std::vector<std::string> asked;
    SuccessCallback pay;
};

// Sector i holds 100 × i coins, so each row can be told from the others: sid 3, at index 2, is
// worth 300 coins. The spin test relies on that to tell the cached prize from the server's.
std::vector<SpinRewardInfo> Table() {
    std::vector<SpinRewardInfo> table;
    for (int32_t i = 1; i <= 8; ++i) table.push_back({.sid = i, .spin_type = 1, .iid = 1000, .cnt = 100 * i});
    return table;
}

class LiveFeatureDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Audio::Reset();
        engine::Input::Reset();
        world.MakeCurrent();
        TimeManager::RemoveAll();
        BackButtonHandler::ClearQuittingForNewRun();
        server.Install("live-features");
        engine::Preferences::Shared().DeleteAll();
        LocalizationText::Init();
        VexaFramework::Popup::PopupManager::Instance()->ClearAll();
        VexaFramework::Popup::PopupLibrary::Build();
        // A reference, so the assignment below resets the shared player record itself and the
        // values set after it are what the features read.
        UserInfoContainer& player = DataManager::UserInfo();
        player = UserInfoContainer{};
        for (int32_t iid = 2; iid <= 8; ++iid) player.myInfo.myItemList.emplace_back(iid, 1);
        player.myInfo.coin = 100;
        player.myInfo.cash = 10;
        player.myInfo.battery = 2;
        // Level 31 opens both features under test: the piggy starts at 20 and party time is still
        // closed at 30. Lowering it would break tests that never mention a level.
        player.myInfo.current_game_level = 31;
        DataManager::GameInfo() = GameInfoContainer{};
        DataManager::GameInfo().SpinRewardInfos = Table();
        GameOptionInfo::Piggy_on() = true;
        GameOptionInfo::Piggy_start_level() = 20;
        ContentsData* live = ContentsData::Instance();
        // An empty record means party time's info has not come yet, the state the gauge test
        // begins from.
        live->PartyTimeDataOnLogin.reset();
        live->PiggyBankInfo().piggyBankData = {};
        PaymentManager::Instance()->storeRoad = {};
        CurrencyDisplayHooks* hooks = CurrencyDisplayHooks::Instance();
        hooks->playJewelObtainEffect = [this](int32_t n) { jewelFlyIns.push_back(n); };
        // The manager owns the module and store is a plain pointer to it. It stays null until the
        // manager asks the factory for a module, so a test must initialise the store before using
        // it.
        IAPManager::Instance()->SetModuleFactory([this] {
            auto made = std::make_unique<PayingStore>();
            store = made.get();
            return made;
        });
        SpinServices::Install();
        PiggyBankServices::Install();
        PartyTimeServices::Install();
    }
    void TearDown() override {
        VexaFramework::Popup::PopupManager::Instance()->ClearAll();
        TimeManager::RemoveAll();
        // The hook captured this fixture, which is about to be destroyed, while the hooks object
        // is shared. Left in place, a later jewel effect would write to a dead list.
        CurrencyDisplayHooks::Instance()->playJewelObtainEffect = nullptr;
        // These options are shared as well, so they are put back to off and 0 for tests that
        // follow.
        GameOptionInfo::Piggy_on() = false;
        GameOptionInfo::Piggy_start_level() = 0;
        engine::Reachability::SetReachable(true);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.StepFrame(1.0 / 60.0);
    }
    // Rounds up to whole frames, so at least the asked time passes: 1 s is 60 frames, and 0.13 s
    // is 7.8 and becomes 8. Time is simulated; nothing waits for real.
    void Run(float seconds) { Step(static_cast<int>(std::ceil(seconds * 60))); }
    // Runs a second of frames after showing the popup so its opening is over before a test presses
    // anything. The result may be null, which callers check.
    PopUpSpin* OpenSpin() {
        PopUpSpin* popup = PopUpSpin::Show(false);
        Run(1.0f);
        return popup;
    }
    UserInfo& Me() { return DataManager::MyInfo(); }

    // The clock is declared before the world because the world is built with its address, and
    // members are destroyed in reverse order, so the clock also outlives the world.
    engine::ManualClock clock;
    engine::World world{&clock};
    ScriptedServer server;
    PayingStore* store = nullptr;
    std::vector<int32_t> jewelFlyIns;
};

TEST(LuckyWheelTest, ThePointerCountsThePegsTheWheelsAnglePasses) {
    struct Case {
        float from, to;
        int32_t pegs;
    };
    // Pegs sit at multiples of 45 degrees, and leaving one counts as passing it. From 0 to -1777.5
    // is 39.5 sectors, which gives 39 pegs plus the one at the start. From -100 to 100 the pegs
    // are -90, -45, 0, 45 and 90.
    const Case cases[] = {
        {0, -10, 1},        // the first peg behind the rest position
        {-10, -44, 0},      // inside one sector
        {-44, -46, 1},      // over a peg
        {0, -1777.5f, 40},  // a whole spin to sector 1: 39 full sectors and the start
        {-100, 100, 5},     // either direction
    };
    for (const Case& c : cases) EXPECT_EQ(Ticker::PegContacts(c.from, c.to), c.pegs) << c.from << " " << c.to;
    // Five whole turns back, then half a sector forward to stop mid-sector: -1800 + 22.5 =
    // -1777.5. Each further index turns another 45 degrees, so index 7 ends 315 lower.
    EXPECT_FLOAT_EQ(LuckySpin::FinalAngle(0), -1777.5f);
    EXPECT_FLOAT_EQ(LuckySpin::FinalAngle(7), -2092.5f);
}

TEST_F(LiveFeatureDeviceTest, ASpinGrantsTheRepliesPrizeWhenTheWheelStopsAndAsksForTheTableAgain) {
    PopUpSpin* popup = OpenSpin();
    ASSERT_NE(popup, nullptr);
    popup->OnBatterySpinClickHandler();
    popup->OnBatterySpinClickHandler();  // the same press twice: one spin
    EXPECT_EQ(Me().battery, 1) << "the battery is spent at the press";
    // Requests go out as frames run, so the test steps before looking for one.
    Step(2);
    ASSERT_NE(server.Find("/ev_daily_spin/set"), nullptr);
    // The server drew sector 3 with a prize the cached table does not show (the table changed).
    server.Answer(
        *server.Find("/ev_daily_spin/set"),
        ScriptedServer::Ok(
            {{"code", 100},
             {"rewardInfo", {{"sid", 3}, {"spin_type", 1}, {"iid", 1001}, {"cnt", 7}, {"prob_rate", 1}}}}));
    // The reply has arrived, but spinning stays locked and the prize is held back until the wheel
    // stops.
    EXPECT_FALSE(popup->CanUseSpin.Value());
    EXPECT_FALSE(popup->btnClose->gameObject()->activeSelf()) << "no closing while the wheel turns";
    // The extra 0.2 s takes the run past the stop, where the prize is granted and the buttons come
    // back.
    Run(LuckySpin::SpinSeconds + 0.2f);
    EXPECT_EQ(Me().cash, 17) << "the reply's 7 jewels, not the table's 300 coins";
    EXPECT_EQ(Me().coin, 100);
    EXPECT_TRUE(popup->CanUseSpin.Value());
    // Index 2 ends at -1777.5 - 90 = -1867.5 degrees, or 41.5 sectors, so a straight count from 0
    // gives 42 pegs.
    EXPECT_GT(popup->_spin->ticker->contacts, 40) << "the pointer flicked over the pegs it passed";
    // Sector 3 under the pointer: 22.5 - 45 × 2 degrees past whole turns.
    EXPECT_FLOAT_EQ(popup->_spin->wheel->transform().localEulerAngles().z, LuckySpin::FinalAngle(2));
    // fmod keeps the sign of its first argument: taking five turns off -1867.5 leaves -67.5, not
    // 292.5.
    EXPECT_FLOAT_EQ(std::fmod(LuckySpin::FinalAngle(2), 360.f), 22.5f - 90.f);
    Step(2);
    ASSERT_NE(server.Find("/ev_daily_spin/info"), nullptr) << "the table is asked for again";
    json table = json::array();
    for (int32_t i = 1; i <= 8; ++i)
        table.push_back({{"sid", i}, {"spin_type", 1}, {"iid", 1001}, {"cnt", i}, {"prob_rate", 1}});
    server.Answer(*server.Find("/ev_daily_spin/info"),
                  ScriptedServer::Ok(
                      {{"code", 100}, {"remainTime", 60}, {"canFreeSpin", false}, {"rewardList", table}}));
    // Sid 3 sits at index 2. Its count was 300 in the old table, so 3 proves the new one replaced
    // it, and the next line checks that the open wheel was redrawn too.
    EXPECT_EQ(DataManager::GameInfo().SpinRewardInfos[2].cnt, 3);
    EXPECT_EQ(popup->_spin->items[2]->txtAmount->text(), "3");
}

TEST_F(LiveFeatureDeviceTest, ASpinThatWasNotMadeGivesTheBatteryBack) {
    struct Case {
        const char* what;
        bool canFreeSpin;
        bool refused;
    };
    // The middle row has a free spin on the table although the battery button is pressed: the
    // battery is still spent and must still come back. A refund decided by the free spin flag
    // would lose it.
    const Case cases[] = {{"no answer", false, false},
                          {"no answer, a free spin on the table", true, false},
                          {"a refusal", false, true}};
    for (const Case& c : cases) {
        Me().battery = 2;
        DataManager::GameInfo().SpinInfoContainer.canFreeSpin = c.canFreeSpin;
        PopUpSpin* popup = OpenSpin();
        ASSERT_NE(popup, nullptr) << c.what;
        popup->OnBatterySpinClickHandler();
        EXPECT_EQ(Me().battery, 1) << c.what;
        Step(2);
        ScriptedServer::Request* spin = server.Find("/ev_daily_spin/set");
        ASSERT_NE(spin, nullptr) << c.what;
        // A refusal is a proper reply whose result is false, while Fail gives no reply at all.
        // Both must end in the same refund.
        if (c.refused)
            server.Answer(*spin,
                          nlohmann::json{{"result", false}, {"error", 2}, {"data", {{"code", 0}}}}.dump());
        else
            server.Fail(*spin);
        Step(2);
        EXPECT_EQ(Me().battery, 2) << c.what;
        EXPECT_TRUE(popup->CanUseSpin.Value()) << c.what;
        // The popup is cleared and a frame run so the next round opens a new one with its own
        // state.
        VexaFramework::Popup::PopupManager::Instance()->ClearAll();
        Step();
    }
}

TEST_F(LiveFeatureDeviceTest, ThePiggyPopupCountsAgainstItsOwnCapacityAndBuysTheProductOfItsPid) {
    // A piggy of 300, full: the popup shows 300/300 and can be bought (not 300/400, locked).
    const std::string reply = ScriptedServer::Ok({{"isLoaded", false},
                                                  {"code", 100},
                                                  {"pid", 1},
                                                  {"piggyNum", 1},
                                                  {"piggyEachCoin", 30},
                                                  {"piggyNeedCoin", 300},
                                                  {"piggySavedCoin", 300},
                                                  {"piggyDiscountRate", 70.0}});
    bool answered = false;
    VexaFramework::Network::NetworkMessageFunctions::Net_PiggyBankInfo([&](bool ok) { answered = ok; });
    Step();
    server.Answer(*server.Find("/ev_piggy_bank/info"), reply);
    ASSERT_TRUE(answered);
    PiggyBankInfo& piggy = ContentsData::Instance()->PiggyBankInfo();
    EXPECT_TRUE(piggy.CanUsePiggy());
    EXPECT_TRUE(piggy.IsFull());
    // Makes the store module through the factory before the popup is shown, so store is set and
    // ready when Buy is pressed.
    IAPManager::Instance()->Initialize();
    Step(2);
    PopUpPiggyBank* popup = PopUpPiggyBank::Show();
    Run(1.0f);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->txtCount->text(), "300/300");
    EXPECT_TRUE(popup->btnBuyActive->gameObject()->activeSelf());
    EXPECT_FALSE(popup->btnBuyInactive->gameObject()->activeSelf());
    EXPECT_EQ(popup->txtDiscount->text(), "70%");

    popup->Buy();
    ASSERT_NE(store, nullptr);
    // Comparing the whole list also proves the store was asked once. The product follows from the
    // record's pid of 1.
    ASSERT_EQ(store->asked, std::vector<std::string>{"vd_piggy_bank_299"});
    // Paying grants nothing by itself: the store's success leads to a confirm request, and the
    // jewels come with the server's answer to it.
    store->Pay("order-piggy-1");
    Step(2);
    ScriptedServer::Request* confirm = server.Find("/shop/buy/cash");
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->Json()["productID"], "vd_piggy_bank_299");
    EXPECT_EQ(confirm->Json()["purchase_type"], "package");
    // The server grants what its piggy holds (here 290, whatever the device thought).
    server.Answer(*confirm,
                  ScriptedServer::Ok({{"isSuccess", true},
                                      {"orderId", "order-piggy-1"},
                                      {"granted", json::array({{{"reward_id", 1001}, {"reward_cnt", 290}}})},
                                      {"remain_cash", 300},
                                      {"pay_count", 1}}));
    Step(2);
    // The balance matches the reply's remain_cash, 10 + 290 = 300. The effect below takes its 290
    // from the granted list, so the two figures come from different fields.
    EXPECT_EQ(Me().cash, 300);
    EXPECT_EQ(jewelFlyIns, std::vector<int32_t>{290});
    // A confirmed purchase empties the piggy on the device at once, both in the record and in the
    // observed count, without asking for its info again.
    EXPECT_EQ(piggy.piggyBankData.piggySavedCoin, 0);
    EXPECT_EQ(piggy.piggyBankSaveCountObsever.Value(), 0);
    EXPECT_EQ(engine::Preferences::Shared().GetInt(PiggyBankInfo::FirstFullKey), 0);
}

TEST_F(LiveFeatureDeviceTest, ThePiggyButtonShowsOnePigAndItsCountByTheRecord) {
    engine::GameObject* object = engine::GameObject::Create("PiggyBankButton");
    object->AddComponent<engine::Button>();
    UILobbyBtnPiggyBank* button = UILobbyBtnPiggyBank::Attach(*object);
    PiggyBankInfo& piggy = ContentsData::Instance()->PiggyBankInfo();
    struct Case {
        int32_t code, saved, need;
        size_t pig;
        const char* text;
    };
    // Code 0 asks for a refresh whatever the counts are. With code 100, the pig goes from empty to
    // partly filled to full, and full is measured against the record's own need, so 90 of 90 reads
    // FULL.
    const Case cases[] = {{0, 0, 400, 0, "Refresh"},
                          {100, 0, 400, 0, "0"},
                          {100, 120, 400, 1, "120"},
                          {100, 400, 400, 2, "FULL"},
                          {100, 90, 90, 2, "FULL"}};
    for (const Case& c : cases) {
        // No Refresh call follows: setting the data is enough for the button to update itself.
        piggy.SetData({.code = c.code, .piggyNeedCoin = c.need, .piggySavedCoin = c.saved});
        EXPECT_EQ(button->txtCount->text(), c.text) << c.saved;
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(button->pigIcons[i]->activeSelf(), i == c.pig) << c.saved;
    }
    Me().current_game_level = 19;
    // Changing the level does not pass through the piggy's record, so the button is refreshed by
    // hand.
    button->Refresh();
    EXPECT_FALSE(object->activeSelf()) << "below the piggy's start level";
}

TEST_F(LiveFeatureDeviceTest, TheJewelEffectEndsEveryPlayNotOnlyItsFirst) {
    engine::GameObject* parent = engine::GameObject::Create("Panel");
    engine::GameObject* pig = engine::GameObject::Create("Pig", parent);
    PiggyBankJewelObtainEffect* effect = PiggyBankJewelObtainEffect::Build(*parent, "EffectA", pig, 4);
    int completed = 0;
    VexaFramework::Connection done = effect->COMPLETE.Connect([&] { ++completed; });
    effect->PlayUnFull();
    Run(2.f);
    EXPECT_EQ(completed, 1);
    effect->PlayFull();
    Run(2.f);
    EXPECT_EQ(completed, 2) << "a second play of the same effect completes too";
    // Two plays ran, yet the count equals the 4 given to Build, not 8: each play starts counting
    // again, which is what lets the second one complete.
    EXPECT_EQ(effect->CompletedCount(), 4);
}

TEST_F(LiveFeatureDeviceTest, PartyTimeTakesTheServersStepAndSecondsFromInfoAndLevelEnd) {
    // The hooks are called directly, so this test checks what the device does with server values
    // without sending a request.
    auto& hooks = server.client->messageHooks();
    ContentsData* live = ContentsData::Instance();
    hooks.partyTimeInit({.code = 100, .oneClearStep = 1, .oneClearReainTime = 600});
    ASSERT_TRUE(live->IsPartyTimeAvailable());
    EXPECT_FLOAT_EQ(TimeManager::getRemainTime(PartyTimeRecord::RemainTimeKey), 600.f);
    // The lobby asks at every entry: the server's seconds replace the countdown, never add to it.
    hooks.partyTimeInit({.code = 100, .oneClearStep = 1, .oneClearReainTime = 500});
    EXPECT_FLOAT_EQ(TimeManager::getRemainTime(PartyTimeRecord::RemainTimeKey), 500.f);

    // Wins raise the step to 3 and no further; a loss keeps the step to announce and sets 0.
    for (int32_t expected : {2, 3, 3}) {
        hooks.partyTimeLevelEnd(true);
        EXPECT_EQ(live->GetPartyTimeStep(), expected);
    }
    hooks.partyTimeLevelEnd(false);
    EXPECT_EQ(live->GetPartyTimeStep(), 0);
    // The step is already 0 at this point, so the streak that was lost has to be kept in a field
    // of its own for the announcement.
    EXPECT_EQ(live->PartyTimeDataOnLogin->LastStepJustBeforeLoss, 3);

    // The level-end reply replaces the step and the countdown.
    hooks.partyTimeFromLevelEnd(2, 120);
    // The device had set its own step to 0 after the loss, and the reply's 2 wins over it.
    EXPECT_EQ(live->GetPartyTimeStep(), 2);
    EXPECT_EQ(live->PartyTimeDataOnLogin->oneClearReainTime, 120);
    EXPECT_FLOAT_EQ(TimeManager::getRemainTime(PartyTimeRecord::RemainTimeKey), 120.f);
    hooks.partyTimeFromLevelEnd(0, 0);
    EXPECT_FALSE(live->IsPartyTimeAvailable()) << "the window ended with that level";
}

TEST_F(LiveFeatureDeviceTest, TheGaugeAndTheCharacterFollowTheStreak) {
    ContentsData* live = ContentsData::Instance();
    engine::GameObject* column = engine::GameObject::Create("Column");
    UIPartyTimeGage* gauge = UIPartyTimeGage::Build(*column, {0, 0});
    FX_PartyTimeCharacter* fx = FX_PartyTimeCharacter::Build(*column, nullptr);
    // The gauge reads its state as frames run, so one is needed after each change before checking
    // it.
    Step();
    EXPECT_FALSE(gauge->gauge->activeSelf()) << "no party time before its info came";
    EXPECT_FALSE(fx->PlayOnHasBooster());

    server.client->messageHooks().partyTimeInit({.code = 100, .oneClearStep = 2, .oneClearReainTime = 600});
    Step();
    ASSERT_TRUE(gauge->gauge->activeSelf());
    EXPECT_TRUE(gauge->iconComplete[0]->activeSelf());
    EXPECT_TRUE(gauge->iconComplete[1]->activeSelf());
    EXPECT_FALSE(gauge->iconComplete[2]->activeSelf());
    EXPECT_TRUE(fx->PlayOnHasBooster());
    // The 2 in the trigger is the current step. The start animation plays first, and once
    // MoveDuration has passed the trigger without _Start takes over.
    EXPECT_EQ(fx->lastTrigger(), "PartyTime_ItemA2_Start");
    Run(FX_PartyTimeCharacter::MoveDuration + 0.1f);
    EXPECT_EQ(fx->lastTrigger(), "PartyTime_ItemA2");

    server.client->messageHooks().partyTimeLevelEnd(false);
    EXPECT_TRUE(fx->PlayOnLossBooster());
    // The current step is 0 after the loss, so the 2 in this trigger comes from the remembered
    // last step.
    EXPECT_EQ(fx->lastTrigger(), "PartyTime_ItemB2_Start");
    EXPECT_FALSE(fx->PlayOnLossBooster()) << "a loss is announced once";

    // At level 30 party time is closed, whatever the record says.
    Me().current_game_level = 30;
    Step();
    EXPECT_FALSE(gauge->gauge->activeSelf());
    (void)live;
}

}  // namespace
