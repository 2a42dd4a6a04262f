// The screen captured from the renderer at the end of a frame (the call the tools and the room's
// screenshot use), and placeholder UI images drawn as their shape and colour only.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/render/PlaceholderArt.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

// Draws small canvases through a headless backend, saves the screen as PNG files and reads them
// back to check size and pixels. Images come from two calls: CaptureScreen on the render system,
// which answers through a callback, and SaveScreenshot on the backend. Pixel checks find their
// places from the display list's drawn rectangle, so they do not depend on how the canvas was
// scaled. The fixture keeps every path it hands out and deletes the files at the end.
std::string TempPng(const std::string& name) {
    // The process id keeps test processes that run side by side from sharing a file.
    return (std::filesystem::temp_directory_path() /
            ("nestwell-capture-" + std::to_string(::getpid()) + "-" + name + ".png"))
        .string();
}

// The backend is optional so that a test can destroy it while the world lives on. It is declared
// after the world it was built on, and so is destroyed first.
class ScreenCaptureTest : public ::testing::Test {
protected:
    ScreenCaptureTest() {
        HeadlessOptions options;
        options.width = 1024;
        options.height = 768;
        headless.emplace(world, options);
    }
    ~ScreenCaptureTest() override {
        // A path that was never written does no harm: remove just returns false for a missing
        // file.
        for (const std::string& p : written) std::filesystem::remove(p);
    }
    // A white placeholder panel of a name the engine draws as a UI panel, in a canvas.
    Image* Panel(Vector2 size) {
        auto* canvas = GameObject::Create("canvas");
        canvas->AddComponent<CanvasScaler>();
        canvas->AddComponent<Canvas>();
        auto* rt = GameObject::Create("panel", canvas)->AddComponent<RectTransform>();
        // Both anchors lie on one point, so sizeDelta is the whole size of the panel.
        rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt->set_sizeDelta(size);
        auto* image = rt->gameObject()->AddComponent<Image>();
        image->sprite = "ui_panel_capture_test";
        return image;
    }
    // Noted before anything is written, so the file is also deleted when an assertion ends the
    // test early.
    std::string Path(const std::string& name) {
        written.push_back(TempPng(name));
        return written.back();
    }
    // The world holds the render system, so this still works after the backend has been destroyed.
    RenderSystem& render() { return *world.GetService<RenderSystem>(); }

    World world;
    std::optional<HeadlessBackend> headless;
    std::vector<std::string> written;
};

TEST_F(ScreenCaptureTest, TheNextFrameIsWrittenOnceEvenWithDrawingSwitchedOff) {
    Panel({600, 300});
    render().SetEnabled(false);
    headless->Step(2);
    const int64_t before = headless->framesPresented();
    const std::string first = Path("first"), second = Path("second");
    std::vector<std::string> answers;
    // Two requests in one frame: both must be answered, in the order they were made. An empty
    // error means success, hence the bare "1:" and "2:" expected below.
    render().CaptureScreen(first, [&](const std::string& error) { answers.push_back("1:" + error); });
    render().CaptureScreen(second, [&](const std::string& error) { answers.push_back("2:" + error); });
    EXPECT_TRUE(answers.empty()) << "the capture waits for the end of the frame";
    headless->Step(1);
    EXPECT_EQ(answers, (std::vector<std::string>{"1:", "2:"}));
    // Both captures share one presented frame, even though drawing is switched off.
    EXPECT_EQ(headless->framesPresented(), before + 1) << "the captured frame is presented";
    headless->Step(2);
    EXPECT_EQ(headless->framesPresented(), before + 1) << "drawing stays off after the capture";
    EXPECT_EQ(answers.size(), 2u) << "each request is answered once";
    for (const std::string& path : {first, second}) {
        ScreenPixels px;
        ASSERT_EQ(HeadlessBackend::LoadPng(path, px), "") << path;
        EXPECT_EQ(px.width, 1024);
        EXPECT_EQ(px.height, 768);
    }
}

TEST_F(ScreenCaptureTest, AnUnwritablePathIsReportedAndNoBackendAnswersAtOnce) {
    std::optional<std::string> answer;
    render().CaptureScreen("/nonexistent-folder/shot.png", [&](const std::string& e) { answer = e; });
    headless->Step(1);
    ASSERT_TRUE(answer);
    EXPECT_NE(answer->find("/nonexistent-folder/shot.png"), std::string::npos) << *answer;

    headless.reset();
    // Cleared, so that the error from the first request cannot pass for an answer to the second.
    answer.reset();
    // No step follows: the answer must come inside the call, and with an error text.
    render().CaptureScreen(Path("none"), [&](const std::string& e) { answer = e; });
    ASSERT_TRUE(answer) << "without a renderer nobody would ever answer";
    EXPECT_FALSE(answer->empty());
}

TEST_F(ScreenCaptureTest, APlaceholderUIImageShowsItsColourWithoutTheSpriteNameTag) {
    Image* image = Panel({600, 300});
    headless->Step(2);
    const DrawCommand* cmd = headless->displayList().FindSprite(image->sprite);
    ASSERT_NE(cmd, nullptr);
    EXPECT_TRUE(cmd->ui);
    const std::string path = Path("panel");
    ASSERT_EQ(headless->SaveScreenshot(path), "");
    ScreenPixels px;
    ASSERT_EQ(HeadlessBackend::LoadPng(path, px), "");
    // The tag would sit in the top-left corner, a few pixels in: there the panel is one colour.
    const int x0 = static_cast<int>(cmd->rect.x) + 14, y0 = static_cast<int>(cmd->rect.y) + 4;
    // Taken in the same rows as the strip but at the panel's middle column, away from the corner
    // where a tag would be.
    const ScreenPixels::Rgba fill = px.At(static_cast<int>(cmd->rect.center().x), y0 + 8);
    int differing = 0;
    for (int y = y0; y < y0 + 14; ++y)
        for (int x = x0; x < x0 + 160; ++x) {
            const ScreenPixels::Rgba c = px.At(x, y);
            // Sums the differences of the three channels, which leaves room for slight shading: 8
            // in each makes 24 and passes, 9 in each makes 27 and counts.
            if (std::abs(c.r - fill.r) + std::abs(c.g - fill.g) + std::abs(c.b - fill.b) > 24)
                ++differing;
        }
    EXPECT_EQ(differing, 0) << "the sprite's name is drawn on a UI image";
}

TEST_F(ScreenCaptureTest, AHolePlaceholderDimsAllButACircleInItsMiddle) {
    PlaceholderArt::RegisterRules("capture-test-hole",
                                  {[](const PlaceholderName& name, PlaceholderLook& look) {
                                      // The rule claims this one name and declines others, so the
                                      // panel's own look is not affected.
                                      if (name.name != "probe_capture_hole")
                                          return false;
                                      // Starts from a default look, so nothing already set in it
                                      // mixes with the hole.
                                      look = {};
                                      look.kind = "spotlight";
                                      look.shape = PlaceholderShape::Hole;
                                      look.fill = Color::white();
                                      look.holeRadius = 0.1f;
                                      return true;
                                  }});
    Panel({1000, 700});  // a light wall under the dim
    // Created after the panel in the same canvas, so it is drawn on top.
    auto* rt = GameObject::Create("dim", world.Find("canvas"))->AddComponent<RectTransform>();
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->set_sizeDelta({1000, 1000});
    auto* dim = rt->gameObject()->AddComponent<Image>();
    dim->sprite = "probe_capture_hole";
    // Black at 0.6 leaves about 0.4 of what lies below: a white wall of 765 falls to about 306,
    // well under the limit of 0.6 times the wall, 459.
    dim->color = {0, 0, 0, 0.6f};
    headless->Step(2);
    const DrawCommand* cmd = headless->displayList().FindSprite(dim->sprite);
    ASSERT_NE(cmd, nullptr);
    const std::string path = Path("hole");
    ASSERT_EQ(headless->SaveScreenshot(path), "");
    ScreenPixels px;
    ASSERT_EQ(HeadlessBackend::LoadPng(path, px), "");
    // Offsets are fractions of the dim's drawn size from its centre; the result is the sum of
    // three channels, at most 765.
    auto brightness = [&](float dx, float dy) {
        const ScreenPixels::Rgba c = px.At(static_cast<int>(cmd->rect.center().x + dx * cmd->rect.width),
                                           static_cast<int>(cmd->rect.center().y + dy * cmd->rect.height));
        return c.r + c.g + c.b;
    };
    const int wall = brightness(0, 0);
    EXPECT_GT(wall, 600) << "the middle shows the wall as it is";
    // 0.07 lies within the hole radius of 0.1, and the distances tried next, 0.15 and 0.3, lie
    // outside it.
    EXPECT_GT(brightness(0.07f, 0), 600) << "inside the circle";
    for (float d : {0.15f, 0.3f})
        EXPECT_LT(brightness(d, 0), wall * 0.6) << "outside the circle the dim covers the wall at " << d;
    // Also checks the vertical direction. 0.3 of 1000 is 300 units, still on the wall, whose half
    // height is 350, so the darkness comes from the dim and not from the background.
    EXPECT_LT(brightness(0, -0.3f), wall * 0.6);
}

}  // namespace
