/*
 * Checks how lives refill with time, how they are spent and added, and how unlimited periods run.
 * The first tests drive LifeRecord directly on a LifeInfo, which it updates in place from the time
 * since the last stamp; the later ones go through the fixture's life system, where a ticker counts
 * seconds and falls back on the same catch-up. Tests move the clock by changing now, and the
 * result shows only after an update or a tick.
 */
#include <limits>
#include <mutex>

#include "EconomyWorld.h"
#include "economy/LifeRecord.h"

using economy_test::EconomyWorld;
using economy_test::kAfter2038;

namespace {

// One row of the catch-up table: the state at the last stamp, the time since then, and the state
// expected after one update. The name becomes part of the test's name, so it must be unique and
// made of letters and digits.
struct CatchUpCase {
    const char* name;
    int32_t lives;
    int32_t remainTime;
    int64_t elapsed;  // seconds since the last stamp (negative: the clock was set back)
    int32_t expectLives;
    int32_t expectRemain;
};

class LifeCatchUp : public ::testing::TestWithParam<CatchUpCase> {};

TEST_P(LifeCatchUp, TurnsElapsedTimeIntoLivesAndTheRefillClock) {
    const CatchUpCase& c = GetParam();
    engine::World world;  // the lives cap (5 unless the season pass raises it) belongs to the world
    world.MakeCurrent();
    std::recursive_mutex lock;
    int64_t now = 1700000000;
    LifeInfo info{c.lives, c.remainTime, -1, now - c.elapsed};
    int notices = 0;
    info.onUpdateLifeCount = [&notices] { ++notices; };
    LifeRecord record(info, lock, [&now] { return now; });
    record.UpdateLifeInfo();
    EXPECT_EQ(info.life_count, c.expectLives);
    EXPECT_EQ(info.remainTime, c.expectRemain);
    EXPECT_EQ(info.lastUpdatedDate, now);
    // One notice per update, even in the row where nothing has changed.
    EXPECT_EQ(notices, 1);
}

// PastOneLife: the first 100 of 1850 s finish a life, and the other 1750 s leave 1800 - 1750 = 50.
// ReachesTheCap: lives come after 100, 1900 and 3700 s, and at 5 the clock goes back to 1800.
// ClockSetBack: 200 s backwards lengthen the wait from 100 to 300 and take no life.
INSTANTIATE_TEST_SUITE_P(Lives, LifeCatchUp,
                         ::testing::Values(CatchUpCase{"PastOneLife", 2, 100, 1850, 3, 50},
                                           CatchUpCase{"JustShortOfTwo", 2, 100, 1750, 3, 150},
                                           CatchUpCase{"TwoLivesAndAHalf", 2, 100, 3650, 4, 50},
                                           CatchUpCase{"ReachesTheCap", 2, 100, 4000, 5, 1800},
                                           CatchUpCase{"ClockSetBack", 3, 100, -200, 3, 300},
                                           CatchUpCase{"StoredAboveTheCap", 8, 1800, 0, 5, 1800},
                                           CatchUpCase{"NothingElapsed", 1, 700, 0, 1, 700}),
                         [](const auto& info) { return info.param.name; });

// The elapsed time is longer than a signed 32-bit count of seconds can hold, so a narrowed
// difference would turn negative and grant nothing. The zero end date lies in the past and is
// rewritten as -1, no unlimited period.
TEST_F(EconomyWorld, AFreshRecordAfter2038FillsTheLivesWithoutWrapping) {
    now = kAfter2038;
    LifeInfo fresh;  // every field 0: last stamp in 1970
    std::recursive_mutex lock;
    LifeRecord(fresh, lock, [this] { return now; }).UpdateLifeInfo();
    EXPECT_EQ(fresh.life_count, 5);
    EXPECT_EQ(fresh.remainTime, 1800);
    EXPECT_EQ(fresh.lastUpdatedDate, now);
    EXPECT_EQ(fresh.unlimitedLifeEndDate, -1);
}

// Time spent at the cap earns no credit. The 20000 s would cover eleven refills, yet the spent
// life needs a whole 1800 s to return.
TEST_F(EconomyWorld, SpendingAtFullStartsAFreshRefillWhateverTheWaitAtFull) {
    StartLives(5, 1800);
    now += 20000;  // long at full
    ASSERT_TRUE(lives->UseLife());
    EXPECT_EQ(lives->CurrentLifeCount(), 4);
    EXPECT_EQ(lives->Record().GetSecondsSInceLastSaved(), 1800);
    now += 1800;
    lives->UpdateLifeInfo();
    EXPECT_EQ(lives->CurrentLifeCount(), 5);
}

TEST_F(EconomyWorld, SpendingNeverGoesBelowZeroAndUnlimitedLifeSpendsNothing) {
    StartLives(0, 900);
    EXPECT_FALSE(lives->IsAbleToStartGame());
    EXPECT_FALSE(lives->UseLife());
    EXPECT_EQ(lives->CurrentLifeCount(), 0);

    // The end date is written straight into the record, so the system has to be told before it
    // counts the period. UseLife then succeeds with zero lives and leaves the count alone.
    record.unlimitedLifeEndDate = now + 600;
    lives->onUpdateLifeInfo();
    EXPECT_TRUE(lives->IsAbleToStartGame());
    EXPECT_TRUE(lives->UseLife());
    EXPECT_EQ(lives->CurrentLifeCount(), 0);

    // One second past the end of the period, but still short of the 900 s refill, so no new life
    // hides the loss of the right to play.
    now += 601;
    lives->UpdateLifeInfo();
    EXPECT_EQ(record.unlimitedLifeEndDate, -1);
    EXPECT_FALSE(lives->IsAbleToStartGame());
}

TEST_F(EconomyWorld, AddingLivesIsRefusedAtFullAndCutToTheCap) {
    StartLives(5, 1800);
    EXPECT_FALSE(lives->AddLife(1));
    EXPECT_EQ(lives->CurrentLifeCount(), 5);

    StartLives(4, 300);
    // 4 + 3 is cut to 5 and still counts as added. Reaching the cap also drops the 300 s wait and
    // resets it to 1800.
    EXPECT_TRUE(lives->AddLife(3));
    EXPECT_EQ(lives->CurrentLifeCount(), 5);
    EXPECT_EQ(record.remainTime, 1800);
}

// A running period grows from its end, 600 + 3600 = 4200. One that ended 50 s ago counts from now,
// giving 3600 and not 3550.
TEST_F(EconomyWorld, UnlimitedLifeExtendsARunningPeriodOrStartsFromNowAndFillsTheLives) {
    StartLives(1, 900, now + 600);
    lives->AddUnlimitedLife(3600);
    EXPECT_EQ(lives->unlimitedLifeTimeLeft, 4200);
    EXPECT_EQ(lives->CurrentLifeCount(), 5);

    StartLives(2, 900, now - 50);
    lives->AddUnlimitedLife(3600);
    EXPECT_EQ(lives->unlimitedLifeTimeLeft, 3600);
    EXPECT_EQ(lives->CurrentLifeCount(), 5);
}

TEST_F(EconomyWorld, UnlimitedTimeBeyondThe32BitRangeIsClampedNotWrapped) {
    const int64_t farEnd = now + (int64_t{1} << 32) + 100;  // its low 32 bits read 100
    StartLives(5, 1800, farEnd);
    EXPECT_EQ(lives->unlimitedLifeTimeLeft, farEnd - now - 1);  // the first tick has run
    EXPECT_EQ(lives->UnlimitedLifeTimeLeft(), std::numeric_limits<int32_t>::max());

    // Here both dates lie past 2038 but their distance is small, so it must come out exact and
    // unclamped.
    now = kAfter2038;
    record.unlimitedLifeEndDate = kAfter2038 + 7200;
    lives->onUpdateLifeInfo();
    EXPECT_EQ(lives->UnlimitedLifeTimeLeft(), 7200);
}

// Clock and ticker move together, because the catch-up measures real elapsed time. The tick that
// grants the life also counts one second of the new wait, hence 1799.
TEST_F(EconomyWorld, TheTickerGrantsTheLifeWhenItsCountdownReachesZero) {
    StartLives(3, 3);  // Init's first step has counted one second down
    EXPECT_EQ(lives->LifeRemainSec(), 2);
    for (int second = 1; second <= 2; ++second) {
        now += 1;
        lives->Tick();
    }
    EXPECT_EQ(lives->CurrentLifeCount(), 3);
    now += 1;
    lives->Tick();  // the countdown stood at 0: the catch-up grants the life
    EXPECT_EQ(lives->CurrentLifeCount(), 4);
    EXPECT_EQ(lives->LifeRemainSec(), 1800 - 1);
}

TEST_F(EconomyWorld, TheDataManagersCatchUpRunsTheseRules) {
    lives->InstallDataHooks(*DataManager::Instance());
    LifeInfo& stored = DataManager::UserInfo().lifeData;
    stored = LifeInfo{2, 100, -1, now - 1850};
    // Gaining focus triggers the catch-up through the installed hooks, with the numbers of the
    // PastOneLife row.
    DataManager::Instance()->OnApplicationFocus(true);
    EXPECT_EQ(stored.life_count, 3);
    EXPECT_EQ(stored.remainTime, 50);
}

}  // namespace
