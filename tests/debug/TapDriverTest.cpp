// The tester's taps: which objects a tap by name reaches, and why one that cannot be tapped is
// refused (the runs of --tap print these reasons).
#include <gtest/gtest.h>

#include <string>

#include "debug/TapDriver.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

using namespace engine;

// A 1280 x 720 screen with a 1920 x 1080 reference layout on two canvases.
class TapDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        Input::SetScreenSize({1280, 720});
        world.MakeCurrent();
    }
    void TearDown() override { Input::Reset(); }

    static GameObject* MakeCanvas(const std::string& name, int order) {
        auto* go = GameObject::Create(name);
        go->AddComponent<CanvasScaler>();
        go->AddComponent<Canvas>()->sortingOrder = order;
        return go;
    }
    // A box of `size` canvas units at `position` from the middle; with `catches` an image that
    // catches touches.
    static RectTransform* Box(GameObject* parent, const std::string& name, Vector2 position, Vector2 size,
                              bool catches) {
        auto* rt = GameObject::Create(name, parent)->AddComponent<RectTransform>();
        rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt->set_pivot({0.5f, 0.5f});
        rt->set_sizeDelta(size);
        rt->set_anchoredPosition(position);
        if (catches)
            rt->gameObject()->AddComponent<Image>();
        return rt;
    }

    ManualClock clock;
    World world{&clock};
};

TEST_F(TapDriverTest, TapsTheMiddleOfWhatIsShownAndSaysWhyOtherNamesCannotBeTapped) {
    GameObject* back = MakeCanvas("Back", 0);
    // A button whose icon covers it: the icon's touch is the button's.
    RectTransform* open = Box(back, "OpenButton", {-600, 0}, {300, 150}, true);
    Box(open->gameObject(), "Icon", {0, 0}, {300, 150}, true);
    Box(back, "CoveredButton", {0, 0}, {300, 150}, true);
    Box(back, "AwayButton", {2000, 0}, {300, 150}, true);
    Box(back, "Frame", {600, 300}, {200, 100}, false);
    GameObject* front = MakeCanvas("Front", 5);
    Box(front, "Sheet", {0, 0}, {600, 400}, true);
    world.StepFrame(1.0 / 60);

    struct Case {
        const char* name;
        const char* refusal;  // empty: tapped
    } cases[] = {
        {"OpenButton", ""},
        {"CoveredButton", "is covered by Sheet"},
        {"AwayButton", "is off the screen"},
        {"Frame", "catches no touch"},
        {"NoSuchButton", "names no object that is shown"},
        {"slot:", "names no slot number"},
        {"slot:0", "names no slot number"},
        {"slot:2x", "names no slot number"},
        {"slot:3", "is not a slot of the room shown"},
    };
    for (const Case& c : cases) {
        Vector2 point{-1, -1};
        EXPECT_EQ(TapDriver::TapPoint(c.name, point), c.refusal) << c.name;
    }
    Vector2 point;
    ASSERT_EQ(TapDriver::TapPoint("OpenButton", point), "");
    // (-600, 0) canvas units from the middle of 1920 x 1080 is (360, 540), two thirds of that in
    // pixels.
    EXPECT_NEAR(point.x, 240, 0.5f);
    EXPECT_NEAR(point.y, 360, 0.5f);
}

}  // namespace
