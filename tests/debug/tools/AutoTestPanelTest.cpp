// The auto-test panel keeps only whole numbers in range as its settings, refuses a range that
// ends before it starts, and the auto-test lobby offers the starter pack by its four conditions.
#include <gtest/gtest.h>

#include <string>

#include "data/records/UserStatisticInfo.h"
#include "debug/tools/AutoTestPanel.h"
#include "debug/tools/AutoTestRun.h"
#include "debug/tools/LobbySceneAutoTest.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "framework/services/Singleton.h"
#include "level/flow/NestwellGlobalDataStorage.h"

namespace {

// Types text into a panel that lives in a world of its own, then reads the outcome from the shared
// settings store, the run that was started and the engine's time scale. The store and the panel
// are fetched once the world is current, and the fixture keeps plain pointers to them. The starter
// pack test needs no world: it fills a statistics record by hand and passes in the day, so the
// calendar cannot change its result.
class AutoTestPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // TearDown announces an application quit, so flags left by an earlier test are cleared
        // before the store is asked for.
        SingletonQuitFlags::ClearAll();
        world.MakeCurrent();
        store = NestwellGlobalDataStorage::Instance();
        panel = engine::GameObject::Create("Panel")->AddComponent<AutoTestPanel>();
    }
    void TearDown() override {
        // The time scale is static and a started run raises it, here to 4, which would otherwise
        // carry over into later tests.
        engine::Time::set_timeScale(1);
        world.NotifyApplicationQuit();
    }

    engine::World world;
    NestwellGlobalDataStorage* store = nullptr;
    AutoTestPanel* panel = nullptr;
};

TEST_F(AutoTestPanelTest, KeepsOnlyWholeNumbersInRange) {
    const struct {
        const char* text;
        bool accepted;
    } starts[] = {{"12", true},   {"1", true}, {"0", false},  {"-3", false},         {"1.5", false},
                  {"12a", false}, {"", false}, {" 7", false}, {"99999999999", false}};
    for (const auto& c : starts) {
        // Starting from 5 each time shows a refusal as an untouched value: "12" stores 12, while
        // "12a" must leave 5 and not the 12 it begins with.
        store->AutoPlayStartLevel = 5;
        EXPECT_EQ(panel->OnInputStartLevel(c.text), c.accepted) << '"' << c.text << '"';
        // std::stoi runs only for accepted texts; it would throw on "" and on "99999999999".
        EXPECT_EQ(store->AutoPlayStartLevel, c.accepted ? std::stoi(c.text) : 5) << '"' << c.text << '"';
    }
    // A speed of 0 would stop the game; the seed may be 0 (none).
    EXPECT_FALSE(panel->OnInputTimeScale("0"));
    EXPECT_TRUE(panel->OnInputTimeScale("3"));
    EXPECT_EQ(store->AutoPlayTimeScale, 3);
    EXPECT_TRUE(panel->OnInputSeed("0"));
    EXPECT_FALSE(panel->OnInputRepeatCount("0"));
}

TEST_F(AutoTestPanelTest, StartsARunOfTheSettingsAtTheirSpeedAndRefusesABackwardRange) {
    // Each end is accepted on its own, even 4 with 2; the two are compared only when the run
    // starts.
    ASSERT_TRUE(panel->OnInputStartLevel("4"));
    ASSERT_TRUE(panel->OnInputEndLevel("2"));
    EXPECT_EQ(panel->StartAutoPlay(), nullptr);
    EXPECT_EQ(AutoTestRun::Current(), nullptr);

    ASSERT_TRUE(panel->OnInputEndLevel("6"));
    ASSERT_TRUE(panel->OnInputRepeatCount("2"));
    ASSERT_TRUE(panel->OnInputTimeScale("4"));
    ASSERT_TRUE(panel->OnInputSeed("9"));
    AutoTestRun* run = panel->StartAutoPlay();
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->range().from, 4);
    EXPECT_EQ(run->range().to, 6);
    EXPECT_EQ(run->range().repeat, 2);
    EXPECT_EQ(run->range().seed, 9u);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 4.f);
    // A second start takes the place of the first run.
    EXPECT_EQ(panel->StartAutoPlay(), run);
}

TEST(LobbySceneAutoTest, OffersTheStarterPackByItsFourConditions) {
    constexpr int32_t today = 20261228;
    constexpr int32_t yesterday = 20261227;
    // Each refused row changes one field of this first row, so a failure points to a single
    // condition.
    const struct {
        const char* name;
        int32_t level, closedDay, bought, tries, boughtMove;
        bool offered;
    } cases[] = {
        {"level 24, nothing bought, closed yesterday, one try", 24, yesterday, 0, 1, 0, true},
        {"level 20 without bought moves", 20, yesterday, 0, 1, 0, false},
        {"level 20 with bought moves", 20, yesterday, 0, 1, 1, true},
        {"closed today", 24, today, 0, 1, 0, false},
        {"already bought", 24, yesterday, 1, 1, 0, false},
        {"two tries this session", 24, yesterday, 0, 2, 0, false},
        {"the same day of another month", 24, 20261128, 0, 0, 0, true},
    };
    for (const auto& c : cases) {
        UserStatisticInfo stats;
        stats.starter_back_last_close_day = c.closedDay;
        stats.boughtStartPack = c.bought;
        stats.level_try_all_count_this_session = c.tries;
        stats.boughtMove = c.boughtMove;
        EXPECT_EQ(LobbySceneAutoTest::CanPopUpStartPackPopUp(stats, c.level, today), c.offered) << c.name;
    }
}

}  // namespace
