// The run's services as code keeps them: a kept service that has gone is found again rather than
// read through a dead pointer, the kept one is the one every other caller reaches, and a game
// that has begun to quit has no level store or live features (while its objects still stand).
#include <gtest/gtest.h>

#include <functional>

#include "economy/LifeSystem.h"
#include "economy/live/ContentsData.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "framework/popups/UILoadingBlocker.h"
#include "framework/services/Singleton.h"
#include "level/flow/NestwellGlobalDataStorage.h"
#include "level/flow/RunServices.h"
#include "services/UserADLimitInfo.h"

namespace {

class RunServicesTest : public ::testing::Test {
protected:
    void SetUp() override { world.MakeCurrent(); }
    void TearDown() override { SingletonQuitFlags::ClearAll(); }

    engine::World world;
    RunServices run;
};

struct KeptCase {
    const char* what;
    std::function<engine::Component*(RunServices&)> kept;
    std::function<engine::Component*()> live;
};

const KeptCase KEPT_CASES[] = {
    {"lives", [](RunServices& r) { return &r.lives(); }, [] { return LifeSystem::Instance(); }},
    {"blocker", [](RunServices& r) { return &r.blocker(); }, [] { return UILoadingBlocker::Instance(); }},
    {"ad limits", [](RunServices& r) { return &r.adLimits(); }, [] { return UserADLimitInfo::Instance(); }},
    {"live features", [](RunServices& r) { return &r.contents(); }, [] { return ContentsData::Instance(); }},
    {"level store", [](RunServices& r) { return r.levelStore(); },
     [] { return NestwellGlobalDataStorage::Instance(); }},
};

TEST_F(RunServicesTest, AKeptServiceIsTheLiveOneAndIsFoundAgainOnceItHasGone) {
    for (const KeptCase& c : KEPT_CASES) {
        engine::Component* first = c.kept(run);
        ASSERT_NE(first, nullptr) << c.what;
        EXPECT_EQ(first, c.live()) << c.what << ": the kept one is the one everyone else reaches";
        engine::WeakRef<engine::Component> gone(first);
        engine::DestroyImmediate(first->gameObject());
        ASSERT_FALSE(gone) << c.what;
        engine::Component* again = c.kept(run);
        ASSERT_NE(again, nullptr) << c.what;
        EXPECT_EQ(again, c.live()) << c.what << ": a new service, not the destroyed one";
        EXPECT_TRUE(engine::WeakRef<engine::Component>(again)) << c.what;
    }
}

TEST_F(RunServicesTest, AnExistingFormNeverMakesTheService) {
    EXPECT_EQ(run.existingBlocker(), nullptr);
    EXPECT_EQ(run.existingLives(), nullptr);
    EXPECT_FALSE(UILoadingBlocker::HasInstance());
    EXPECT_FALSE(LifeSystem::HasInstance());
    UILoadingBlocker* made = &run.blocker();
    EXPECT_EQ(run.existingBlocker(), made);
}

TEST_F(RunServicesTest, AQuittingGameHasNoLevelStoreNorLiveFeaturesThoughTheyWereKept) {
    ASSERT_NE(run.levelStore(), nullptr);
    ASSERT_NE(run.liveContents(), nullptr);
    world.NotifyApplicationQuit();
    EXPECT_EQ(run.levelStore(), nullptr);
    EXPECT_EQ(run.existingLevelStore(), nullptr);
    EXPECT_EQ(run.liveContents(), nullptr);
    EXPECT_EQ(run.existingContents(), nullptr);
    // A new run in the same process reaches them again.
    SingletonQuitFlags::ClearAll();
    EXPECT_NE(run.levelStore(), nullptr);
    EXPECT_NE(run.liveContents(), nullptr);
}

}  // namespace
