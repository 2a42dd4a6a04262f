/*
 * Checks that a reward id and a count reach the right part of the player's state: a balance, an
 * item row, the lives or a named countdown. Each grant goes through RewardGrant::Apply, whose
 * result tells whether anything was given, and the tests then read the state back. The last test
 * covers the texts and icon names for rewards.
 */
#include <algorithm>

#include "EconomyWorld.h"
#include "economy/RewardGrant.h"

using economy_test::EconomyWorld;

namespace {

// The table below fills this by position, so the field order must match both its rows and Read.
// The hammer is item 2 and the rocket booster item 6.
struct Balances {
    int32_t coin, cash, battery, hammer, rocketBooster, lives;
};

class RewardGrantTest : public EconomyWorld {
protected:
    // Leaves the lives alone; a test sets those with StartLives.
    void ResetPlayer() {
        UserInfo& me = DataManager::MyInfo();
        me.coin = 100;
        me.cash = 50;
        me.battery = 10;
        for (MyItemInfo& item : me.myItemList) item.SetItemCount(1);
    }
    // Needs rows for items 2 and 6, since a missing row comes back as null and is dereferenced
    // here.
    Balances Read() {
        UserInfo& me = DataManager::MyInfo();
        return {me.coin,
                me.cash,
                me.battery,
                me.GetMyItemInfo(2)->item_cnt,
                me.GetMyItemInfo(6)->item_cnt,
                lives->CurrentLifeCount()};
    }
};

// Each row lists all six balances, so a grant that also touches a wrong one fails. In the last row
// 3 + 9 lives are cut to 5, and Apply still reports success.
TEST_F(RewardGrantTest, EveryIdOfTheTableReachesItsBalance) {
    struct Case {
        int32_t iid, count;
        Balances expect;
    };
    // Start: 100 coins, 50 jewels, 10 batteries, one of each item, 3 lives.
    const Case cases[] = {
        {1000, 250, {350, 50, 10, 1, 1, 3}}, {1001, 20, {100, 70, 10, 1, 1, 3}},
        {1002, 5, {100, 50, 15, 1, 1, 3}},   {2, 3, {100, 50, 10, 4, 1, 3}},
        {6, 2, {100, 50, 10, 1, 3, 3}},      {18, 1, {100, 50, 10, 1, 1, 4}},
        {18, 9, {100, 50, 10, 1, 1, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "id " << c.iid << " count " << c.count);
        // Grants add up, so each case starts again from the same state.
        ResetPlayer();
        StartLives(3, 900);
        EXPECT_TRUE(RewardGrant::Apply(c.iid, c.count));
        const Balances got = Read();
        EXPECT_EQ(got.coin, c.expect.coin);
        EXPECT_EQ(got.cash, c.expect.cash);
        EXPECT_EQ(got.battery, c.expect.battery);
        EXPECT_EQ(got.hammer, c.expect.hammer);
        EXPECT_EQ(got.rocketBooster, c.expect.rocketBooster);
        EXPECT_EQ(got.lives, c.expect.lives);
    }
}

TEST_F(RewardGrantTest, ACountOfZeroOrLessGrantsNothingWhateverTheId) {
    StartLives(3, 900);
    for (int32_t iid : {2, 6, 9, 18, 19, 1000, 1001, 1002})
        for (int32_t count : {0, -5}) EXPECT_FALSE(RewardGrant::Apply(iid, count)) << iid << " " << count;
    const Balances got = Read();
    EXPECT_EQ(got.coin, 100);
    EXPECT_EQ(got.cash, 50);
    EXPECT_EQ(got.hammer, 1);
    EXPECT_EQ(got.lives, 3);
    // Id 9 would start this countdown, so its absence shows that a zero or negative time starts
    // nothing.
    EXPECT_FALSE(VexaFramework::TimeManager::Contain("ROCKET"));
}

TEST_F(RewardGrantTest, LivesAreRefusedAtFullAndUnlimitedLifeFillsThem) {
    StartLives(5, 1800);
    EXPECT_FALSE(RewardGrant::Apply(18, 2));
    EXPECT_EQ(lives->CurrentLifeCount(), 5);

    StartLives(1, 900);
    for (int32_t iid : {19, 20, 21}) {
        SCOPED_TRACE(iid);
        // Without this reset the second id would extend the period still running from the first,
        // to 7200 instead of 3600, and the lives would already be full.
        record.unlimitedLifeEndDate = -1;
        record.life_count = 1;
        EXPECT_TRUE(RewardGrant::Apply(iid, 3600));
        EXPECT_EQ(lives->CurrentLifeCount(), 5);
        EXPECT_EQ(lives->unlimitedLifeTimeLeft, 3600);
    }
}

// For these ids the count is in seconds. The second grant of id 9 adds to the first, 600 + 400 =
// 1000, and leaves the other two countdowns alone. No frame runs in between, so no time is lost.
TEST_F(RewardGrantTest, TimedBoostersRunOnTheirNamedCountdownsAndExtend) {
    EXPECT_TRUE(RewardGrant::Apply(9, 600));
    EXPECT_TRUE(RewardGrant::Apply(12, 60));
    EXPECT_TRUE(RewardGrant::Apply(15, 30));
    EXPECT_TRUE(RewardGrant::Apply(9, 400));
    EXPECT_FLOAT_EQ(VexaFramework::TimeManager::getRemainTime("ROCKET"), 1000.0f);
    EXPECT_FLOAT_EQ(VexaFramework::TimeManager::getRemainTime("TNT"), 60.0f);
    EXPECT_FLOAT_EQ(VexaFramework::TimeManager::getRemainTime("WILD"), 30.0f);
}

TEST_F(RewardGrantTest, AnItemThePlayerHasNoRowForIsLoggedAndNotGranted) {
    UserInfo& me = DataManager::MyInfo();
    // Removing the row makes item 4 unknown to this player. The grant must not create one, and the
    // log has to name the id and count that were lost.
    std::erase_if(me.myItemList, [](const MyItemInfo& i) { return i.iid == 4; });
    EXPECT_FALSE(RewardGrant::Apply(4, 2));
    EXPECT_EQ(me.GetMyItemInfo(4), nullptr);
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [](const std::string& e) {
        return e.find("UpdateReward failed : 4, 2") != std::string::npos;
    }));
    EXPECT_FALSE(RewardGrant::Apply(777, 1));
}

TEST(RewardViews, CountTextAndIcons) {
    // Id 19 shows whole hours: 7300 s is two hours and 100 s, and the rest is not shown. Id 20
    // keeps the plain count.
    EXPECT_EQ(RewardGrant::CountText(19, 7300), "2h");
    EXPECT_EQ(RewardGrant::CountText(20, 3600), "x3600");
    EXPECT_EQ(RewardGrant::CountText(2, 3), "x3");
    EXPECT_EQ(RewardGrant::IconName(5), "img_ingame_item_3");
    EXPECT_EQ(RewardGrant::IconName(20), "icon_life_1hr");
    EXPECT_EQ(RewardGrant::IconName(1000), "");
}

}  // namespace
