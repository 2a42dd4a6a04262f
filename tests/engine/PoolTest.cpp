// Named pools: oldest idle copy first, spawn and recycle hooks, copies that come back clean
// (nothing of their previous life reaches them), preloading, and pools across scene loads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/IPoolable.h"
#include "engine/core/PoolManager.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/reactive/Reactive.h"
#include "engine/render/Tweens.h"

using namespace engine;

namespace {

// Spawns, returns and reuses pooled copies of a small template and watches them through counters
// and a text log. Each Piece writes its spawn and despawn hooks to the log this pointer names, so
// tests can compare the exact order of calls. The fixture sets the pointer before each test and
// clears it afterwards, and gives each test its own world. The later tests use the pool from
// inside its own hooks, follow timers, tweens and routines across a despawn, and switch scenes.
std::vector<std::string>* g_log = nullptr;

// Awake and the spawn hooks are counted apart, because a reused copy is spawned many times but
// awakened once.
struct Piece : Component, IPoolable {
    int awakes = 0, spawns = 0, despawns = 0, routineSteps = 0;
    void Awake() override { ++awakes; }
    void OnSpawned() override {
        ++spawns;
        if (g_log)
            g_log->push_back("spawned " + gameObject()->name() +
                             " active=" + std::to_string(gameObject()->activeInHierarchy()));
    }
    void OnDespawned() override {
        ++despawns;
        if (g_log)
            g_log->push_back("despawned active=" + std::to_string(gameObject()->activeInHierarchy()));
    }
    // This loop has no end of its own, so the count stops rising only if something outside stops
    // the routine.
    Routine Count() {
        for (;;) {
            co_await NextFrame();
            ++routineSteps;
        }
    }
};

class PoolTest : public ::testing::Test {
protected:
    // Registered once for the suite. The template holds two Pieces, one on the root and one on its
    // child "icon", so each spawn or despawn of a copy logs two lines, root first.
    static void SetUpTestSuite() {
        World::RegisterTemplate("pool-test-piece", [](GameObject& go) {
            go.AddComponent<Piece>();
            GameObject::Create("icon", &go)->AddComponent<Piece>();
        });
    }
    void SetUp() override { g_log = &log; }
    // TearDown runs before the fixture's members are destroyed, so a hook called while the world
    // goes down finds null and not a dead log.
    void TearDown() override { g_log = nullptr; }
    std::vector<std::string> log;
    World world;
};

TEST_F(PoolTest, SpawnHandsOutTheOldestIdleCopyBeforeMakingOne) {
    SpawnPool& pool = PoolManager::Current().GetPool("Block");
    pool.Preload("pool-test-piece", 3);
    EXPECT_EQ(pool.IdleCount("pool-test-piece"), 3);
    GameObject* a = pool.Spawn("pool-test-piece");
    GameObject* b = pool.Spawn("pool-test-piece");
    GameObject* c = pool.Spawn("pool-test-piece");
    EXPECT_EQ(pool.IdleCount("pool-test-piece"), 0);
    // b goes back before a, so b has waited longer and must come out first. A pool that worked as
    // a stack would hand out a.
    EXPECT_TRUE(pool.Despawn(b));
    EXPECT_TRUE(pool.Despawn(a));
    EXPECT_EQ(pool.Spawn("pool-test-piece"), b) << "idle copies go out oldest first";
    EXPECT_EQ(pool.Spawn("pool-test-piece"), a);
    // a, b and c are all out and nothing is idle, so a fourth copy has to be made.
    GameObject* d = pool.Spawn("pool-test-piece");
    EXPECT_NE(d, nullptr);
    EXPECT_NE(d, c);
    EXPECT_EQ(pool.SpawnedCount("pool-test-piece"), 4);
    // The manager is given only the object and has to find the pool it came from.
    EXPECT_TRUE(PoolManager::Current().Despawn(d));
    EXPECT_EQ(pool.IdleCount("pool-test-piece"), 1);
}

TEST_F(PoolTest, PreloadedCopiesSleepUntilSpawnedAndHooksRunAroundActivation) {
    SpawnPool& pool = PoolManager::Current().GetPool("Effect");
    pool.Preload("pool-test-piece", 2);
    // Preload fills up to a number rather than adding to it, so the count stays at 2 and does not
    // become 3.
    pool.Preload("pool-test-piece", 1);  // already has two
    EXPECT_EQ(pool.IdleCount("pool-test-piece"), 2);
    for (int i = 0; i < pool.root()->transform().childCount(); ++i)
        for (auto* piece :
             pool.root()->transform().GetChild(i)->gameObject()->GetComponentsInChildren<Piece>(true))
            EXPECT_EQ(piece->awakes, 0);
    auto* parent = GameObject::Create("board");
    GameObject* obj = pool.Spawn("pool-test-piece", {2, 3, 0}, &parent->transform());
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->transform().parent(), &parent->transform());
    EXPECT_EQ(obj->transform().localPosition(), (Vector3{2, 3, 0}));
    EXPECT_EQ(obj->GetComponent<Piece>()->awakes, 1);
    // Both lines say active=1: the whole copy is switched on before any spawn hook runs.
    EXPECT_EQ(log, (std::vector<std::string>{"spawned pool-test-piece active=1", "spawned icon active=1"}));
    log.clear();
    pool.Despawn(obj);
    // Despawn hooks run while the copy is still active; it is switched off and moved back under
    // the pool's root afterwards.
    EXPECT_EQ(log, (std::vector<std::string>{"despawned active=1", "despawned active=1"}));
    EXPECT_FALSE(obj->activeSelf());
    EXPECT_EQ(obj->transform().parent(), &pool.root()->transform());
    EXPECT_NE(pool.Spawn("pool-test-piece"), obj) << "the other preloaded copy has waited longer";
    EXPECT_EQ(pool.Spawn("pool-test-piece"), obj);
    EXPECT_EQ(obj->GetComponent<Piece>()->awakes, 1) << "Awake runs once per object, not per spawn";
    EXPECT_EQ(obj->GetComponent<Piece>()->spawns, 2);
}

TEST_F(PoolTest, HooksThatSpawnAndDespawnFromThePoolStillReachEveryPartOfTheirOwnTree) {
    // The spawned head piece spawns a companion and returns an older copy from inside its own
    // hook: the pool is used again while it is still calling the hooks of the first tree.
    struct Head : Component, IPoolable {
        SpawnPool* pool = nullptr;
        GameObject* companion = nullptr;
        GameObject* toReturn = nullptr;
        void OnSpawned() override {
            if (g_log)
                g_log->push_back("head spawned");
            // The companion check limits this to the first spawn. The pool pointer is null until
            // the test fills it in, so a head made straight from the template does nothing more
            // than log.
            if (companion || !pool)
                return;
            // The outer Spawn is still working through the head's tree at this point. If it kept
            // that tree in a list shared between calls, this call would overwrite it and the
            // head's icon would miss its hook.
            companion = pool->Spawn("pool-test-piece");
            if (toReturn)
                pool->Despawn(toReturn);
        }
        void OnDespawned() override {
            if (g_log)
                g_log->push_back("head despawned");
        }
    };
    World::RegisterTemplate("pool-test-head", [](GameObject& go) {
        go.AddComponent<Head>();
        GameObject::Create("icon", &go)->AddComponent<Piece>();
    });
    SpawnPool& pool = PoolManager::Current().GetPool("Effect");
    GameObject* older = pool.Spawn("pool-test-piece");
    // Drops the two lines from spawning the older copy, so the log below holds only what the head
    // sets off.
    log.clear();
    pool.Preload("pool-test-head", 1);
    // The copy just preloaded is taken to be the root's last child; the assert after Spawn
    // confirms that it is the one handed out.
    GameObject* idleHead =
        pool.root()->transform().GetChild(pool.root()->transform().childCount() - 1)->gameObject();
    idleHead->GetComponent<Head>()->pool = &pool;
    idleHead->GetComponent<Head>()->toReturn = older;
    GameObject* head = pool.Spawn("pool-test-head");
    ASSERT_EQ(head, idleHead);
    // The nested calls finish first: two lines for the companion, two for the returned copy, and
    // only then the head's own icon.
    EXPECT_EQ(log, (std::vector<std::string>{"head spawned", "spawned pool-test-piece active=1",
                                             "spawned icon active=1", "despawned active=1",
                                             "despawned active=1", "spawned icon active=1"}));
    EXPECT_TRUE(pool.IsSpawned(head->GetComponent<Head>()->companion));
    EXPECT_FALSE(pool.IsSpawned(older));
    log.clear();
    EXPECT_TRUE(pool.Despawn(head));
    // Only the head's own tree is told. The companion was spawned separately and stays out, so it
    // adds no lines.
    EXPECT_EQ(log, (std::vector<std::string>{"head despawned", "despawned active=1"}));
}

TEST_F(PoolTest, RecycledObjectKeepsNothingOfItsPreviousLife) {
    SpawnPool& pool = PoolManager::Current().GetPool("Block");
    GameObject* obj = pool.Spawn("pool-test-piece", {1, 1, 0}, nullptr);
    auto* piece = obj->GetComponent<Piece>();
    Transform* icon = obj->transform().GetChild(0);
    // These handles belong to the first life. They must go empty at the despawn although the
    // object stays in memory and the same pointer is handed out again.
    WeakRef<GameObject> oldObject(obj);
    WeakRef<Piece> oldPiece(piece);
    WeakRef<GameObject> oldIcon(icon->gameObject());
    Subject<int> events;
    int timerCalls = 0, eventCalls = 0, tweenCompletions = 0;
    // Everything started here would show itself in the second simulated after the respawn if it
    // survived: the timer is due at 0.3 and both tweens end at 0.5.
    Observable::Timer(0.3f).Subscribe([&] { ++timerCalls; }).AddTo(piece);
    events.Subscribe([&](int) { ++eventCalls; }).AddTo(obj);
    Tweens::LocalMove(&obj->transform(), {9, 9, 0}, 0.5f).OnComplete([&] { ++tweenCompletions; });
    Tweens::Scale(icon, 3.f, 0.5f);
    piece->StartCoroutine(piece->Count());
    world.StepFrame(0.1);
    // Read after one frame, so the later comparison holds whatever count the routine has reached
    // by then.
    const int stepsBefore = piece->routineSteps;

    ASSERT_TRUE(pool.Despawn(obj));
    // Read after the despawn, so a tween still pulling the icon towards 3 would change it in the
    // frames below.
    const Vector3 iconScale = icon->localScale();
    EXPECT_FALSE(oldObject);
    EXPECT_FALSE(oldPiece);
    EXPECT_FALSE(oldIcon);
    GameObject* next = pool.Spawn("pool-test-piece", {5, 0, 0}, nullptr);
    ASSERT_EQ(next, obj);
    events.OnNext(1);
    for (int i = 0; i < 10; ++i) world.StepFrame(0.1);
    EXPECT_EQ(timerCalls, 0);
    EXPECT_EQ(eventCalls, 0);
    EXPECT_EQ(tweenCompletions, 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    EXPECT_EQ(piece->routineSteps, stepsBefore) << "routines stop when the object is put away";
    EXPECT_EQ(next->transform().localPosition(), (Vector3{5, 0, 0}));
    EXPECT_EQ(icon->localScale(), iconScale) << "the old tween no longer moves the child";
    EXPECT_TRUE(WeakRef<Piece>(piece)) << "handles taken in the new life work";
}

TEST_F(PoolTest, DespawnRefusesWhatThePoolDidNotHandOutOrAlreadyTookBack) {
    SpawnPool& pool = PoolManager::Current().GetPool("Block");
    auto* stranger = GameObject::Create("stranger");
    EXPECT_FALSE(pool.Despawn(stranger));
    EXPECT_TRUE(stranger->activeSelf());
    EXPECT_FALSE(PoolManager::Current().Despawn(stranger));
    EXPECT_EQ(pool.Spawn("no-such-template"), nullptr);

    GameObject* obj = pool.Spawn("pool-test-piece");
    EXPECT_TRUE(pool.Despawn(obj));
    // The copy is already idle. Queued twice, it could be handed to two users at the same time.
    EXPECT_FALSE(pool.Despawn(obj));
    EXPECT_EQ(pool.IdleCount("pool-test-piece"), 1) << "a second despawn must not queue it twice";

    // A copy destroyed while idle is skipped; one destroyed while out is not pooled.
    Destroy(obj);
    // The step completes the destruction, so obj is not touched again; the next Spawn has to pass
    // over its place in the queue.
    world.StepFrame(0.1);
    GameObject* fresh = pool.Spawn("pool-test-piece");
    ASSERT_NE(fresh, nullptr);
    Destroy(fresh);
    // Asked before the next frame step: the pool must refuse a copy as soon as Destroy has been
    // called on it.
    EXPECT_FALSE(pool.Despawn(fresh));
    world.StepFrame(0.1);
    EXPECT_EQ(pool.IdleCount("pool-test-piece"), 0);
}

TEST_F(PoolTest, PersistentPoolsKeepTheirCopiesAcrossScenesAndScenePoolsStartAgain) {
    World::RegisterScene("pool-test-a", [](World&) { GameObject::Create("in-a"); });
    World::RegisterScene("pool-test-b", [](World&) { GameObject::Create("in-b"); });
    world.LoadScene("pool-test-a");
    SpawnPool& kept = PoolManager::Current().GetPool("Popup", true);
    SpawnPool& scenePool = PoolManager::Current().GetPool("Effect");
    kept.Preload("pool-test-piece", 2);
    scenePool.Preload("pool-test-piece", 2);
    // Weak handles are needed because the load destroys one of these roots, and a raw pointer
    // could not tell.
    WeakRef<GameObject> keptRoot(kept.root());
    WeakRef<GameObject> sceneRoot(scenePool.root());
    world.LoadScene("pool-test-b");
    EXPECT_TRUE(keptRoot);
    EXPECT_EQ(kept.IdleCount("pool-test-piece"), 2);
    EXPECT_FALSE(sceneRoot);
    EXPECT_EQ(scenePool.IdleCount("pool-test-piece"), 0);
    // The reference to the scene pool stays usable after the load. The pool is merely empty, and
    // this Spawn gives it a new root and a new copy.
    GameObject* fx = scenePool.Spawn("pool-test-piece");
    ASSERT_NE(fx, nullptr);
    EXPECT_TRUE(scenePool.root() != nullptr && scenePool.root() != sceneRoot.Get());
    EXPECT_TRUE(scenePool.Despawn(fx));
}

}  // namespace
