// Single-instance services: found in the scene or made and kept, cleared on destroy, none after
// the quit notice; and the scene markers.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "framework/services/DestroyNotVersion.h"
#include "framework/services/DestroyOnAmazon.h"
#include "framework/services/DestroyOnReal.h"
#include "framework/services/DoNotDestroyObjects.h"
#include "framework/services/DontDestroy.h"
#include "framework/services/Singleton.h"

using namespace engine;

namespace Sample {
// Sits in a named namespace so that the name of a made object can be checked: the type shows up
// with a dot, as Sample.Service.
struct Service : Singleton<Service> {};
}  // namespace Sample
// A type of its own for the quit tests, so that the quit state they set does not touch Service.
struct Quitter : Singleton<Quitter> {};

namespace {

class SingletonTest : public ::testing::Test {
protected:
    // Two scenes that differ only in whether they bring a Service along. Loading one after the
    // other takes the instance away.
    void SetUp() override {
        World::RegisterScene("singleton-with",
                             [](World&) { GameObject::Create("holder")->AddComponent<Sample::Service>(); });
        World::RegisterScene("singleton-without", [](World&) { GameObject::Create("other"); });
    }
    World world;
};

// The instance found in the scene is not persistent and is gone after the next load, so one is
// made and kept. When a scene with its own Service is loaded afterwards, the kept one still wins
// because it is already stored.
TEST_F(SingletonTest, SceneInstanceDiesWithItsSceneThenANewPersistentOneIsMade) {
    world.LoadScene("singleton-with");
    Sample::Service* found = Sample::Service::Instance();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->gameObject()->name(), "holder");
    EXPECT_FALSE(world.IsPersistent(found->gameObject()));
    EXPECT_EQ(Sample::Service::Instance(), found);

    world.LoadScene("singleton-without");
    Sample::Service* made = Sample::Service::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject()->name(), "Sample.Service");
    EXPECT_TRUE(world.IsPersistent(made->gameObject()));
    world.LoadScene("singleton-with");
    EXPECT_EQ(Sample::Service::Instance(), made);
}

// The stored instance is first, yet destroying second clears it too. The next access then searches
// the scene and finds first again.
TEST_F(SingletonTest, DestroyingAnyInstanceClearsTheStoredOneAndTheNextAccessFindsTheOther) {
    auto* first = GameObject::Create("first")->AddComponent<Sample::Service>();
    auto* second = GameObject::Create("second")->AddComponent<Sample::Service>();
    EXPECT_EQ(Sample::Service::Instance(), first);
    DestroyImmediate(second->gameObject());
    EXPECT_FALSE(Sample::Service::HasInstance());
    EXPECT_EQ(Sample::Service::Instance(), first);
}

TEST_F(SingletonTest, AfterTheQuitNoticeEveryAccessGivesNone) {
    // Asks once before the notice, so that an instance exists when the world announces the quit.
    ASSERT_NE(Quitter::Instance(), nullptr);
    world.NotifyApplicationQuit();
    EXPECT_EQ(Quitter::Instance(), nullptr);
    EXPECT_EQ(Quitter::Instance(), nullptr);
    EXPECT_EQ(world.FindObjectsOfType<Quitter>().size(), 1u);  // no second one was made
    // The quit state belongs to the type and outlives this world, so it would make Instance() give
    // null in later tests.
    Quitter::ClearQuittingForNewRun();
}

// Clears the quit state of all types in one call, without naming Quitter. A second call with
// nothing set changes nothing.
TEST_F(SingletonTest, ANewRunInTheSameProcessClearsEveryTypesQuitAtOnce) {
    ASSERT_NE(Quitter::Instance(), nullptr);
    world.NotifyApplicationQuit();
    ASSERT_EQ(Quitter::Instance(), nullptr);
    SingletonQuitFlags::ClearAll();
    EXPECT_NE(Quitter::Instance(), nullptr);
    SingletonQuitFlags::ClearAll();  // nothing left to clear
    EXPECT_NE(Quitter::Instance(), nullptr);
}

TEST_F(SingletonTest, MarkersKeepDestroyOrLeaveTheirObjects) {
    // A weak reference, because this object is destroyed during the step and a plain pointer would
    // be left dangling.
    WeakRef<GameObject> real(GameObject::Create("real"));
    real->AddComponent<DestroyOnReal>();
    auto* amazon = GameObject::Create("amazon");
    amazon->AddComponent<DestroyOnAmazon>();
    GameObject::Create("version")->AddComponent<DestroyNotVersion>();
    auto* keepAtOnce = GameObject::Create("keep-at-once");
    keepAtOnce->AddComponent<DoNotDestroyObjects>();
    // This marker acts as soon as it is added, while DontDestroy below waits for the first frame.
    EXPECT_TRUE(world.IsPersistent(keepAtOnce));
    auto* keepOnStart = GameObject::Create("keep-on-start");
    keepOnStart->AddComponent<DontDestroy>();
    EXPECT_FALSE(world.IsPersistent(keepOnStart));
    // One frame settles the rest: real is destroyed, keep-on-start becomes persistent, and the
    // objects with the other two markers stay.
    world.StepFrame(0.016);
    EXPECT_FALSE(real);
    EXPECT_TRUE(world.IsPersistent(keepOnStart));
    EXPECT_NE(world.Find("amazon"), nullptr);
    EXPECT_NE(world.Find("version"), nullptr);
}

}  // namespace
