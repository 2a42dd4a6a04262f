// The seeded random source and the dependency-injection container with its scene scope.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/DiContainer.h"
#include "engine/core/Random.h"
#include "engine/core/SceneScope.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Checks that the random generator repeats its sequence for a seed, can skip ahead and keeps to
// its ranges, then that containers build, share and hand out bound services. A lookup goes from a
// child container to its parent but not back, and a SceneScope's container lives as long as its
// scene. The static Random functions share one generator and `SceneScope::Project()` is shared
// too, so the tests seed or clear them before use.
TEST(RandomTest, ASeedFixesTheSequence) {
    // PCG32 seeded like the reference pcg32_srandom(42, 721347520444481703): these outputs are
    // fixed for good, so that recorded runs replay the same.
    RandomGenerator g(42);
    for (uint32_t expected : {0xc2f57bd6u, 0x6b07c4a9u, 0x72b7b29bu, 0x44215383u})
        EXPECT_EQ(g.NextUInt(), expected);
    RandomGenerator other(43);
    EXPECT_NE(other.NextUInt(), 0xc2f57bd6u);

    Random::InitState(2024);
    std::vector<int> run;
    for (int i = 0; i < 50; ++i) run.push_back(Random::Range(0, 6));
    Random::InitState(2024);
    for (int v : run) EXPECT_EQ(Random::Range(0, 6), v);

    // The saved state is enough to repeat a draw: restoring it gives the same value again.
    const uint64_t saved = Random::Generator().state();
    const float next = Random::value();
    Random::Generator().set_state(saved);
    EXPECT_EQ(Random::value(), next);
}

// A skip (the board's diagonal pass skips the coins nobody looks at) must leave the generator
// exactly where drawing them one by one does, for short and long runs, or every later draw of
// the game (and every replay) changes.
TEST(RandomTest, SkippingDrawsLeavesTheGeneratorWhereDrawingThemDoes) {
    for (uint64_t seed : {uint64_t{1}, uint64_t{5}, uint64_t{77}, uint64_t{0xFFFFFFFF}}) {
        // Covers no draw at all and both sides of kMaxJump, so a skip at the limit and one beyond
        // it are held to the same result.
        for (size_t draws : {size_t{0}, size_t{1}, size_t{2}, size_t{9}, size_t{81},
                             RandomGenerator::kMaxJump, RandomGenerator::kMaxJump + 1, size_t{500}}) {
            RandomGenerator drawn(seed);
            RandomGenerator skipped(seed);
            // The comparison holds because such a draw advances the generator by exactly one step;
            // a range that drew again on some values would break Skip.
            for (size_t i = 0; i < draws; ++i) drawn.Range(0, 2);
            skipped.Skip(draws);
            EXPECT_EQ(skipped.state(), drawn.state()) << "seed " << seed << ", " << draws << " draws";
            EXPECT_EQ(skipped.NextUInt(), drawn.NextUInt());
        }
    }
}

TEST(RandomTest, RangesKeepTheirBounds) {
    RandomGenerator g(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = g.Range(-2, 3);
        EXPECT_GE(v, -2);
        EXPECT_LT(v, 3) << "the upper bound of an int range is excluded";
        seen.insert(v);
        float f = g.Range(0.7f, 1.2f);
        EXPECT_GE(f, 0.7f);
        EXPECT_LE(f, 1.2f);
        float u = g.Value();
        EXPECT_GE(u, 0.f);
        EXPECT_LT(u, 1.f);
    }
    EXPECT_EQ(seen.size(), 5u);
    // Equal or reversed bounds leave no value to choose, and the lower argument comes back:
    // Range(5, 1) gives 5.
    EXPECT_EQ(g.Range(4, 4), 4);
    EXPECT_EQ(g.Range(5, 1), 5);
    int low = 0;
    // The width of this range, 2^32 - 1, does not fit in a signed int. About half of the 1000
    // draws should be negative; a width that overflowed would upset that share.
    for (int i = 0; i < 1000; ++i) low += g.Range(INT32_MIN, INT32_MAX) < 0;
    EXPECT_GT(low, 400);
    EXPECT_LT(low, 600);
}

struct IClockService {
    virtual ~IClockService() = default;
    virtual int Now() = 0;
};
struct FixedClock : IClockService {
    int Now() override { return 7; }
};
struct NeedsClock {
    // The constructor fetches its dependency from the container. It keeps a reference, so the
    // clock must outlive this object.
    explicit NeedsClock(DiContainer& c) : clock(c.ResolveRequired<IClockService>()) {}
    IClockService& clock;
};
struct Loop {
    // Asks for itself while being built, which the container must report as an error instead of
    // recursing without end.
    explicit Loop(DiContainer& c) { c.Resolve<Loop>(); }
};
struct Window {};
// Filled after construction: the test makes the object itself, and Inject fetches what it needs.
struct Popup : IInjectable {
    Window* window = nullptr;
    void Inject(DiContainer& c) override { window = c.Resolve<Window>(); }
};

TEST(DiContainerTest, BindsResolvesAndAsksItsParent) {
    DiContainer root;
    root.Bind<IClockService, FixedClock>();
    // Declared after `root`, so it is destroyed first and its parent pointer stays valid
    // throughout.
    DiContainer scene(&root);
    scene.Bind<NeedsClock>();
    Window window;
    scene.BindInstance(&window);

    IClockService* clock = scene.Resolve<IClockService>();
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->Now(), 7);
    EXPECT_EQ(scene.Resolve<IClockService>(), clock) << "one instance per binding";
    EXPECT_EQ(&scene.ResolveRequired<NeedsClock>().clock, clock);
    EXPECT_EQ(root.Resolve<Window>(), nullptr) << "a parent does not see its children's bindings";
    EXPECT_THROW(root.ResolveRequired<Window>(), std::runtime_error);

    Popup popup;
    scene.Inject(popup);
    EXPECT_EQ(popup.window, &window);

    scene.Bind<Loop>();
    EXPECT_THROW(scene.Resolve<Loop>(), std::logic_error);
}

TEST(DiContainerTest, SceneScopeEndsWithItsScene) {
    World world;
    SceneScope::Project().Clear();
    auto shared = std::make_shared<FixedClock>();
    SceneScope::Project().BindInstance<IClockService>(shared);
    World::RegisterScene("di-test-lobby", [](World&) {
        GameObject::Create("scope")->AddComponent<SceneScope>()->container().Bind<Window>();
    });
    World::RegisterScene("di-test-empty", [](World&) {});
    world.LoadScene("di-test-lobby");
    SceneScope* scope = SceneScope::Current();
    ASSERT_NE(scope, nullptr);
    EXPECT_NE(scope->container().Resolve<Window>(), nullptr);
    EXPECT_EQ(scope->container().Resolve<IClockService>(), shared.get());
    // Loading another scene ends the first one and its scope, so Current becomes null. The project
    // bindings outlast scenes and are cleared by hand afterwards.
    world.LoadScene("di-test-empty");
    EXPECT_EQ(SceneScope::Current(), nullptr);
    SceneScope::Project().Clear();
}

}  // namespace
