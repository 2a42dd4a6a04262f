// The framework's object pool: pre-made idle copies that do not wake, reuse oldest first,
// recycling of unknown objects, a new life on recycle, and a fresh pool after a scene change.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "framework/events/Signal.h"
#include "framework/services/NwPoolManager.h"
#include "framework/services/ObjectPool.h"

using namespace engine;
using namespace VexaFramework::Pooling;

namespace {

// Counts the Awake calls of all Effect components, which shows whether copies made ahead of time
// stay asleep. It is global because the pool makes the components itself, and SetUp clears it.
int g_awakes = 0;

struct Effect : Component {
    VexaFramework::Signal<> COMPLETE{this, "complete"};
    void Awake() override { ++g_awakes; }
};

// Keeps its connection so that a test can ask, after the sender was recycled, whether the link
// still exists.
struct Hearer : Component {
    int heard = 0;
    VexaFramework::Connection complete;
    void OnComplete() { ++heard; }
};

class ObjectPoolTest : public ::testing::Test {
protected:
    // Registers the template before any pool asks for it by name. Loading a scene first gives the
    // pool a scene to belong to, and the second scene is there for the test that leaves the first.
    void SetUp() override {
        g_awakes = 0;
        World::RegisterTemplate("PoolTest_FX", [](GameObject& root) {
            root.AddComponent<Effect>();
            GameObject::Create("glow", &root);
        });
        World::RegisterScene("pool-a", [](World&) {});
        World::RegisterScene("pool-b", [](World&) {});
        world.LoadScene("pool-a");
    }
    World world;
};

// The second call asks for 10 but the template is already known, so 3 copies remain. None has
// woken yet. Spawning takes one out, leaving 2 idle, and that copy's Awake runs at this moment,
// under the given parent.
TEST_F(ObjectPoolTest, CreatePoolMakesSleepingCopiesOnceAndKeepsTheFirstSize) {
    ObjectPoolExtensions::CreatePool("PoolTest_FX", 3);
    ObjectPoolExtensions::CreatePool("PoolTest_FX", 10);
    ObjectPool* pool = ObjectPool::Instance();
    EXPECT_EQ(pool->IdleCount("PoolTest_FX"), 3u);
    EXPECT_EQ(g_awakes, 0);
    EXPECT_EQ(pool->gameObject()->name(), "ObjectPool");
    GameObject* parent = GameObject::Create("canvas");
    GameObject* fx = ObjectPoolExtensions::Spawn("PoolTest_FX", {1, 2, 0}, &parent->transform());
    ASSERT_NE(fx, nullptr);
    EXPECT_TRUE(fx->activeInHierarchy());
    EXPECT_EQ(fx->transform().parent(), &parent->transform());
    EXPECT_EQ(fx->transform().localPosition(), (Vector3{1, 2, 0}));
    EXPECT_EQ(g_awakes, 1);
    EXPECT_EQ(pool->IdleCount("PoolTest_FX"), 2u);
}

TEST_F(ObjectPoolTest, RecycledCopiesComeBackOldestFirstBeforeAnyNewOne) {
    // A size of 0 makes no copies but still registers the template. That is enough for copies made
    // later to be recorded as spawned and taken back on recycle.
    ObjectPoolExtensions::CreatePool("PoolTest_FX", 0);
    GameObject* a = ObjectPoolExtensions::Spawn("PoolTest_FX");
    GameObject* b = ObjectPoolExtensions::Spawn("PoolTest_FX");
    EXPECT_TRUE(ObjectPool::Instance()->IsSpawned(a));  // made new for a known template: recorded
    // The order of return decides the order of reuse: b goes back first and comes out first, then
    // a. With nothing idle left, the third request has to make a new object.
    ObjectPoolExtensions::Recycle(b);
    ObjectPoolExtensions::Recycle(a);
    EXPECT_FALSE(b->activeSelf());
    EXPECT_EQ(b->transform().parent(), ObjectPool::Instance()->transform());
    EXPECT_EQ(ObjectPoolExtensions::Spawn("PoolTest_FX"), b);
    EXPECT_EQ(ObjectPoolExtensions::Spawn<Effect>("PoolTest_FX", {}, nullptr), a->GetComponent<Effect>());
    GameObject* fresh = ObjectPoolExtensions::Spawn("PoolTest_FX");
    EXPECT_NE(fresh, a);
    EXPECT_NE(fresh, b);
}

// The object in memory stays the same, but recycling ends its life as seen from outside: weak
// references turn false and signal connections are dropped. Without that, a listener from the last
// use would hear the signals of the next one.
TEST_F(ObjectPoolTest, RecycleEndsTheCopysLifeForHandlesAndListeners) {
    ObjectPoolExtensions::CreatePool("PoolTest_FX", 1);
    GameObject* fx = ObjectPoolExtensions::Spawn("PoolTest_FX");
    auto* effect = fx->GetComponent<Effect>();
    auto* hearer = GameObject::Create("hearer")->AddComponent<Hearer>();
    hearer->complete = effect->COMPLETE.Connect(hearer, [hearer] { hearer->OnComplete(); });
    WeakRef<GameObject> handle(fx);
    ObjectPoolExtensions::Recycle(fx);
    EXPECT_FALSE(handle);
    EXPECT_EQ(ObjectPoolExtensions::Spawn("PoolTest_FX"), fx);
    effect->COMPLETE.Emit();
    EXPECT_EQ(hearer->heard, 0);
    EXPECT_FALSE(hearer->complete.IsConnected()) << "the listener of the old life is gone";
}

TEST_F(ObjectPoolTest, ObjectsFromNoPoolAreDestroyedAndIdleCopiesDestroyedMeanwhileAreSkipped) {
    // A template without a pool can still be spawned, but the copy is not recorded. Recycling it
    // therefore destroys it, just like an object that never came from a template, and a null
    // pointer is accepted.
    WeakRef<GameObject> loose(ObjectPoolExtensions::Spawn("PoolTest_FX"));  // never registered
    ASSERT_TRUE(loose);
    EXPECT_FALSE(ObjectPool::Instance()->IsSpawned(loose.Get()));
    ObjectPoolExtensions::Recycle(loose.Get());
    WeakRef<GameObject> plain(GameObject::Create("plain"));
    ObjectPoolExtensions::Recycle(plain.Get());
    ObjectPoolExtensions::Recycle(static_cast<GameObject*>(nullptr));
    // The weak references are checked only after a full frame, which gives the destruction time to
    // take effect.
    world.StepFrame(0.016);
    EXPECT_FALSE(loose);
    EXPECT_FALSE(plain);

    ObjectPoolExtensions::CreatePool("PoolTest_FX", 2);
    GameObject* first = ObjectPoolExtensions::Spawn("PoolTest_FX");
    GameObject* second = ObjectPoolExtensions::Spawn("PoolTest_FX");
    ObjectPoolExtensions::Recycle(first);
    ObjectPoolExtensions::Recycle(second);
    // The first copy is destroyed while it waits at the front of the idle queue. The next request
    // has to pass over that dead entry and hand out the second copy.
    DestroyImmediate(first);
    EXPECT_EQ(ObjectPoolExtensions::Spawn("PoolTest_FX"), second);
}

// The pool lives in the scene and goes with it. Asking for the instance afterwards makes a new one
// that knows no templates, so each scene has to create its pools again.
TEST_F(ObjectPoolTest, SceneChangeGivesAFreshPoolWithoutTemplates) {
    ObjectPoolExtensions::CreatePool("PoolTest_FX", 2);
    WeakRef<ObjectPool> old(ObjectPool::Instance());
    world.LoadScene("pool-b");
    EXPECT_FALSE(old);
    ObjectPool* fresh = ObjectPool::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->IsKnown("PoolTest_FX"));
}

TEST_F(ObjectPoolTest, StartupPoolsAreMadeOnWakeByDefaultOrOnTheFirstFrame) {
    GameObject* holder = GameObject::Create("pool-holder");
    // The object is switched off before the component is added, so that the startup list and the
    // mode can be set before Awake reads them.
    holder->SetActive(false);
    auto* pool = holder->AddComponent<ObjectPool>();
    pool->StartupPools = {{"PoolTest_FX", 2}};
    pool->TheStartupPoolMode = StartupPoolMode::Start;
    // In Start mode waking only makes this component the shared instance. The copies come with the
    // first frame, and asking for them again leaves 2, not 4.
    holder->SetActive(true);
    EXPECT_FALSE(pool->IsKnown("PoolTest_FX"));
    EXPECT_EQ(ObjectPool::Instance(), pool);
    world.StepFrame(0.016);
    EXPECT_EQ(pool->IdleCount("PoolTest_FX"), 2u);
    pool->CreateStartupPools();
    EXPECT_EQ(pool->IdleCount("PoolTest_FX"), 2u);
}

TEST_F(ObjectPoolTest, BoardPoolsHandOutAndTakeBackByTemplateName) {
    auto* manager = GameObject::Create("pools")->AddComponent<VexaFramework::NwPoolManager>();
    EXPECT_EQ(VexaFramework::NwPoolManager::instance(), manager);
    // No pool was created for this template beforehand, yet the manager hands out a copy that it
    // can take back and give out again.
    Transform* block = manager->GetBlock("PoolTest_FX");
    ASSERT_NE(block, nullptr);
    WeakRef<GameObject> handle(block->gameObject());
    // Any component of the copy will do for the return, as the manager finds the object behind it.
    // The old handle turns false although the very same copy comes back next.
    manager->ReturnBlock(block->gameObject()->GetComponent<Effect>());
    EXPECT_FALSE(handle);
    EXPECT_EQ(manager->GetBlock("PoolTest_FX"), block);  // the same copy, in a new life
    // An unknown template name gives null, so callers have to check the result. An object the
    // manager never handed out is destroyed on return.
    EXPECT_EQ(manager->GetEffect("no-such-template"), nullptr);
    WeakRef<GameObject> stray(GameObject::Create("stray"));
    manager->ReturnEffect(stray.Get());
    world.StepFrame(0.016);
    EXPECT_FALSE(stray);
}

}  // namespace
