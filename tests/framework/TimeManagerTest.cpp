// Keyed countdowns on the frame clock: float arithmetic of the remaining time, running out,
// restarting, pausing, adding to a running counter, listeners that end with their objects, and
// the time texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "framework/services/ExpireDateNotifyer.h"
#include "framework/services/TimeManager.h"

using namespace engine;
using namespace VexaFramework;

namespace {

// Writes down each value it hears. It holds its connections itself, since a returned connection
// that nobody keeps would end at once.
struct Watcher : Component {
    std::vector<float> seen;
    std::vector<Connection> heard;
    void OnTick(float remaining) { seen.push_back(remaining); }
    void Listen(const std::string& key) {
        // Passing this as the owner ties the listener to the object's current life, so the
        // captured pointer is not used after that life ends.
        heard.push_back(TimeManager::AddTickListener(key, this, [this](float v) { OnTick(v); }));
    }
};

class TimeManagerTest : public ::testing::Test {
protected:
    // The counters are static and would otherwise carry over into the next test.
    void TearDown() override { TimeManager::RemoveAll(); }
    void Frames(int n, double seconds) {
        for (int i = 0; i < n; ++i) world.StepFrame(seconds);
    }
    // Game time in frames of a quarter second (a frame is capped at a third of a second).
    void Seconds(double s) { Frames(static_cast<int>(s * 4 + 0.5), 0.25); }
    Watcher* MakeWatcher() { return GameObject::Create("watcher")->AddComponent<Watcher>(); }
    World world;
};

// Three steps of 0.1 from 0.3 look as if they end at 0, but in float a tiny positive rest remains.
// The third value is still above 0, so a lock that waits for 0 or less ends on the fourth tick.
TEST_F(TimeManagerTest, LockOfPoint3SecondsInTenthsEndsOnTheFourthTick) {
    // The board's cell lock: its listener ends the lock at the first value of 0 or less.
    Watcher* w = MakeWatcher();
    TimeManager::Add("3_4", 0.3f, 0.1f);
    w->Listen("3_4");
    int endedOnTick = 0;
    for (int tick = 1; tick <= 6 && endedOnTick == 0; ++tick) {
        world.StepFrame(0.1);
        // One frame of 0.1 s must bring exactly one tick, or the tick number below would mean
        // nothing.
        ASSERT_EQ(w->seen.size(), static_cast<size_t>(tick));
        if (w->seen.back() <= 0)
            endedOnTick = tick;
    }
    EXPECT_EQ(endedOnTick, 4);
    // Repeats the subtraction step by step, because 0.3f minus three times 0.1f in one go may
    // round differently.
    float expected = 0.3f;
    for (float v : w->seen) {
        expected -= 0.1f;
        EXPECT_EQ(v, expected);  // exactly the float arithmetic, not a rounded decimal
    }
    EXPECT_GT(w->seen[2], 0.f);
}

// A value of 0 does not stop the counter; the first one below 0 does. From 3 the listener hears 2,
// 1, 0 and -1, then the counter drops its listeners but stays under its key, and its remaining
// time reads 0 instead of -1.
TEST_F(TimeManagerTest, CounterCallsDownToBelowZeroThenStopsSilentlyAndRestartsWithNewListenersOnly) {
    Watcher* before = MakeWatcher();
    TimeManager::Add("stater_pack_timer", 3.f, 1.f);
    before->Listen("stater_pack_timer");
    // Two seconds more than the four ticks need, to show that nothing follows.
    Seconds(6);
    EXPECT_EQ(before->seen, (std::vector<float>{2, 1, 0, -1}));
    EXPECT_TRUE(TimeManager::Contain("stater_pack_timer"));
    EXPECT_EQ(TimeManager::getRemainTime("stater_pack_timer"), 0.f);
    TimeCounter* counter = TimeManager::getTimeCounter("stater_pack_timer");
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->listenerCount(), 0u);
    EXPECT_FALSE(counter->IsTicking());

    Watcher* after = MakeWatcher();
    // Starts the stopped counter again from 2. The first watcher is not brought back, so its list
    // stays at four values.
    TimeManager::RefreshTime("stater_pack_timer", 2.f);
    after->Listen("stater_pack_timer");
    Seconds(2);
    EXPECT_EQ(after->seen, (std::vector<float>{1, 0}));
    EXPECT_EQ(before->seen.size(), 4u);
    TimeManager::Remove("stater_pack_timer");
    EXPECT_FALSE(TimeManager::Contain("stater_pack_timer"));
    // Removing a key that is no longer there does nothing.
    TimeManager::Remove("stater_pack_timer");
}

// After one second 10 has become 9. The second Add brings it to 14 and the next tick to 13. Its
// interval of 0.25 is ignored: with it, four ticks would have come in that second.
TEST_F(TimeManagerTest, AddOnAnExistingKeyAddsTimeAndKeepsIntervalAndListeners) {
    Watcher* w = MakeWatcher();
    TimeManager::Add("ROCKET", 10.f, 1.f);
    w->Listen("ROCKET");
    Seconds(1);
    TimeManager::Add("ROCKET", 5.f, 0.25f);
    Seconds(1);
    EXPECT_EQ(w->seen, (std::vector<float>{9, 13}));
    EXPECT_EQ(TimeManager::getTimeCounter("ROCKET")->interval(), 1.f);
    TimeManager::AddTime("ROCKET", 1.f);
    EXPECT_EQ(TimeManager::getRemainTime("ROCKET"), 14.f);
}

// Ticks are due at whole seconds from the start. The counter is paused at 1 s with 3 left and
// started again at 3.5 s. At 3.75 s nothing has come, and at 4 s the next tick gives 2: the time
// spent paused is not taken off.
TEST_F(TimeManagerTest, PauseKeepsTheValueAndStartResumesAtTheNextTickOfTheSamePhase) {
    Watcher* w = MakeWatcher();
    TimeManager::Add("Hint", 4.f, 1.f);
    w->Listen("Hint");
    Seconds(1);
    TimeManager::Pause("Hint");
    Seconds(2);
    EXPECT_EQ(TimeManager::getRemainTime("Hint"), 3.f);
    Seconds(0.5);
    TimeManager::Start("Hint");
    Seconds(0.25);
    EXPECT_EQ(w->seen.size(), 1u);  // the phase did not move: the next tick is at 4 s
    Seconds(0.25);
    EXPECT_EQ(w->seen, (std::vector<float>{3, 2}));
}

// Starting from 0.25 in steps of 0.1 the values are about 0.15, 0.05 and -0.05. On the third the
// listener disconnects itself and removes the counter that is calling it.
TEST_F(TimeManagerTest, ListenerThatRemovesItsKeyAtTheEndIsSafeAndMissingKeysAreIgnored) {
    Watcher* w = MakeWatcher();
    TimeManager::Add("7", 0.25f, 0.1f);
    // Declared before it is assigned, because the listener captures it by reference.
    Connection end;
    end = TimeManager::AddTickListener("7", w, [w, &end](float v) {
        w->OnTick(v);
        if (v <= 0) {
            end.Disconnect();
            TimeManager::Remove("7");
        }
    });
    // Two frames more than needed, to show that no fourth call comes.
    Frames(5, 0.1);
    ASSERT_EQ(w->seen.size(), 3u);
    EXPECT_FLOAT_EQ(w->seen[2], -0.05f);
    EXPECT_FALSE(TimeManager::Contain("7"));
    TimeManager::Pause("none");
    // A missing key gives an empty connection, a time of 0 or a null counter, depending on the
    // call.
    EXPECT_FALSE(TimeManager::AddTickListener("none", w, [](float) {}).IsConnected());
    EXPECT_EQ(TimeManager::getRemainTime("none"), 0.f);
    EXPECT_EQ(TimeManager::getTimeCounter("none"), nullptr);
}

TEST_F(TimeManagerTest, ListenerOfADestroyedOrRecycledObjectIsNotCalled) {
    Watcher* gone = MakeWatcher();
    Watcher* pooled = MakeWatcher();
    TimeManager::Add("12", 5.f, 1.f);
    gone->Listen("12");
    pooled->Listen("12");
    // This frees the watcher, so gone must not be read from here on. Only the recycled one still
    // exists and can be checked.
    DestroyImmediate(gone->gameObject());
    pooled->gameObject()->BumpGenerationRecursive();
    Seconds(1);
    EXPECT_TRUE(pooled->seen.empty());
    EXPECT_EQ(TimeManager::getTimeCounter("12")->listenerCount(), 0u);
}

// The hours of the first form are not capped, so 360000 s reads 100:00:00. The second form shows
// days only above 86400 s: exactly one day stays 24:00:00 and one second more becomes 1D00:00:01.
TEST_F(TimeManagerTest, TimeTexts) {
    EXPECT_EQ(TimeManager::MakeTwoDigit(7), "07");
    EXPECT_EQ(TimeManager::MakeTwoDigit(10), "10");
    EXPECT_EQ(TimeManager::MakeTwoDigit(0), "00");
    struct Case {
        int32_t sec;
        const char* hms;
        const char* dhms;
    } cases[] = {{0, "00:00:00", "00:00:00"},       {3661, "01:01:01", "01:01:01"},
                 {86400, "24:00:00", "24:00:00"},   {86401, "24:00:01", "1D00:00:01"},
                 {90061, "25:01:01", "1D01:01:01"}, {360000, "100:00:00", "4D04:00:00"}};
    for (const Case& c : cases) {
        // The given string is extended and not replaced: the prefix in a has to come back in front
        // of the time.
        std::string a = "t=", b;
        EXPECT_EQ(TimeManager::parseHourMinSec(c.sec, a), std::string("t=") + c.hms);
        EXPECT_EQ(TimeManager::parseDayHourMinSec(c.sec, b), c.dhms);
    }
}

// Only the day counts. The clock stands at 23:00, so the same day has expired while the following
// day, one hour away, has not. Dashes, slashes, dots, no separators and an added time are all
// read; text that is no date, or a day that does not exist, never counts as expired.
TEST_F(TimeManagerTest, ExpiryDateEqualToTodayCountsAsExpired) {
    ExpireDateNotifyer notifier;
    DateTime now = DateTime(std::chrono::sys_days(std::chrono::year(2026) / 3 / 15)) + std::chrono::hours(23);
    struct Case {
        const char* date;
        bool expired;
    } cases[] = {{"2026-03-15", true}, {"2026/03/16", false},          {"2026.3.14", true},
                 {"20260315", true},   {"2026-03-16T00:00:00", false}, {"not a date", false},
                 {"2026-02-30", false}};
    for (const Case& c : cases) {
        notifier.expireDate = c.date;
        EXPECT_EQ(notifier.CheckDay(now), c.expired) << c.date;
    }
}

}  // namespace
