// Object model, lifecycle order, weak handles, deferred destroy, scenes and the fixed-step loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/OwnerRef.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Points at the running test's log and is null between tests. The world outlives TearDown, so
// callbacks that run while it is torn down find null and write nothing.
std::vector<std::string>* g_log = nullptr;

struct Recorder : Component {
    std::string tag;
    explicit Recorder(std::string t = "r") : tag(std::move(t)) {}
    void Log(const char* what) {
        if (g_log)
            g_log->push_back(tag + ":" + what);
    }
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override { Log("Update"); }
    void FixedUpdate() override { Log("FixedUpdate"); }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }
};

// Counts calls where a test needs numbers only; it writes nothing to the shared log.
struct Counter : Component {
    int fixed = 0, updates = 0;
    void FixedUpdate() override { ++fixed; }
    void Update() override { ++updates; }
};

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override { g_log = &log; }
    void TearDown() override { g_log = nullptr; }
    std::vector<std::string> log;
    World world;
};

TEST_F(CoreTest, LifecycleRunsInOrderAndStopsAfterDestroy) {
    // Equal to the frame length used below, so that each frame holds exactly one fixed step.
    world.time().fixedDeltaTime = 0.0167f;
    auto* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    // Both run inside AddComponent because the object is active; Start waits for the next frame.
    EXPECT_EQ(log, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
    log.clear();
    world.StepFrame(0.0167);
    EXPECT_EQ(log, (std::vector<std::string>{"r:Start", "r:FixedUpdate", "r:Update", "r:LateUpdate"}));
    log.clear();
    Destroy(go);
    WeakRef<Recorder> ref(r);
    EXPECT_TRUE(ref);  // destroy is deferred to the end of the frame
    // The destroyed object gets no Update in this frame any more: the log holds only the two
    // closing calls.
    world.StepFrame(0.0167);
    EXPECT_EQ(log, (std::vector<std::string>{"r:OnDisable", "r:OnDestroy"}));
    EXPECT_FALSE(ref);
    log.clear();
    world.StepFrame(0.0167);
    EXPECT_TRUE(log.empty());
}

TEST_F(CoreTest, InactiveObjectWakesOnActivationAndChildrenFollowParent) {
    auto* parent = GameObject::Create("p");
    auto* child = GameObject::Create("c", parent);
    parent->SetActive(false);
    // Added under an inactive parent, the component is not even awakened until the hierarchy first
    // becomes active.
    child->AddComponent<Recorder>("c");
    EXPECT_TRUE(log.empty());
    parent->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
    log.clear();
    parent->SetActive(false);
    EXPECT_EQ(log, (std::vector<std::string>{"c:OnDisable"}));
    log.clear();
    world.StepFrame(0.1);
    // Start had not run before the object was switched off, and it stays owed: an inactive object
    // gets no callbacks from the frame.
    EXPECT_TRUE(log.empty());
}

TEST_F(CoreTest, WeakRefReadsNullAfterRecycleAndIdsAreNeverReused) {
    auto* a = GameObject::Create("a");
    WeakRef<GameObject> ref(a);
    InstanceId idA = a->GetInstanceID();
    // Ends the handles taken so far but not the object: the old handle reads null, while a new one
    // to the same object works.
    a->BumpGenerationRecursive();
    EXPECT_FALSE(ref);
    EXPECT_TRUE(WeakRef<GameObject>(a));
    DestroyImmediate(a);
    auto* b = GameObject::Create("b");
    // An id greater than the old one holds even if the new object should get the old one's memory.
    EXPECT_GT(b->GetInstanceID(), idA);
}

TEST_F(CoreTest, FixedStepsPerFrameFollowAccumulatedTimeAndAreCapped) {
    world.time().fixedDeltaTime = 0.0167f;
    auto* c = GameObject::Create("c")->AddComponent<Counter>();
    struct Case {
        double frame;
        int expectedSteps;
    };
    // Fast frames leave time in the accumulator; a very slow frame is capped at maximumDeltaTime.
    for (Case k : {Case{0.0167, 1}, Case{0.008, 0}, Case{0.009, 1}, Case{0.0501, 3}, Case{5.0, 19}}) {
        int before = c->fixed;
        world.StepFrame(k.frame);
        EXPECT_EQ(c->fixed - before, k.expectedSteps) << "frame of " << k.frame << " s";
    }
}

TEST_F(CoreTest, SceneSwitchKeepsPersistentObjects) {
    World::RegisterScene("core-test-a", [](World& w) { GameObject::Create("in-a"); });
    World::RegisterScene("core-test-b", [](World& w) { GameObject::Create("in-b"); });
    world.LoadScene("core-test-a");
    auto* keep = GameObject::Create("keep");
    keep->AddComponent<Recorder>("keep");
    // Created while the first scene was active, it would be unloaded together with "in-a" without
    // this call.
    DontDestroyOnLoad(keep);
    WeakRef<GameObject> inA(world.Find("in-a"));
    auto op = world.LoadSceneAsync("core-test-b");
    // Loading moves on only as frames are stepped; the bound keeps a load that never finishes from
    // hanging the test.
    for (int i = 0; i < 5 && !op->isDone; ++i) world.StepFrame(0.016);
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.f);
    EXPECT_FALSE(inA);
    EXPECT_NE(world.Find("in-b"), nullptr);
    EXPECT_NE(world.Find("keep"), nullptr);
    EXPECT_EQ(world.activeSceneName(), "core-test-b");
}

// Routines ------------------------------------------------------------------

struct RoutineHost : Component {
    std::vector<std::string> steps;
    Routine Child() {
        steps.push_back("child-begin");
        co_await NextFrame();
        steps.push_back("child-end");
    }
    // Goes through the three kinds of wait in turn: time, another routine, and a number of frames.
    // Awaiting Child starts it at once, and Main goes on in the same frame in which Child ends.
    Routine Main() {
        steps.push_back("begin");
        co_await WaitForSeconds(0.3f);
        steps.push_back("after-seconds");
        co_await Child();
        steps.push_back("after-child");
        co_await WaitFrames(2);
        steps.push_back("after-frames");
    }
};

TEST_F(CoreTest, RoutineWaitsAndChildRunsToItsEnd) {
    auto* host = GameObject::Create("h")->AddComponent<RoutineHost>();
    host->StartCoroutine(host->Main());
    // StartCoroutine runs the body up to its first wait before it returns.
    EXPECT_EQ(host->steps, (std::vector<std::string>{"begin"}));
    for (int i = 0; i < 3; ++i) world.StepFrame(0.1);  // t = 0.1, 0.2, 0.3 (float rounding)
    // The third entry is "child-begin", written in the same frame as "after-seconds".
    EXPECT_EQ(host->steps.size(), 3u) << "resumes on the frame at which 0.3 s have passed";
    world.StepFrame(0.1);
    // "child-end" and "after-child" both come in this fourth frame. The two-frame wait starts
    // here, so the fifth frame adds nothing and the sixth resumes.
    EXPECT_EQ(host->steps.back(), "after-child");
    world.StepFrame(0.1);
    EXPECT_EQ(host->steps.back(), "after-child");
    world.StepFrame(0.1);
    EXPECT_EQ(host->steps.back(), "after-frames");
    EXPECT_EQ(world.runningRoutineCount(), 0u);
}

TEST_F(CoreTest, RoutineOfDestroyedOrDisabledOwnerNeverResumes) {
    for (bool destroy : {true, false}) {
        auto* go = GameObject::Create("h");
        auto* host = go->AddComponent<RoutineHost>();
        host->StartCoroutine(host->Main());
        if (destroy)
            Destroy(go);
        else
            host->set_enabled(false);
        for (int i = 0; i < 10; ++i) world.StepFrame(0.1);
        // Only the disabled host may be read: the destroyed one is gone after the first frame, and
        // its pointer with it.
        if (!destroy) {
            EXPECT_EQ(host->steps, (std::vector<std::string>{"begin"}));
        }
        // The routine is dropped, not just paused, in both cases.
        EXPECT_EQ(world.runningRoutineCount(), 0u);
    }
}

TEST_F(CoreTest, OwnerFoundAliveReadsGoneAtOnceHoweverItsLifeEnds) {
    // Each way an owner's life can end, after the owner was read as alive (so that a kept
    // reading would be stale): the next read, in the same frame, must say it is gone.
    struct Case {
        const char* name;
        // A plain function pointer is enough, since none of the lambdas below captures anything.
        void (*end)(GameObject* parent, GameObject* child, Recorder* part);
    };
    const Case cases[] = {
        {"Destroy the object", [](GameObject*, GameObject* child, Recorder*) { Destroy(child); }},
        {"Destroy its parent", [](GameObject* parent, GameObject*, Recorder*) { Destroy(parent); }},
        {"Destroy the component", [](GameObject*, GameObject*, Recorder* part) { Destroy(part); }},
        {"DestroyImmediate of the parent",
         [](GameObject* parent, GameObject*, Recorder*) { DestroyImmediate(parent); }},
        {"recycle the parent",
         [](GameObject* parent, GameObject*, Recorder*) { parent->BumpGenerationRecursive(); }},
    };
    for (const Case& k : cases) {
        auto* parent = GameObject::Create("parent");
        auto* child = GameObject::Create("child", parent);
        auto* part = child->AddComponent<Recorder>("part");
        const OwnerRef byObject(child), byComponent(part);
        // Read twice on purpose: the first call may keep its reading and the second may use it,
        // which is the state that the end of life must then override.
        ASSERT_TRUE(byObject.IsAlive() && byObject.IsAlive()) << k.name;
        ASSERT_TRUE(byComponent.IsAlive() && byComponent.IsAlive()) << k.name;
        k.end(parent, child, part);
        // Destroying just the component leaves its object alive, so this is the one case where the
        // two handles must disagree.
        const bool componentOnly = std::string(k.name) == "Destroy the component";
        EXPECT_EQ(byObject.IsAlive(), componentOnly) << k.name;
        EXPECT_FALSE(byComponent.IsAlive()) << k.name;
        // The deferred cases are carried out in this step, and the answers must be the same before
        // and after it.
        world.StepFrame(0.02);
        EXPECT_EQ(byObject.IsAlive(), componentOnly) << k.name;
        EXPECT_FALSE(byComponent.IsAlive()) << k.name;
    }
}

TEST_F(CoreTest, FrameHooksRunInPlaceAndChangesDuringAPassFollowTheirRules) {
    std::vector<std::string> ran;
    HookId second = 0, added = 0;
    HookId first = world.AddHook(FramePhase::AfterUpdate, [&] {
        ran.push_back("first");
        // An id of 0 means not added yet, so the removal and the addition happen only in the first
        // frame.
        if (added == 0) {
            world.RemoveHook(second);  // later in this pass: it does not run
            added = world.AddHook(FramePhase::AfterUpdate, [&] { ran.push_back("added"); });
        }
    });
    second = world.AddHook(FramePhase::AfterUpdate, [&] { ran.push_back("second"); });
    world.AddHook(FramePhase::AfterLateUpdate, [&] {
        ran.push_back("late");
        world.RemoveHook(first);  // from another phase: gone from the next frame on
    });
    world.StepFrame(0.02);
    // The hook added during the pass still runs in it, at the end, while the removed one is
    // skipped although its turn had not come.
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "added", "late"}));
    ran.clear();
    world.StepFrame(0.02);
    // The second frame removes "first" once more, which has no effect.
    EXPECT_EQ(ran, (std::vector<std::string>{"added", "late"}));
}

TEST_F(CoreTest, ReparentingFromAnyPlaceOfALongListKeepsTheOthersInOrder) {
    auto* from = GameObject::Create("from");
    auto* to = GameObject::Create("to");
    std::vector<GameObject*> kids;
    for (int i = 0; i < 9; ++i) kids.push_back(GameObject::Create(std::to_string(i), from));
    // The front, the back, near the front, near the back and the middle of the list.
    for (int i : {0, 8, 1, 7, 4})
        kids[static_cast<size_t>(i)]->transform().SetParent(&to->transform(), false);
    // Names are joined into one string, so a single comparison checks both which children are
    // there and their order.
    auto names = [](Transform& t) {
        std::string s;
        for (int i = 0; i < t.childCount(); ++i) s += t.GetChild(i)->gameObject()->name();
        return s;
    };
    // Taking 0, 8, 1, 7 and 4 out of 0 to 8 leaves 2, 3, 5 and 6 in order, while the new parent
    // lists its children in the order they arrived.
    EXPECT_EQ(names(from->transform()), "2356");
    EXPECT_EQ(names(to->transform()), "08174");
    // A root taken from the scene's roots, from among many.
    for (int i = 0; i < 6; ++i) GameObject::Create("root" + std::to_string(i));
    auto* last = GameObject::Create("last");
    last->transform().SetParent(&to->transform(), false);
    EXPECT_EQ(names(to->transform()), "08174last");
    // Sibling indices start at 0, so the sixth child has index 5.
    EXPECT_EQ(last->transform().GetSiblingIndex(), 5);
    EXPECT_EQ(world.roots().back()->name(), "root5");
}

TEST_F(CoreTest, ExceptionInUpdateIsReportedAndFrameGoesOn) {
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    std::vector<std::string> reported;
    // The handler gets the name of the callback that threw, which is what the test keeps.
    world.onException = [&](std::exception_ptr e, const std::string& where) { reported.push_back(where); };
    GameObject::Create("t")->AddComponent<Thrower>();
    auto* c = GameObject::Create("c")->AddComponent<Counter>();
    world.StepFrame(0.02);
    EXPECT_EQ(reported, (std::vector<std::string>{"Update"}));
    // The exception ends only the call that threw; the other component still gets its Update in
    // the same frame.
    EXPECT_EQ(c->updates, 1);
}

}  // namespace
