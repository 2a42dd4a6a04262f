// Object model, lifecycle order, weak handles, deferred destroy, scenes and the fixed-step loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/World.h"

using namespace engine;

namespace {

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
    world.time().fixedDeltaTime = 0.0167f;
    auto* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    EXPECT_EQ(log, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
    log.clear();
    world.StepFrame(0.0167);
    EXPECT_EQ(log, (std::vector<std::string>{"r:Start", "r:FixedUpdate", "r:Update", "r:LateUpdate"}));
    log.clear();
    Destroy(go);
    WeakRef<Recorder> ref(r);
    EXPECT_TRUE(ref);  // destroy is deferred to the end of the frame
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
    child->AddComponent<Recorder>("c");
    EXPECT_TRUE(log.empty());
    parent->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
    log.clear();
    parent->SetActive(false);
    EXPECT_EQ(log, (std::vector<std::string>{"c:OnDisable"}));
    log.clear();
    world.StepFrame(0.1);
    EXPECT_TRUE(log.empty());
}

TEST_F(CoreTest, WeakRefReadsNullAfterRecycleAndIdsAreNeverReused) {
    auto* a = GameObject::Create("a");
    WeakRef<GameObject> ref(a);
    InstanceId idA = a->GetInstanceID();
    a->BumpGenerationRecursive();
    EXPECT_FALSE(ref);
    EXPECT_TRUE(WeakRef<GameObject>(a));
    DestroyImmediate(a);
    auto* b = GameObject::Create("b");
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
    DontDestroyOnLoad(keep);
    WeakRef<GameObject> inA(world.Find("in-a"));
    auto op = world.LoadSceneAsync("core-test-b");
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
    EXPECT_EQ(host->steps, (std::vector<std::string>{"begin"}));
    for (int i = 0; i < 3; ++i) world.StepFrame(0.1);  // t = 0.1, 0.2, 0.3 (float rounding)
    EXPECT_EQ(host->steps.size(), 3u) << "resumes on the frame at which 0.3 s have passed";
    world.StepFrame(0.1);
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
        if (!destroy) {
            EXPECT_EQ(host->steps, (std::vector<std::string>{"begin"}));
        }
        EXPECT_EQ(world.runningRoutineCount(), 0u);
    }
}

TEST_F(CoreTest, ExceptionInUpdateIsReportedAndFrameGoesOn) {
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    std::vector<std::string> reported;
    world.onException = [&](std::exception_ptr e, const std::string& where) { reported.push_back(where); };
    GameObject::Create("t")->AddComponent<Thrower>();
    auto* c = GameObject::Create("c")->AddComponent<Counter>();
    world.StepFrame(0.02);
    EXPECT_EQ(reported, (std::vector<std::string>{"Update"}));
    EXPECT_EQ(c->updates, 1);
}

}  // namespace
