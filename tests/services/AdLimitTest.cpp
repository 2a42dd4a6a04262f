// Placement limits: each rule of IsLimited, the rolling 24-hour window of counted views, and the
// stored counts and times.
#include <gtest/gtest.h>

#include <chrono>

#include "ServicesWorld.h"
#include "data/DataManager.h"
#include "engine/io/Preferences.h"
#include "engine/io/Reachability.h"
#include "services/UserADLimitInfo.h"

namespace services_test {
namespace {

using std::chrono::hours;
using VexaFramework::DateTime;

// Checks the placement limiter by giving it rows, setting the player, the network state and the
// stored preferences it looks at, and then asking whether a placement is limited. Row's defaults
// describe a placement that nothing limits, so a test names just the fields it is about. The
// fixture puts its own clock into the limiter, and hours pass by adding to that clock. Where the
// stored form matters, counts and times are written to or read from the preferences directly.
ADSpec Row(SPEC_AD_ID id, int viewLimit = 0, int unlockLevel = 0, int activation = 1, int shownToPayer = 1) {
    ADSpec row;
    row.aid = static_cast<int32_t>(id);
    row.view_limit = viewLimit;
    row.unlock_level = unlockLevel;
    row.ad_activation = activation;
    row.shown_to_payer = shownToPayer;
    return row;
}

class AdLimits : public ServicesWorld {
protected:
    void SetUp() override {
        ServicesWorld::SetUp();
        limits = UserADLimitInfo::Instance();
        clock = DateTime(std::chrono::seconds(1'800'000'000));
        // Reads clock at each call, so adding to clock moves the limiter's time without installing
        // the function again.
        limits->now = [this] { return clock; };
        DataManager::MyInfo().current_game_level = 10;
        DataManager::MyInfo().pay_count = 0;
    }
    UserADLimitInfo* limits = nullptr;
    DateTime clock;
};

TEST_F(AdLimits, EachRuleLimitsItsPlacement) {
    struct Case {
        const char* name;
        ADSpec row;
        bool hasRow;
        bool online;
        int level;
        int payCount;
        bool limited;
    };
    const auto id = SPEC_AD_ID::START_3_MOVE;
    // With the player at level 10, an unlock level of 11 limits and one of 10 does not, so the
    // bound is inclusive. The payer flag matters only together with a pay count above 0: the same
    // row is open to a non-payer.
    const std::vector<Case> cases = {
        {"open", Row(id), true, true, 10, 0, false},
        {"offline", Row(id), true, false, 10, 0, true},
        {"no row from the server", Row(id), false, true, 10, 0, true},
        {"switched off", Row(id, 0, 0, 0), true, true, 10, 0, true},
        {"below the unlock level", Row(id, 0, 11), true, true, 10, 0, true},
        {"at the unlock level", Row(id, 0, 10), true, true, 10, 0, false},
        {"payer, not shown to payers", Row(id, 0, 0, 1, 0), true, true, 10, 1, true},
        {"payer, shown to payers", Row(id, 0, 0, 1, 1), true, true, 10, 1, false},
        {"non-payer, not shown to payers", Row(id, 0, 0, 1, 0), true, true, 10, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the row of the case before would stay, and the case with no row would find
        // it.
        limits->dicSpecADData.clear();
        if (c.hasRow)
            limits->Init(std::vector<ADSpec>{c.row});
        engine::Reachability::SetReachable(c.online);
        DataManager::MyInfo().current_game_level = c.level;
        DataManager::MyInfo().pay_count = c.payCount;
        EXPECT_EQ(limits->IsLimited(id), c.limited);
        engine::Reachability::SetReachable(true);
    }
    EXPECT_GE(LogCount("no ad row from the server for START_3_MOVE: limited"), 1u);
}

TEST_F(AdLimits, NoLimitMeansNoCountEverLimits) {
    limits->Init(std::vector<ADSpec>{Row(SPEC_AD_ID::LIFE_ZERO, 0)});
    // Views are still counted at a limit of 0: the count reaches 50 and limits nothing.
    for (int i = 0; i < 50; ++i) limits->InCreaseViewCount(SPEC_AD_ID::LIFE_ZERO);
    EXPECT_EQ(limits->GetViewCount(SPEC_AD_ID::LIFE_ZERO), 50);
    EXPECT_FALSE(limits->IsLimited(SPEC_AD_ID::LIFE_ZERO));
}

TEST_F(AdLimits, ThreeViewsUseUpTheDayAndTheWindowRollsFromTheLastView) {
    const auto id = SPEC_AD_ID::COIN_50_PERCENT;
    limits->Init(std::vector<ADSpec>{Row(id, 3)});
    limits->InCreaseViewCount(id);
    clock += hours(23);
    limits->InCreaseViewCount(id);  // restarts the window
    clock += hours(1);
    EXPECT_FALSE(limits->IsLimited(id));
    EXPECT_EQ(limits->GetViewCount(id), 2) << "24 h after the first view but only 1 h after the last";
    limits->InCreaseViewCount(id);
    EXPECT_TRUE(limits->IsLimited(id));
    limits->InCreaseViewCount(id);
    EXPECT_EQ(limits->GetViewCount(id), 3) << "a used-up placement counts no more";
    // Time runs from the third view, made at hour 24: at 47:59 the placement is still limited and
    // at 48:00 it is open, so exactly 24 hours is enough. No view comes in between; asking for the
    // state is what resets the count and stores the new time.
    clock += hours(23) + std::chrono::minutes(59);
    EXPECT_TRUE(limits->IsLimited(id));
    clock += std::chrono::minutes(1);
    EXPECT_FALSE(limits->IsLimited(id));
    EXPECT_EQ(limits->GetViewCount(id), 0);
    EXPECT_EQ(
        UserADLimitInfo::ParseLocalTime(engine::Preferences::Shared().GetString("COIN_50_PERCENT_time", "")),
        clock)
        << "the reset restarts the window";
}

TEST_F(AdLimits, CountsOfAnEarlierRunContinueAndNeverGoBelowZero) {
    engine::Preferences::Shared().SetInt("LEVEL_FAIL_MOVE_3_count", 2);
    // A stored -5 is taken as 0 before the view is added, giving 1 and not -4; the other placement
    // goes on from 2 to 3.
    engine::Preferences::Shared().SetInt("LIFE_ZERO_count", -5);
    limits->Init(std::vector<ADSpec>{Row(SPEC_AD_ID::LEVEL_FAIL_MOVE_3, 5), Row(SPEC_AD_ID::LIFE_ZERO, 5)});
    limits->InCreaseViewCount(SPEC_AD_ID::LEVEL_FAIL_MOVE_3);
    limits->InCreaseViewCount(SPEC_AD_ID::LIFE_ZERO);
    EXPECT_EQ(engine::Preferences::Shared().GetInt("LEVEL_FAIL_MOVE_3_count", 0), 3);
    EXPECT_EQ(engine::Preferences::Shared().GetInt("LIFE_ZERO_count", 0), 1);
    // Stored counts and times are found again by these texts, so changing one would lose the
    // values kept on players' devices.
    EXPECT_EQ(UserADLimitInfo::GetViewCountKey(SPEC_AD_ID::LIFE_ZERO), "LIFE_ZERO_count");
    EXPECT_EQ(UserADLimitInfo::GetTimeKey(SPEC_AD_ID::OFFER_WALL_CLOSE_SHOP), "OFFER_WALL_CLOSE_SHOP_time");
}

TEST_F(AdLimits, InitKeepsTheLaterRowOfAPlacement) {
    ADSpec first = Row(SPEC_AD_ID::LOBBY_REWARD);
    first.reward_num = 10;
    ADSpec second = first;
    second.reward_num = 25;
    GameInfoContainer gameInfo;
    gameInfo.adList = {first, second};
    limits->Init(gameInfo);
    ASSERT_NE(limits->GetADSpec(SPEC_AD_ID::LOBBY_REWARD), nullptr);
    EXPECT_EQ(limits->GetADSpec(SPEC_AD_ID::LOBBY_REWARD)->reward_num, 25);
    EXPECT_EQ(limits->GetADSpec(SPEC_AD_ID::LIFE_ZERO), nullptr);
    EXPECT_GE(LogCount("save ad id : LOBBY_REWARD"), 1u);
}

TEST_F(AdLimits, StoredTimesReadBackAsTheSameMoment) {
    // 4000 hours is about 167 days, so in a zone with daylight saving the second time can have
    // another offset than the first. The text holds whole seconds, hence the floor.
    for (DateTime t : {clock, clock + hours(4000), DateTime(std::chrono::seconds(0))}) {
        std::string text = UserADLimitInfo::FormatLocalTime(t);
        EXPECT_EQ(UserADLimitInfo::ParseLocalTime(text), std::chrono::floor<std::chrono::seconds>(t)) << text;
    }
    EXPECT_EQ(UserADLimitInfo::ParseLocalTime("2026-12-27 18:05:09 +0100"),
              UserADLimitInfo::ParseLocalTime("2026-12-27 17:05:09 +0000"));
    for (const char* bad :
         {"", "yesterday", "2026-13-01 00:00:00 +0000", "2026-12-27 18:05:09", "2026-12-27 18:05:09 +0100x"})
        EXPECT_FALSE(UserADLimitInfo::ParseLocalTime(bad).has_value()) << bad;
    engine::Preferences::Shared().SetString("START_3_MOVE_time", "garbage");
    // 9 is over the limit of 3, so the placement is open only because the window is restarted and
    // the old count dropped.
    engine::Preferences::Shared().SetInt("START_3_MOVE_count", 9);
    limits->Init(std::vector<ADSpec>{Row(SPEC_AD_ID::START_3_MOVE, 3)});
    EXPECT_FALSE(limits->IsLimited(SPEC_AD_ID::START_3_MOVE)) << "an unreadable time starts the window again";
}

}  // namespace
}  // namespace services_test
