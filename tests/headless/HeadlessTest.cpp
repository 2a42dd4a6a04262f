// The headless backend as tests use it: scripted input reaching the world and the UI in the frames
// it was meant for, what the engine test scene draws (in the display list and in a screenshot),
// and a frame that allocates nothing once warm.
#include <gtest/gtest.h>

// The counting operators below replace the global ones and free what their own malloc gave; GCC
// pairs an inlined delete with a new it cannot see is ours and warns wrongly.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "debug/EngineTestScene.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/FontMetrics.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"

// Counts every allocation of the process, so that a test can tell whether a frame made any. The
// sanitizers bring their own allocator, so there the count is not kept (and the test is skipped).
namespace {
std::atomic<long> g_allocations{0};
}
#if defined(__SANITIZE_ADDRESS__)
#define NESTWELL_COUNTS_ALLOCATIONS 0
#else
#define NESTWELL_COUNTS_ALLOCATIONS 1
// These replacements pair malloc with free on purpose; an optimising build that inlines them into
// a test sees a free of what looks like new's memory and warns.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t n) {
    ++g_allocations;
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    ++g_allocations;
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n) {
    return operator new(n);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept {
    return operator new(n, t);
}
// These deletes free what the news above took from malloc; the compiler, seeing a delete turn
// into free, takes them for a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop
#endif

using namespace engine;

namespace {

// Records what Input says about touch 0 and the mouse in each frame.
struct InputProbe : Component {
    std::vector<std::string> log;
    void Update() override {
        std::string s = std::to_string(Time::frameCount()) + ":";
        if (Input::touchCount() > 0) {
            static const char* phases[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
            s += phases[static_cast<int>(Input::GetTouch(0).phase)];
        } else {
            s += "none";
        }
        if (Input::GetMouseButtonDown(0))
            s += "+down";
        if (Input::GetMouseButtonUp(0))
            s += "+up";
        if (Input::GetKeyDown(KeyCode::Escape))
            s += "+back";
        log.push_back(s);
    }
};

// Screen point (origin bottom-left) at the centre of a display-list rectangle (origin top-left).
Vector2 CentreOf(const DrawCommand& c, const DisplayList& list) {
    return {c.rect.center().x, static_cast<float>(list.height) - c.rect.center().y};
}

std::string TempFile(const std::string& name) {
    return (std::filesystem::temp_directory_path() /
            ("nestwell-headless-" + std::to_string(::getpid()) + "-" + name))
        .string();
}

TEST(HeadlessInputTest, ScriptedEventsArriveInTheirFrameAndEdgesLastOneFrame) {
    World world;
    HeadlessBackend headless(world);
    auto* probe = GameObject::Create("probe")->AddComponent<InputProbe>();
    headless.Press({100, 100}, 0, 2);
    headless.Release({100, 100}, 0, 4);
    headless.PressKey(KeyCode::Escape);
    headless.Step(6);
    EXPECT_EQ(probe->log, (std::vector<std::string>{"1:none+back", "2:Began+down", "3:Stationary",
                                                    "4:Ended+up", "5:none", "6:none"}));
    EXPECT_EQ(headless.pendingInput(), 0u);
}

TEST(HeadlessInputTest, FingersAreTouchesOnlyAndADragMovesInSteps) {
    World world;
    HeadlessBackend headless(world);
    headless.Drag({10, 10}, {50, 30}, 4, 3);
    std::vector<Vector2> seen;
    bool mouse = false;
    for (int i = 0; i < 6; ++i) {
        headless.Step();
        if (Input::touchCount() == 1)
            seen.push_back(Input::GetTouch(0).position);
        mouse = mouse || Input::GetMouseButton(0);
    }
    EXPECT_FALSE(mouse);
    EXPECT_EQ(seen, (std::vector<Vector2>{{10, 10}, {20, 15}, {30, 20}, {40, 25}, {50, 30}, {50, 30}}));
    headless.Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST(HeadlessClockTest, FreeRunningClockAdvancesOneFrameTimePerFrame) {
    World world;
    HeadlessOptions options;
    options.clock = HeadlessClockMode::FreeRunning;
    options.realFonts = false;
    HeadlessBackend headless(world, options);
    headless.Step(1);
    const float start = world.time().time;
    headless.Step(60);
    EXPECT_NEAR(world.time().time - start, 1.0f, 1e-3f);
    EXPECT_NEAR(world.time().deltaTime, 1.f / 60, 1e-6f);
    EXPECT_EQ(world.time().frameCount, 61);
    EXPECT_EQ(headless.framesPresented(), 61);
}

class EngineTestSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineTestScene::Register();
        world.LoadScene(EngineTestScene::kName);
        headless.Step(3);
    }
    const DisplayList& list() { return headless.displayList(); }
    World world;
    HeadlessBackend headless{world};
};

TEST_F(EngineTestSceneTest, ButtonCountsTapsAndTheWorldBelowNeverSeesThem) {
    const DrawCommand* button = list().FindBySource(EngineTestScene::kClickButton);
    ASSERT_NE(button, nullptr);
    ASSERT_NE(list().FindText("Clicks: 0"), nullptr);
    headless.Tap(CentreOf(*button, list()));
    headless.Step(3);
    EXPECT_NE(list().FindText("Clicks: 1"), nullptr);
    headless.Tap(CentreOf(*button, list()));
    headless.Tap(CentreOf(*button, list()));  // a second tap in the same frames is one touch
    headless.Step(3);
    EXPECT_NE(list().FindText("Clicks: 2"), nullptr);
    EXPECT_NE(list().FindText("항목 1"), nullptr);  // the scroll list's first row
}

TEST_F(EngineTestSceneTest, TappingAPiecePopsItThroughThePointQuery) {
    const DrawCommand* block = list().FindSprite("b4");
    ASSERT_NE(block, nullptr);
    GameObject* go = world.Find("b4");
    ASSERT_NE(go, nullptr);
    headless.Tap(CentreOf(*block, list()));
    headless.Step(2);
    EXPECT_EQ(go->GetComponent<Animator>()->currentClipName(), "Pop");
    EXPECT_GT(go->transform().localScale().x, 1.05f);
    headless.PressKey(KeyCode::Escape);
    headless.Step(2);
    EXPECT_TRUE(world.quitRequested());
}

TEST_F(EngineTestSceneTest, ScreenshotShowsTheSceneInItsColoursAndOrder) {
    const std::string path = TempFile("scene.png");
    ASSERT_EQ(headless.SaveScreenshot(path), "");
    ScreenPixels px;
    ASSERT_EQ(HeadlessBackend::LoadPng(path, px), "");
    EXPECT_EQ(px.width, 1280);
    EXPECT_EQ(px.height, 720);
    std::set<uint32_t> colours;
    for (int y = 0; y < px.height; y += 4)
        for (int x = 0; x < px.width; x += 4) {
            ScreenPixels::Rgba c = px.At(x, y);
            colours.insert((uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b);
        }
    EXPECT_GT(colours.size(), 200u) << "a blank or nearly blank screen";
    // The background is the camera's colour; the red block is red near its rim.
    ScreenPixels::Rgba corner = px.At(2, px.height - 2);
    EXPECT_EQ(corner.r, 0x1D);
    EXPECT_EQ(corner.g, 0x23);
    const DrawCommand* red = list().FindSprite("b1");
    ASSERT_NE(red, nullptr);
    ScreenPixels::Rgba c = px.At(static_cast<int>(red->rect.x + red->rect.width * 0.25f),
                                 static_cast<int>(red->rect.center().y));
    EXPECT_GT(c.r, 180);
    EXPECT_LT(c.g, 90);
    std::filesystem::remove(path);
    EXPECT_NE(HeadlessBackend::LoadPng(path, px), "") << "a missing file is an error";
    EXPECT_EQ(px.width, 0);
}

TEST(HeadlessRenderTest, WarmFrameOfABoardAllocatesNothing) {
    if (!NESTWELL_COUNTS_ALLOCATIONS)
        GTEST_SKIP() << "allocations are not counted under the sanitizers";
    World world;
    HeadlessOptions options;
    options.realFonts = false;
    HeadlessBackend headless(world, options);
    auto* cam = GameObject::Create("camera")->AddComponent<Camera>();
    cam->orthographicSize = 6;
    cam->transform()->set_localPosition({4, 4, -10});
    auto* board = GameObject::Create("board");
    for (int col = 0; col < 9; ++col)
        for (int row = 0; row < 9; ++row) {
            auto* cell = GameObject::Create(std::to_string(col) + "_" + std::to_string(row), board);
            cell->transform().set_localPosition({static_cast<float>(col), static_cast<float>(row), 0});
            cell->AddComponent<SpriteRenderer>((col + row) % 2 ? "bg2" : "bg1")->SetSorting("Tile", 0);
            auto* block = GameObject::Create("block", cell);
            block->AddComponent<SpriteRenderer>("b" + std::to_string(1 + (col * 3 + row) % 7))
                ->SetSorting("Block", 0);
            if ((col + row) % 3 == 0)
                GameObject::Create("cover", block)
                    ->AddComponent<SpriteRenderer>("opu2")
                    ->SetSorting("Block", 3);
        }
    headless.Step(3);
    ASSERT_GE(headless.displayList().commands.size(), 180u);
    auto render = world.GetService<RenderSystem>();
    long before = g_allocations.load();
    render->Render();
    EXPECT_EQ(g_allocations.load() - before, 0);
    // Moving pieces do not change that.
    board->transform().set_localPosition({0.5f, 0, 0});
    before = g_allocations.load();
    render->Render();
    EXPECT_EQ(g_allocations.load() - before, 0);
}

// Every text size of a screen is a font of its own, but each face's file is read once: a lobby
// that shows forty sizes does not read a large font file forty times.
TEST(HeadlessFontTest, EachFaceIsReadOnceWhateverTheSizes) {
    World world;
    HeadlessBackend headless(world);
    if (headless.fontFileReads() < 0)
        GTEST_SKIP() << "no font installed";
    const FontMetrics& fonts = FontMetrics::Current();
    float previous = 0;
    for (int px = 8; px < 96; px += 2) {
        const float width = fonts.MeasureWidth("Nestwell \xEC\xA7\x91 \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D",
                                               static_cast<float>(px));
        EXPECT_GT(width, previous) << px << " px";
        previous = width;
        EXPECT_GE(fonts.LineHeight(static_cast<float>(px)), static_cast<float>(px));
    }
    EXPECT_GE(headless.fontFileReads(), 1);
    EXPECT_LE(headless.fontFileReads(), 2) << "the regular face and its fallback, once each";
}

}  // namespace
