// The live features' holder: each gate's level boundary, the season that stays on for its
// reward, and updates that do nothing while nothing is held.
#include <gtest/gtest.h>

#include "economy/live/ContentsData.h"
#include "framework/services/TimeManager.h"
#include "tests/economy/EconomyWorld.h"

namespace {

using VexaFramework::Network::LeagueGameEndData;
using VexaFramework::Network::LeagueInfoData;
using VexaFramework::Network::NetPartyTimeDataOnLogin;
using VexaFramework::Network::SeasonPassGameEndData;
using VexaFramework::Network::SeasonPassInfoData;

// Drives the live-feature holder through its singleton and reads the gates back, with the player's
// level written straight into the shared user data. A feature counts as on when several things
// agree: a held record, time left and a high enough level. The tests therefore set the record
// first, then vary one condition at a time. Party time differs from the league and season in that
// its clock is a named TimeManager countdown, not the record's own remaining time.
class ContentsDataTest : public economy_test::EconomyWorld {
protected:
    ContentsData& live() { return *ContentsData::Instance(); }
    void AtLevel(int32_t level) { DataManager::MyInfo().current_game_level = level; }
};

TEST_F(ContentsDataTest, PartyTimeOpensStrictlyAboveLevelThirtyWhileItsClockRuns) {
    EXPECT_FALSE(live().IsPartyTimeAvailable());
    EXPECT_EQ(live().GetPartyTimeStep(), 0);
    // The record alone does not open party time; the countdown added next is needed too. The step
    // reads 2 from this record while the gate is open and 0 while it is shut.
    live().PartyTimeDataOnLogin = NetPartyTimeDataOnLogin{.oneClearStep = 2, .oneClearReainTime = 600};
    VexaFramework::TimeManager::Add("PartyTimeRemainTime", 600.f, 1.f);
    struct Case {
        int32_t level;
        bool on;
    };
    for (const Case c : {Case{30, false}, Case{31, true}}) {
        AtLevel(c.level);
        EXPECT_EQ(live().IsPartyTimeAvailable(), c.on) << "level " << c.level;
        EXPECT_EQ(live().GetPartyTimeStep(), c.on ? 2 : 0) << "level " << c.level;
    }
    // The level is still 31 and the record is still held here, so only the missing countdown can
    // close the gate.
    VexaFramework::TimeManager::Remove("PartyTimeRemainTime");
    EXPECT_FALSE(live().IsPartyTimeAvailable()) << "a record whose countdown is gone";
}

TEST_F(ContentsDataTest, LeagueAndSeasonGatesAreInclusiveOfTheirStartLevels) {
    // Both records are set once, before the level changes, so the gates have to read the level
    // when asked. At 29 the league is on and the season off; at 30 both are on.
    live().InitLeagueInfo(LeagueInfoData{.remain_time = 3600});
    live().InitSeasonPassInfo(SeasonPassInfoData{.remain_time = 3600});
    struct Case {
        int32_t level;
        bool league;
        bool season;
    };
    for (const Case c :
         {Case{25, false, false}, Case{26, true, false}, Case{29, true, false}, Case{30, true, true}}) {
        AtLevel(c.level);
        EXPECT_EQ(live().IsLeagueOnGoing(), c.league) << "level " << c.level;
        EXPECT_EQ(live().IsSeasonPassOnGoing(), c.season) << "level " << c.level;
    }
}

TEST_F(ContentsDataTest, AnEndedSeasonStaysOnOnlyWhileItsRewardCanBeClaimed) {
    // Level 40 is past both start levels, so only the remaining time and the reward flag decide
    // the results below.
    AtLevel(40);
    live().InitSeasonPassInfo(SeasonPassInfoData{.reward_available = true, .remain_time = 0});
    EXPECT_TRUE(live().IsSeasonPassOnGoing());
    live().InitSeasonPassInfo(SeasonPassInfoData{.reward_available = false, .remain_time = 0});
    EXPECT_FALSE(live().IsSeasonPassOnGoing());
    live().InitLeagueInfo(LeagueInfoData{.reward_available = true, .remain_time = 0});
    EXPECT_FALSE(live().IsLeagueOnGoing()) << "an ended league is off, whatever its reward";
}

TEST_F(ContentsDataTest, LevelEndUpdatesWithNothingHeldChangeNothingAndANewRecordReplacesTheOld) {
    // These updates must run before any Init call in this test, since they check that an update
    // does not create a record.
    live().UpdateLeagueInfo(LeagueGameEndData{.remain_time = 100, .joined = true});
    live().UpdateSeasonPassInfo(SeasonPassGameEndData{.remain_time = 100});
    EXPECT_EQ(live().LeagueInfo(), nullptr);
    EXPECT_EQ(live().SeasonPassInfo(), nullptr);
    EXPECT_EQ(&live().PiggyBankInfo(), &live().PiggyBankInfo());

    const LeagueInfo* first = &live().InitLeagueInfo(LeagueInfoData{.league_point = 5, .remain_time = 100});
    const LeagueInfo* second = &live().InitLeagueInfo(LeagueInfoData{.league_point = 9, .remain_time = 100});
    // Only the addresses are compared; the first record is not read after the second Init has
    // replaced it.
    EXPECT_NE(first, second);
    EXPECT_EQ(live().LeagueInfo()->Data().league_point, 9);
}

}  // namespace
