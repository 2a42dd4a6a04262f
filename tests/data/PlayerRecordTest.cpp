// The player record's rules: spends never below zero (coins, jewels and batteries alike), item
// counts with their observable values, the level cap, tutorial lists, and the day checks on full
// local dates.
#include <gtest/gtest.h>

#include "DataTestFolders.h"
#include "data/records/GameOptionInfo.h"
#include "data/records/UserInfoContainer.h"
#include "engine/core/World.h"
#include "engine/io/Preferences.h"

namespace {

class PlayerRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Option values live in the current world, so a fresh one keeps a level cap set by one
        // test from reaching the next.
        world.MakeCurrent();
        user.myInfo.coin = 100;
        user.myInfo.cash = 30;
        user.myInfo.battery = 2;
    }
    // Members are destroyed in reverse order, so the world outlives the folders and the player
    // record declared after it.
    engine::World world;
    DataTestFolders folders;
    UserInfoContainer user;
};

TEST_F(PlayerRecordTest, SpendsTakeExactlyTheBalanceAndRefuseMore) {
    // Pointers to members let one loop drive all three currencies: spend names the method to call
    // and balance the field it should change.
    struct Case {
        const char* currency;
        int32_t (UserBasicInfo::*spend)(int32_t);
        int32_t UserBasicInfo::*balance;
        int32_t start;
        int32_t amount;
        int32_t after;
    };
    const Case cases[] = {
        {"coin", &UserBasicInfo::SpendCoin, &UserBasicInfo::coin, 100, 100, 0},
        {"coin", &UserBasicInfo::SpendCoin, &UserBasicInfo::coin, 100, 101, 100},
        {"coin", &UserBasicInfo::SpendCoin, &UserBasicInfo::coin, 100, -5, 100},
        {"cash", &UserBasicInfo::SpendCash, &UserBasicInfo::cash, 30, 30, 0},
        {"cash", &UserBasicInfo::SpendCash, &UserBasicInfo::cash, 30, 31, 30},
        {"battery", &UserBasicInfo::SpendBattery, &UserBasicInfo::battery, 2, 2, 0},
        {"battery", &UserBasicInfo::SpendBattery, &UserBasicInfo::battery, 2, 3, 2},
        {"battery", &UserBasicInfo::SpendBattery, &UserBasicInfo::battery, 0, 1, 0},
    };
    for (const Case& c : cases) {
        UserInfoContainer record;
        record.myInfo.*c.balance = c.start;
        // A spend returns the balance left, whether it was taken or refused, so the return value
        // alone does not tell the two apart. Spending 101 of 100 returns 100. A negative amount is
        // refused too; otherwise -5 would raise the coins to 105.
        EXPECT_EQ((record.myInfo.*c.spend)(c.amount), c.after) << c.currency << " " << c.amount;
        EXPECT_EQ(record.myInfo.*c.balance, c.after) << c.currency << " " << c.amount;
    }
}

TEST_F(PlayerRecordTest, SpendsCountWhatThisDeviceSpentAndGainsTellTheTopBars) {
    int notices = 0;
    VexaFramework::Connection heard = user.myInfo.UpdateUserGoodsInfo.Connect([&] { ++notices; });
    user.myInfo.SpendCoin(40);
    // After the first spend 60 coins remain, so 400 is refused. It adds nothing to the local
    // total, which stays at 40, and it accounts for six calls giving only five notices.
    user.myInfo.SpendCoin(400);
    user.myInfo.SpendCash(10);
    EXPECT_EQ(user.statisticInfo.total_used_gold_in_local, 40);
    EXPECT_EQ(user.statisticInfo.total_used_jewel_in_local, 10);
    user.myInfo.EarnCoin(5);
    user.myInfo.EarnCash(5);
    user.myInfo.EarnBattery(1);
    EXPECT_EQ(notices, 5);
    // The listener refers to a local counter, while the record belongs to the fixture and outlives
    // this function. Disconnecting keeps a later notice from writing to a dead variable.
    heard.Disconnect();
}

TEST_F(PlayerRecordTest, LastCoinGainIsTakenOnce) {
    user.myInfo.EarnCoin(10);
    user.myInfo.EarnCoin(25);
    // The second gain replaces the first, so the answer is 25 and not 35. Reading it also resets
    // it to 0, so an effect that asks twice does not show the same gain again.
    EXPECT_EQ(user.myInfo.GetLastEarnCoinForEffect(), 25);
    EXPECT_EQ(user.myInfo.GetLastEarnCoinForEffect(), 0);
}

TEST_F(PlayerRecordTest, ItemCountsNeverGoBelowZeroAndTheirObserversFollowEveryChange) {
    user.myInfo.myItemList.emplace_back(2, 3);
    std::vector<int32_t> seen;
    // Subscribing delivers the current value at once, which is the leading 3 in the expected list.
    // After that, 3 - 5 is held at 0, the set gives 4 and the reward adds 2 to make 6.
    auto subscription = user.myInfo.GetMyItemInfo(2)->itemCountObserver.AsObservable().Subscribe(
        [&](int32_t v) { seen.push_back(v); });
    user.myInfo.UpdateItemCount(2, -5);
    user.myInfo.SetItemCount(2, 4);
    EXPECT_TRUE(user.myInfo.UpdateReward(2, 2));
    EXPECT_EQ(user.myInfo.GetMyItemInfo(2)->ItemCount(), 6);
    EXPECT_EQ(seen, (std::vector<int32_t>{3, 0, 4, 6}));
    // The callback writes to a local vector, so the subscription has to end before the vector goes
    // out of scope.
    subscription.Dispose();
}

TEST_F(PlayerRecordTest, AnUpdateForAnItemWithoutAnEntryCreatesItButARewardDoesNot) {
    user.myInfo.SetStartItemCount({1, 2, 3});
    user.myInfo.SetIngameItemCount({4, 5, 6, 7});
    for (int32_t iid = 2; iid <= 8; ++iid) {
        ASSERT_NE(user.myInfo.GetMyItemInfo(iid), nullptr) << iid;
        // Start items fill ids 6 to 8 with 1, 2, 3, and in-game items fill ids 2 to 5 with 4 to 7.
        // So id 6 expects 6 - 5 = 1 and id 5 expects 5 + 2 = 7.
        const int32_t expected = iid >= 6 ? iid - 5 : iid + 2;
        EXPECT_EQ(user.myInfo.GetMyItemInfo(iid)->ItemCount(), expected) << iid;
        EXPECT_EQ(user.myInfo.GetMyItemInfo(iid)->itemCountObserver.Value(), expected) << iid;
    }
    user.myInfo.UpdateItemCount(42, 2);
    EXPECT_EQ(user.myInfo.GetMyItemInfo(42)->ItemCount(), 2);
    // UpdateReward reports false for an id without an entry and leaves the list unchanged, so
    // callers can tell that nothing was granted.
    EXPECT_FALSE(user.myInfo.UpdateReward(43, 1));
    EXPECT_EQ(user.myInfo.GetMyItemInfo(43), nullptr);
}

TEST_F(PlayerRecordTest, TheLevelStopsOneAboveTheLastLevel) {
    GameOptionInfo::MaxLevel() = 18;
    user.myInfo.current_game_level = 18;
    EXPECT_FALSE(user.IsMaxLevelCleared());
    // The stored level may go one past the cap, and that 19 is how a cleared last level is
    // recognised. GetCurrentGameLevel still answers 18, a level that exists, and another move
    // stays at 19.
    EXPECT_EQ(user.MoveToNextGameLevel(), 19);
    EXPECT_EQ(user.GetCurrentGameLevel(), 18);
    EXPECT_TRUE(user.IsMaxLevelCleared());
    EXPECT_EQ(user.MoveToNextGameLevel(), 19);
}

TEST_F(PlayerRecordTest, TutorialsLeaveTheListOnceEach) {
    user.tutorialProgressList = {Enum_TutorialCode::FirstSlot, Enum_TutorialCode::FirstSlot};
    // One update removes one occurrence. As the code is listed twice, it remains available after
    // the first call and is gone after the second. The third call, at the end, finds nothing and
    // must do no harm.
    user.UpdateTutorialProgress(Enum_TutorialCode::FirstSlot);
    EXPECT_TRUE(user.TutorialAvailibilityCheck(Enum_TutorialCode::FirstSlot));
    user.UpdateTutorialProgress(Enum_TutorialCode::FirstSlot);
    EXPECT_FALSE(user.TutorialAvailibilityCheck(Enum_TutorialCode::FirstSlot));
    user.UpdateTutorialProgress(Enum_TutorialCode::FirstSlot);
}

TEST_F(PlayerRecordTest, PurchasesCountInTheStatisticsAndThePayCount) {
    user.UpdatePurchaseInfo(110);
    // The two amounts add up to 170 jewels, while the purchase count goes up by one per call.
    user.UpdatePurchaseInfo(60);
    EXPECT_EQ(user.statisticInfo.purchase.totlaPurchaseCount, 2);
    EXPECT_EQ(user.statisticInfo.purchase.totlaPurchaseJewelCount, 170);
    EXPECT_TRUE(user.myInfo.IsPaymentUser());
}

TEST_F(PlayerRecordTest, AveragePaymentThatIsNoNumberReadsAsZero) {
    // The whole text has to be a number: "3.5x" reads as 0, not as 3.5.
    for (auto [text, value] : {std::pair{"0.00", 0.0f}, std::pair{"12.5", 12.5f}, std::pair{"abc", 0.0f},
                               std::pair{"", 0.0f}, std::pair{"3.5x", 0.0f}}) {
        user.myInfo.avgPayPrice = text;
        EXPECT_FLOAT_EQ(user.myInfo.GetAvgPayPrice(), value) << text;
    }
}

TEST_F(PlayerRecordTest, LobbyAdAllowanceIsRenewedOnceADayByTheFullDate) {
    auto& prefs = engine::Preferences::Shared();
    auto& stats = user.statisticInfo;
    ADSpec row;
    row.view_limit = 5;

    stats.SetConnect(20261127);
    EXPECT_EQ(stats.lastConnectedDay, 20261127);
    stats.UpdateADCountByDateForLobby(&row, 20261127);  // the day of the first connection: not renewed
    EXPECT_EQ(stats.lobbyRewardADWatchCount, 0);

    // A date other than the stored one refills the allowance from the row's view_limit.
    stats.UpdateADCountByDateForLobby(&row, 20261128);
    EXPECT_EQ(stats.lobbyRewardADWatchCount, 5);
    prefs.SetInt("lobbyRewardADWatchCount", 2);  // the lobby spent three
    // On the same day the count is read back from the preferences rather than refilled, so the 2
    // written there replaces the 5 in memory.
    stats.UpdateADCountByDateForLobby(&row, 20261128);
    EXPECT_EQ(stats.lobbyRewardADWatchCount, 2);

    // A month later on the same day of the month is a new day; without a row the allowance is 3.
    stats.UpdateADCountByDateForLobby(nullptr, 20261228);
    EXPECT_EQ(stats.lobbyRewardADWatchCount, 3);
    EXPECT_EQ(prefs.GetInt("lastConnectedDay"), 20261228);

    // After a restart the stored day holds.
    UserStatisticInfo restarted;
    // A new object starts without the day or the count in memory and must take both from the
    // preferences. The row would grant 5, so the 3 shows that the restart did not renew the
    // allowance.
    restarted.SetConnect(20261228);
    restarted.UpdateADCountByDateForLobby(&row, 20261228);
    EXPECT_EQ(restarted.lobbyRewardADWatchCount, 3);
}

TEST_F(PlayerRecordTest, SoundSwitchesAreCountedInThePreferences) {
    EXPECT_EQ(user.statisticInfo.GetSoundStateChangeCount(), 0);
    user.statisticInfo.IncreaseSoundStateChangeCount();
    user.statisticInfo.IncreaseSoundStateChangeCount();
    EXPECT_EQ(engine::Preferences::Shared().GetInt("sound_change_count"), 2);
}

TEST_F(PlayerRecordTest, LevelStreaksAndTheSavedRunCount) {
    auto& stats = user.statisticInfo;
    stats.LevelFail();
    // Each result extends its own streak and zeroes the opposite one: two clears wipe the two
    // fails, and the next fail wipes the two clears.
    stats.LevelFail();
    EXPECT_EQ(stats.current_level_fail_count, 2);
    stats.LevelClear();
    stats.LevelClear();
    EXPECT_EQ(stats.current_level_fail_count, 0);
    EXPECT_EQ(stats.current_level_success_count, 2);
    stats.LevelFail();
    EXPECT_EQ(stats.current_level_success_count, 0);
    stats.LevelStart();
    user.SaveDataToTextFile();
    UserInfoContainer saved;
    ASSERT_TRUE(saved.LoadFromJsonText(DataTestFolders::Read(folders.data / "cacheUserInfo.dat")));
    // The session's try count reads back as 0 although a level was started before saving, so it is
    // not carried over in the file. The prediction streak is saved, and the last fail did not
    // reset its 2.
    EXPECT_EQ(saved.statisticInfo.level_try_all_count_this_session, 0);
    EXPECT_EQ(saved.statisticInfo.level_streak_success_count_user_prediction, 2);
}

}  // namespace
