// The UI: rect transforms on canvases, pointer routing to the topmost target, canvas groups,
// clicks, scroll views, layout groups, drawing order and clipping, toggles and sliders.
//
// The screen is 1280 x 720 and every canvas matches the 1920 x 1080 reference layout, so one
// canvas unit is 2/3 of a pixel. A hook registered before any canvas plays the backend's part:
// at the start of each frame's input phase it ends last frame's touch edges and pushes this
// frame's scripted events.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UIRenderPass.h"

using namespace engine;

namespace {

constexpr float kUnit = 2.f / 3.f;  // pixels per canvas unit on the 1280 x 720 screen
// Turns a point in canvas units into screen pixels, both measured from the lower-left corner, so
// Px(960, 540) is (640, 360), the centre. It holds only for the 1280 x 720 screen; tests that
// change the size must not use it afterwards.
Vector2 Px(float canvasX, float canvasY) {
    return {canvasX * kUnit, canvasY * kUnit};
}

// Stands for the board: what the world sees of the touches.
struct WorldTouchProbe : Component {
    // Touches that the UI did not claim, as a running maximum. Compared with allTouches it tells a
    // touch taken by the UI from one that never arrived.
    int worldTouches = 0;
    int allTouches = 0;
    // Keeping the maximum lets a test read the result after the finger has lifted. The fields
    // never fall by themselves, so a test that taps more than once has to zero them in between.
    void Update() override {
        worldTouches = std::max(worldTouches, Input::touchCountForWorld());
        allTouches = std::max(allTouches, Input::touchCount());
    }
};

// The tolerance of 0.05 absorbs rounding in the scaling by 2/3; the label names the failing case,
// since many checks share this helper.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 0.05f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.05f) << what;
    EXPECT_NEAR(actual.width, expected.width, 0.05f) << what;
    EXPECT_NEAR(actual.height, expected.height, 0.05f) << what;
}

// The touch helpers only queue events in pending. Frame steps the world, whose input hook plays
// the queue before the UI and the components see the input, so a test reads results after a Frame
// and not straight after Down or Up.
class UITest : public ::testing::Test {
protected:
    void SetUp() override {
        // Input is static and outlives a fixture, so fingers or a screen size left by another test
        // would leak into this one. TearDown clears it again for the same reason.
        Input::Reset();
        Input::SetScreenSize({1280, 720});
        world.AddHook(FramePhase::Input, [this] {
            Input::BeginFrame();
            // The queue is taken out before it is played, so an event that queued another would
            // put it into the next frame instead of growing the list being walked. A moved-from
            // vector has no promised content, hence the clear.
            auto events = std::move(pending);
            pending.clear();
            for (auto& e : events) e();
        });
        probe = GameObject::Create("board")->AddComponent<WorldTouchProbe>();
    }
    void TearDown() override { Input::Reset(); }

    // Steps are a sixtieth of a second: Frame(120) is 2 s and Frame(600) is 10 s.
    void Frame(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.StepFrame(1.0 / 60);
    }
    void Down(Vector2 p, int finger = 1) {
        // The point and finger are captured by value because the event runs in a later Frame, when
        // the arguments of this call are gone. Several events queued before one Frame arrive in
        // that same frame, in order.
        pending.push_back([=] { Input::PushFinger(finger, TouchPhase::Began, p); });
    }
    void Move(Vector2 p, int finger = 1) {
        pending.push_back([=] { Input::PushFinger(finger, TouchPhase::Moved, p); });
    }
    void Up(Vector2 p, int finger = 1) {
        pending.push_back([=] { Input::PushFinger(finger, TouchPhase::Ended, p); });
    }
    void Cancel(Vector2 p, int finger = 1) {
        pending.push_back([=] { Input::PushFinger(finger, TouchPhase::Canceled, p); });
    }
    // Press and release fall in two separate frames, so the press is seen as held once. It steps
    // the fixture's world, so a test that runs another World has to spell these steps out.
    void Tap(Vector2 p) {
        Down(p);
        Frame();
        Up(p);
        Frame();
    }

    GameObject* MakeCanvas(const std::string& name, int order) {
        auto* go = GameObject::Create(name);
        // The scaler keeps its default settings, and these give the 1920 x 1080 layout that the
        // expected numbers in the tests are based on.
        go->AddComponent<CanvasScaler>();
        go->AddComponent<Canvas>()->sortingOrder = order;
        return go;
    }
    // The size is what is added to the span between the anchors. With equal anchors it is simply
    // the size; with anchors at 0 and 1 on a 1920 wide parent, -40 gives 1880. The position is the
    // offset of the pivot from the anchors.
    static RectTransform* Element(GameObject* parent, const std::string& name, Vector2 anchorMin,
                                  Vector2 anchorMax, Vector2 pivot, Vector2 position, Vector2 size) {
        auto* rt = GameObject::Create(name, parent)->AddComponent<RectTransform>();
        rt->SetAnchors(anchorMin, anchorMax);
        rt->set_pivot(pivot);
        rt->set_sizeDelta(size);
        rt->set_anchoredPosition(position);
        return rt;
    }
    static RectTransform* Centered(GameObject* parent, const std::string& name, Vector2 position,
                                   Vector2 size) {
        return Element(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    }
    // Zero extra size and zero offset between full anchors cover the parent exactly and keep doing
    // so when it changes.
    static RectTransform* Stretched(GameObject* parent, const std::string& name) {
        return Element(parent, name, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    }
    // A button with an image to catch touches, counting its clicks.
    Button* MakeButton(RectTransform* rt) {
        rt->gameObject()->AddComponent<Image>();
        auto* b = rt->gameObject()->AddComponent<Button>();
        // Clicks are counted under the object's name, copied into the listener. Two buttons with
        // the same name in one test would share a count, while a name never clicked reads as 0.
        b->onClick.AddListener([this, name = rt->gameObject()->name()] { ++clicks[name]; });
        return b;
    }
    // Collects what would be drawn from the current state without stepping a frame, so a test can
    // change something and look at the result at once. Rectangles in the list are in pixels from
    // the top-left corner, unlike those of the rect transforms.
    DisplayList Draw() {
        DisplayList list;
        list.width = 1280;
        list.height = 720;
        UIRenderPass::Emit(list);
        return list;
    }
    // The order of the names is the order of drawing, from the bottom up, so comparing positions
    // in this list tells what covers what.
    std::vector<std::string> DrawnSources(const DisplayList& list) {
        std::vector<std::string> out;
        for (auto& c : list.commands) out.push_back(c.sourceName);
        return out;
    }

    World world;
    // Filled by the touch helpers and emptied by the input hook of whichever world is being
    // stepped.
    std::vector<std::function<void()>> pending;
    WorldTouchProbe* probe = nullptr;
    std::map<std::string, int> clicks;
};

// ---------------------------------------------------------------- rect transforms

TEST_F(UITest, AnchorsAndPivotPlaceRectsAndFollowTheScreenShape) {
    // Rectangles are given by their lower-left corner. For the top-right case the pivot sits at
    // (1920 - 10, 1080 - 20) = (1910, 1060), and taking off 200 x 100 gives (1710, 960). On the
    // wider screen the canvas is 864 high, so y becomes 864 - 20 - 100 = 744.
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, position, size;
        Rect at16by9;  // canvas units on 1280 x 720 (canvas 1920 x 1080)
        Rect at20by9;  // on 1600 x 720 (canvas 1920 x 864: matched to width)
    };
    const Case cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {200, 100},
         {860, 490, 200, 100},
         {860, 382, 200, 100}},
        {"top-right corner",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -20},
         {200, 100},
         {1710, 960, 200, 100},
         {1710, 744, 200, 100}},
        {"stretched with insets",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-40, -60},
         {20, 30, 1880, 1020},
         {20, 30, 1880, 804}},
        {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {0, 150}, {0, 10, 1920, 150}, {0, 10, 1920, 150}},
        {"pivot at lower-left",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {0, 0},
         {100, 100},
         {960, 540, 100, 100},
         {960, 432, 100, 100}},
    };
    GameObject* canvas = MakeCanvas("canvas", 0);
    std::vector<RectTransform*> rts;
    for (const Case& c : cases)
        rts.push_back(Element(canvas, c.name, c.anchorMin, c.anchorMax, c.pivot, c.position, c.size));
    // No frame has been stepped: a rectangle is right as soon as it is asked for, and the same
    // holds after the screen size changes below.
    for (size_t i = 0; i < rts.size(); ++i)
        ExpectRect(rts[i]->GetCanvasRect(), cases[i].at16by9, cases[i].name);

    // Screen pixels are canvas units scaled to the screen.
    ExpectRect(rts[1]->GetScreenRect(), {1710 * kUnit, 960 * kUnit, 200 * kUnit, 100 * kUnit},
               "top-right in pixels");
    // A child stretched over its parent with a margin.
    auto* child = Element(rts[0]->gameObject(), "child", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-20, -20});
    // The parent is the centred 200 x 100 box at (860, 490). Taking 20 off both sides leaves 180 x
    // 80, moved in by 10, so the child's rectangle depends on its parent's and not on the canvas.
    ExpectRect(child->GetCanvasRect(), {870, 500, 180, 80}, "child");

    Input::SetScreenSize({1600, 720});
    for (size_t i = 0; i < rts.size(); ++i)
        ExpectRect(rts[i]->GetCanvasRect(), cases[i].at20by9, cases[i].name);
}

TEST_F(UITest, AnEnvelopingBackgroundCoversEveryScreenShapeAtItsOwnRatio) {
    struct Case {
        Vector2 screen;
        AspectRatioFitter::AspectMode mode;
        Rect expected;  // canvas units (the canvas is 1920 wide)
    };
    using Mode = AspectRatioFitter::AspectMode;
    // At 4:3 the canvas is 1920 x 1440. Covering it takes the height 1440 and so a width of 1440 *
    // 16 / 9 = 2560, which hangs over by 320 on both sides. Fitting inside keeps the width of 1920
    // and leaves 180 free above and below.
    const Case cases[] = {
        {{1280, 720}, Mode::EnvelopeParent, {0, 0, 1920, 1080}},
        {{1024, 768}, Mode::EnvelopeParent, {-320, 0, 2560, 1440}},  // 4:3: cropped at the sides
        {{1600, 720}, Mode::EnvelopeParent, {0, -108, 1920, 1080}},  // 20:9: cropped top and bottom
        {{1024, 768}, Mode::FitInParent, {0, 180, 1920, 1080}},
    };
    GameObject* canvas = MakeCanvas("canvas", 0);
    auto* background = Element(canvas, "bg", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {1920, 1080});
    auto* fitter = background->gameObject()->AddComponent<AspectRatioFitter>();
    // One background goes through the cases in turn, so a size from the case before, such as 2560
    // x 1440, must not influence the next.
    for (const Case& c : cases) {
        Input::SetScreenSize(c.screen);
        fitter->aspectMode = c.mode;
        // The fitter gets a frame to react to the new screen and mode before the rectangle is
        // read.
        Frame();
        ExpectRect(background->GetCanvasRect(), c.expected,
                   std::to_string(static_cast<int>(c.screen.x)) + "x" +
                       std::to_string(static_cast<int>(c.screen.y)));
    }
}

TEST_F(UITest, MovesOfTheTransformAreTakenOverIntoTheAnchoredPosition) {
    GameObject* canvas = MakeCanvas("canvas", 0);
    RectTransform* rt = Element(canvas, "corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {200, 100});
    // A tween moves the local position, as popups do.
    Transform& t = rt->gameObject()->transform();
    // The move is in canvas units, so it turns -20 into -120 in the anchored position. If it were
    // not taken over, the next layout would put the element back and a tweened popup would not
    // move.
    t.set_localPosition(t.localPosition() + Vector3{0, -100, 0});
    EXPECT_FLOAT_EQ(rt->anchoredPosition().y, -120);
    // It stays pinned to its corner by that offset when the screen changes shape.
    Input::SetScreenSize({1600, 720});
    // The offset from the corner is kept, not the old place: the top edge is at 864 - 120 = 744,
    // and 100 lower is 644.
    ExpectRect(rt->GetCanvasRect(), {1710, 644, 200, 100}, "after resize");
    // World positions of UI elements are screen pixels.
    t.set_position({100, 100, 0});
    Rect screen = rt->GetScreenRect();
    EXPECT_NEAR(screen.xMax(), 100, 0.05f);
    EXPECT_NEAR(screen.yMax(), 100, 0.05f);
}

// ---------------------------------------------------------------- pointer routing

TEST_F(UITest, PointerEventsReachTheTopmostTargetAndNotTheWorldBelow) {
    GameObject* back = MakeCanvas("back", 0);
    MakeButton(Element(back, "left half", {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {}, {}));
    GameObject* front = MakeCanvas("front", 5);
    MakeButton(Centered(front, "middle", {0, 0}, {400, 400}));
    // The glass covers the whole front canvas and lies above the button there. With raycastTarget
    // off it must let touches through; otherwise none of the cases below would reach a button or
    // the world.
    Stretched(front, "glass")->gameObject()->AddComponent<Image>()->raycastTarget = false;

    struct Case {
        const char* name;
        Vector2 point;
        int middle, leftHalf;
        bool worldSees;
    };
    // The left half ends at x = 960 and the middle box spans 760 to 1160, so x = 900 lies in both,
    // 100 only in the first and 1800 in neither. A touch caught by the UI still counts in
    // allTouches but not for the world.
    const Case cases[] = {
        {"over both: the canvas drawn later wins", Px(900, 540), 1, 0, false},
        {"only the left half", Px(100, 540), 0, 1, false},
        {"no UI: the world's touch", Px(1800, 540), 0, 0, true},
    };
    for (const Case& c : cases) {
        clicks.clear();
        // The probe keeps maxima, so without this the world's touch from one case would still show
        // in the next.
        probe->worldTouches = probe->allTouches = 0;
        Tap(c.point);
        EXPECT_EQ(clicks["middle"], c.middle) << c.name;
        EXPECT_EQ(clicks["left half"], c.leftHalf) << c.name;
        EXPECT_EQ(probe->allTouches, 1) << c.name;
        EXPECT_EQ(probe->worldTouches, c.worldSees ? 1 : 0) << c.name;
    }

    // Raising the back canvas puts it on top.
    back->GetComponent<Canvas>()->sortingOrder = 10;
    clicks.clear();
    Tap(Px(900, 540));
    EXPECT_EQ(clicks["left half"], 1);
    EXPECT_EQ(clicks["middle"], 0);

    // Within a canvas the later sibling is on top; a nested canvas that overrides sorting lifts
    // its element above a higher canvas (how a tutorial lifts one button over its dark layer).
    GameObject* blocker = MakeCanvas("blocker", 50);
    Stretched(blocker, "dark")->gameObject()->AddComponent<Image>();
    RectTransform* lifted = Centered(front, "lifted", {0, 0}, {100, 100});
    MakeButton(lifted);
    // The front canvas has order 5 and the dark layer's canvas 50, so being the last child of its
    // own canvas does not help the lifted button yet.
    EXPECT_EQ(EventSystem::RaycastTop(Px(960, 540))->name(), "dark");
    auto* own = lifted->gameObject()->AddComponent<Canvas>();
    // The nested canvas keeps its parent's order until this is set; only then does its own 100
    // count against the dark layer's 50. The raycast right after it shows that no frame is needed
    // for the change.
    own->overrideSorting = true;
    own->sortingOrder = 100;
    EXPECT_EQ(EventSystem::RaycastTop(Px(960, 540))->name(), "lifted");
    const auto drawn = DrawnSources(Draw());
    // The parent canvas has to leave out a child that draws in its own layer, or the button would
    // appear once beneath the dark layer and once above it.
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "lifted"), 1) << "drawn once, in its own layer";
    EXPECT_GT(std::find(drawn.begin(), drawn.end(), "lifted"), std::find(drawn.begin(), drawn.end(), "dark"));
    clicks.clear();
    Tap(Px(960, 540));
    EXPECT_EQ(clicks["lifted"], 1);
    EXPECT_EQ(clicks["middle"], 0);
}

TEST_F(UITest, CanvasGroupsBlockOrPassTouchesAndDisableControls) {
    struct Case {
        const char* name;
        bool blocksRaycasts, interactable;
        Vector2 point;
        int front, back;
        bool worldSees;
    };
    // The front box spans 760 to 1160 and the back one ends at 960, so x = 900 lies over both and
    // x = 1100 over the front alone. Blocking and being interactable are separate: a group that
    // cannot be used but still blocks swallows the touch, and nobody gets a click.
    const Case cases[] = {
        {"blocking and interactable", true, true, Px(900, 540), 1, 0, false},
        {"not blocking: passes to the UI beneath", false, true, Px(900, 540), 0, 1, false},
        {"not interactable: still blocks", true, false, Px(900, 540), 0, 0, false},
        {"not blocking: passes to the world", false, true, Px(1100, 540), 0, 0, true},
    };
    for (const Case& c : cases) {
        // A fresh world per case means no canvases are left over. The fixture's hook belongs to
        // its own world, so this one needs its own hook, again before any canvas exists. It plays
        // the same pending queue, so Down and Up work unchanged.
        World caseWorld;
        Input::Reset();
        Input::SetScreenSize({1280, 720});
        pending.clear();
        caseWorld.AddHook(FramePhase::Input, [this] {
            Input::BeginFrame();
            auto events = std::move(pending);
            pending.clear();
            for (auto& e : events) e();
        });
        auto* seen = GameObject::Create("board")->AddComponent<WorldTouchProbe>();
        MakeButton(Element(MakeCanvas("back", 0), "back", {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {}, {}));
        RectTransform* front = Centered(MakeCanvas("front", 1), "front", {0, 0}, {400, 400});
        MakeButton(front);
        auto* group = front->gameObject()->AddComponent<CanvasGroup>();
        group->blocksRaycasts = c.blocksRaycasts;
        group->interactable = c.interactable;
        clicks.clear();
        Down(c.point);
        // Frame and Tap would step the fixture's world, where these objects do not live.
        caseWorld.StepFrame(1.0 / 60);
        Up(c.point);
        caseWorld.StepFrame(1.0 / 60);
        EXPECT_EQ(clicks["front"], c.front) << c.name;
        EXPECT_EQ(clicks["back"], c.back) << c.name;
        EXPECT_EQ(seen->worldTouches, c.worldSees ? 1 : 0) << c.name;
        // The button's own flag is never touched here; the answer comes from the group on the same
        // object.
        EXPECT_EQ(front->gameObject()->GetComponent<Button>()->IsInteractable(), c.interactable) << c.name;
    }
    // The last case world is gone by now, so the fixture's own world is made current again before
    // anything else relies on there being one.
    world.MakeCurrent();
}

// The target is fixed by the press, and the release only counts if it falls on that same target.
// What the finger passes over in between makes no difference.
TEST_F(UITest, AClickIsADownAndAnUpOnTheSameTarget) {
    GameObject* canvas = MakeCanvas("canvas", 0);
    MakeButton(Centered(canvas, "A", {-400, 0}, {300, 300}));
    MakeButton(Centered(canvas, "B", {400, 0}, {300, 300}));
    // These are the centres of the two buttons: 960 - 400 = 560 and 960 + 400 = 1360, at half the
    // canvas height.
    const Vector2 a = Px(560, 540), b = Px(1360, 540);
    using Step = std::function<void()>;
    struct Case {
        const char* name;
        std::vector<Step> frames;
        int clicksA, clicksB;
    };
    // One entry in the list is one frame. The last case puts press and release into a single
    // entry, as a very quick tap on a slow frame would, and it must still click.
    const Case cases[] = {
        {"down and up on A", {[&] { Down(a); }, [&] { Up(a); }}, 1, 0},
        {"down on A, up on B", {[&] { Down(a); }, [&] { Up(b); }}, 0, 0},
        {"wander off and come back",
         {[&] { Down(a); }, [&] { Move(b); }, [&] { Move(a); }, [&] { Up(a); }},
         1,
         0},
        {"canceled", {[&] { Down(a); }, [&] { Cancel(a); }}, 0, 0},
        {"down and up within one frame",
         {[&] {
             Down(a);
             Up(a);
         }},
         1,
         0},
    };
    for (const Case& c : cases) {
        clicks.clear();
        for (const Step& s : c.frames) {
            s();
            Frame();
        }
        // One more frame without events lets the release pass, so the next case starts with no
        // finger down.
        Frame();
        EXPECT_EQ(clicks["A"], c.clicksA) << c.name;
        EXPECT_EQ(clicks["B"], c.clicksB) << c.name;
    }

    // Both halves of the tap still arrive on the button; being switched off is what keeps the
    // click from being reported.
    canvas->transform().Find("A")->gameObject()->GetComponent<Button>()->set_interactable(false);
    clicks.clear();
    Tap(a);
    EXPECT_EQ(clicks["A"], 0);
}

// ---------------------------------------------------------------- scroll views

class ScrollTest : public UITest {
protected:
    // Builds a viewport of 400 x 400 in the middle of the canvas, from (760, 340) to (1160, 740),
    // over a list of 20 items of 100. The content is 2000 high, so it can scroll by 2000 - 400 =
    // 1600.
    void SetUp() override {
        UITest::SetUp();
        GameObject* canvas = MakeCanvas("canvas", 0);
        RectTransform* view = Centered(canvas, "scroll", {0, 0}, {400, 400});
        // The image gives the viewport something to catch a touch with, and the mask cuts both
        // drawing and touches to its rectangle.
        view->gameObject()->AddComponent<Image>();
        view->gameObject()->AddComponent<RectMask2D>();
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        scroll->horizontal = false;
        // Anchored and pivoted at the top edge, the content hangs down from the viewport's top. It
        // grows downwards with its list, and an anchored y of 0 means scrolled to the start.
        content = Element(view->gameObject(), "content", {0, 1}, {1, 1}, {0.5f, 1}, {}, {});
        auto* list = content->gameObject()->AddComponent<VerticalLayoutGroup>();
        list->childControlWidth = list->childForceExpandWidth = true;
        list->resizeToContentHeight = true;
        for (int i = 0; i < 20; ++i) {
            // The width of 0 is filled in by the layout group, which controls and expands widths;
            // the height of 100 is the item's own.
            RectTransform* item = Centered(content->gameObject(), "item" + std::to_string(i), {}, {0, 100});
            MakeButton(item);
            items.push_back(item);
        }
        scroll->content = content;
        // One frame lets the scroll view see its finished content before a test begins.
        Frame();
    }
    // Grows as the list scrolls towards its end: 0 at the top, 1600 at the bottom, and below 0
    // while it is pulled past the top.
    float ContentY() { return content->anchoredPosition().y; }

    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<RectTransform*> items;
};

TEST_F(ScrollTest, ReleasedDragGlidesOnThenSettlesWithinItsLimits) {
    // The top stays at the viewport's 740, so the lower edge is at 740 - 2000 = -1260.
    ExpectRect(content->GetCanvasRect(), {760, -1260, 400, 2000}, "content sized by its list");
    // Drag up by 200 pixels over ten frames, starting on an item.
    Vector2 p = Px(960, 590);
    Down(p);
    Frame();
    for (int i = 0; i < 10; ++i) {
        p.y += 20;
        Move(p);
        Frame();
    }
    const float atRelease = ContentY();
    // The finger travels 200 pixels, which is 300 units. The limit is lower because the first part
    // of the movement goes into recognising the drag.
    EXPECT_GT(atRelease, 250);
    Up(p);
    Frame();
    EXPECT_GT(scroll->velocity().y, 0);
    Frame(10);
    // The finger is gone, so further movement can only come from the speed it left behind.
    EXPECT_GT(ContentY(), atRelease) << "inertia carries the content on";
    Frame(600);
    // The comparison with 0 is exact: the speed must really stop after 10 s and not go on
    // shrinking for ever.
    EXPECT_EQ(scroll->velocity().y, 0) << "and it comes to rest";
    EXPECT_GT(ContentY(), atRelease);
    EXPECT_LE(ContentY(), 1600);
    // The press was on item1, 150 below the content's top, and the item moves along with the
    // finger, so the release is over it as well. Only the drag can keep this from being a click.
    EXPECT_EQ(clicks["item1"], 0) << "a drag is not a click";

    // Pulled down past the top, the content lags behind the finger, then springs back exactly.
    scroll->set_verticalNormalizedPosition(1);
    EXPECT_NEAR(ContentY(), 0, 1e-3f);
    p = Px(960, 540);
    Down(p);
    Frame();
    for (int i = 0; i < 5; ++i) {
        p.y -= 60;
        Move(p);
        Frame();
    }
    const float pulled = ContentY();
    // The content must follow past its edge to some degree, or the pull would feel dead; the next
    // check limits it to less than half of the finger's 360 units.
    EXPECT_LT(pulled, 0);
    // The finger moved 240 pixels (360 units) after the drag began; the content far less.
    EXPECT_GT(pulled, -180) << "resistance past the edge";
    Up(p);
    // 2 s are enough for the spring to bring the content back to its edge and to rest there
    // without swinging.
    Frame(120);
    EXPECT_NEAR(ContentY(), 0, 1e-3f);
    EXPECT_EQ(scroll->velocity().y, 0);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-5f);
}

TEST_F(ScrollTest, ScrollToAndClippedTouches) {
    // The top of item10 is 10 * 100 = 1000 below the start, and that is how far the content moves
    // to bring it to the viewport's top.
    scroll->ScrollTo(items[10]);
    EXPECT_NEAR(ContentY(), 1000, 1e-3f);
    // Item19 starts at 1900, but the content may move by 1600 at most, so it ends up at the bottom
    // of the view instead.
    scroll->ScrollTo(items[19]);
    EXPECT_NEAR(ContentY(), 1600, 1e-3f) << "kept within the content";
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-5f);
    // Items hidden now count at once, before any frame has laid the list out again.
    for (int i = 15; i < 20; ++i) items[static_cast<size_t>(i)]->gameObject()->SetActive(false);
    // With 15 items left the content is 1500 high and can scroll by 1100. Using the height of the
    // last frame would give 1600 and show empty space.
    scroll->set_verticalNormalizedPosition(0);
    EXPECT_NEAR(ContentY(), 1100, 1e-3f);
    for (int i = 15; i < 20; ++i) items[static_cast<size_t>(i)]->gameObject()->SetActive(true);
    scroll->set_verticalNormalizedPosition(1);

    // item1 is in view; item5 lies below the viewport: its rectangle is on screen but masked.
    Tap(Px(960, 590));
    // At y = 590 the finger is 150 below the top of the viewport, which is in item1.
    EXPECT_EQ(clicks["item1"], 1);
    probe->worldTouches = 0;
    // 190 is 550 below the list's top, so it is inside item5, but the viewport ends at 340. The
    // mask has to hold for touches too, and the world then gets this one.
    Tap(Px(960, 190));
    EXPECT_EQ(clicks["item5"], 0);
    EXPECT_EQ(probe->worldTouches, 1) << "nothing of the UI there";

    // Drawing: the items inside the mask's clip, the rest culled.
    DisplayList list = Draw();
    auto sources = DrawnSources(list);
    auto clip = std::find_if(list.commands.begin(), list.commands.end(),
                             [](const DrawCommand& c) { return c.kind == DrawKind::PushClip; });
    // An assertion that stops the test, because the next check dereferences the iterator.
    ASSERT_NE(clip, list.commands.end());
    ExpectRect(clip->rect, {760 * kUnit, 340 * kUnit, 400 * kUnit, 400 * kUnit}, "clip in top-left pixels");
    // The clip must be closed after the last item, or whatever is drawn next would be cut to the
    // viewport as well.
    EXPECT_EQ(list.commands.back().kind, DrawKind::PopClip);
    EXPECT_NE(list.FindBySource("item3"), nullptr);
    // Item4 begins exactly where the viewport ends, 400 below its top. Touching the edge does not
    // count as being visible.
    EXPECT_EQ(list.FindBySource("item4"), nullptr);
}

// ---------------------------------------------------------------- layout groups

TEST_F(UITest, HorizontalLayoutPlacesChildrenByPaddingSpacingAndAlignment) {
    struct Case {
        TextAnchor alignment;
        Rect expected[3];
    };
    // The row covers (660, 440) to (1260, 640), and the padding is left, right, top, bottom. Upper
    // left starts at x = 670 with tops at 635. Centred, the children and gaps take 320 of the 570
    // inside the padding, so the first is pushed by 125 to 795. Lower right ends at 1240 and
    // stands on 455.
    const Case cases[] = {
        {TextAnchor::UpperLeft, {{670, 585, 100, 50}, {780, 555, 150, 80}, {940, 615, 50, 20}}},
        {TextAnchor::MiddleCenter, {{795, 520, 100, 50}, {905, 505, 150, 80}, {1065, 535, 50, 20}}},
        {TextAnchor::LowerRight, {{920, 455, 100, 50}, {1030, 455, 150, 80}, {1190, 455, 50, 20}}},
    };
    GameObject* canvas = MakeCanvas("canvas", 0);
    RectTransform* row = Centered(canvas, "row", {0, 0}, {600, 200});
    auto* group = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    group->padding = {10, 20, 5, 15};
    group->spacing = 10;
    std::vector<RectTransform*> children = {Centered(row->gameObject(), "a", {}, {100, 50}),
                                            Centered(row->gameObject(), "b", {}, {150, 80}),
                                            Centered(row->gameObject(), "c", {}, {50, 20})};
    for (const Case& c : cases) {
        // The alignment is changed and the rectangles are read with no frame in between, so asking
        // for a child's rectangle has to bring its group's layout up to date first.
        group->childAlignment = c.alignment;
        for (int i = 0; i < 3; ++i)
            ExpectRect(
                children[static_cast<size_t>(i)]->GetCanvasRect(), c.expected[i],
                "alignment " + std::to_string(static_cast<int>(c.alignment)) + " child " + std::to_string(i));
    }
    // An inactive child takes no room.
    children[0]->gameObject()->SetActive(false);
    group->childAlignment = TextAnchor::UpperLeft;
    // The second child moves to the first one's x of 670; neither the width nor the spacing of the
    // hidden child is kept.
    ExpectRect(children[1]->GetCanvasRect(), {670, 555, 150, 80}, "after hiding the first");
}

TEST_F(UITest, VerticalLayoutSharesTheHeightAndFollowsItsGroup) {
    GameObject* canvas = MakeCanvas("canvas", 0);
    RectTransform* column = Centered(canvas, "column", {0, 0}, {300, 400});
    auto* group = column->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->spacing = 20;
    // The group decides both sizes, so the rows' own 100 x 100 is overridden: they get the full
    // width of 300 and an equal share of the height.
    group->childControlWidth = group->childControlHeight = true;
    group->childForceExpandWidth = group->childForceExpandHeight = true;
    std::vector<RectTransform*> rows;
    for (const char* n : {"r0", "r1", "r2"})
        rows.push_back(Centered(column->gameObject(), n, {}, {100, 100}));
    // Two gaps of 20 leave 360 of the 400, so a row is 120 high, and the first begins 120 below
    // the top at 740.
    ExpectRect(rows[0]->GetCanvasRect(), {810, 620, 300, 120}, "first row");
    ExpectRect(rows[2]->GetCanvasRect(), {810, 340, 300, 120}, "last row");
    // Shrinking the group shrinks its rows: sizes the group gave never hold it open.
    column->set_sizeDelta({300, 220});
    // The column now spans 430 to 650. After the gaps 180 remain, 60 for each row, which is less
    // than the 120 they were given before.
    ExpectRect(rows[2]->GetCanvasRect(), {810, 430, 300, 60}, "last row after shrinking");
}

TEST_F(UITest, GridLayoutFillsCellsFromItsStartCorner) {
    GameObject* canvas = MakeCanvas("canvas", 0);
    RectTransform* area = Centered(canvas, "grid", {0, 0}, {600, 400});
    auto* grid = area->gameObject()->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 100};
    grid->spacing = {10, 10};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 2;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i)
        cells.push_back(Centered(area->gameObject(), "cell" + std::to_string(i), {}, {10, 10}));
    // The grid's top-left corner is (660, 740). The second cell is one cell and one gap to the
    // right, 660 + 110 = 770; the fifth opens the third row, 740 - 220 - 100 = 420.
    ExpectRect(cells[1]->GetCanvasRect(), {770, 640, 100, 100}, "upper-left: second cell");
    ExpectRect(cells[4]->GetCanvasRect(), {660, 420, 100, 100}, "upper-left: fifth cell");
    grid->startCorner = GridLayoutGroup::Corner::LowerRight;
    // Two columns and three rows form a block of 210 x 320 that stays at the upper left of the
    // area. The start corner only changes the filling inside the block, so the first cell goes to
    // its lower right and the fifth to its upper right.
    ExpectRect(cells[0]->GetCanvasRect(), {770, 420, 100, 100}, "lower-right: first cell");
    ExpectRect(cells[4]->GetCanvasRect(), {770, 640, 100, 100}, "lower-right: fifth cell");
    grid->startCorner = GridLayoutGroup::Corner::UpperLeft;
    grid->constraint = GridLayoutGroup::Constraint::Flexible;
    // Five cells and four gaps take 540 of the 600, while a sixth cell would need 650. The fifth
    // cell is therefore at 660 + 4 * 110 = 1100.
    ExpectRect(cells[4]->GetCanvasRect(), {1100, 640, 100, 100}, "flexible: one row of five");
}

// ---------------------------------------------------------------- drawing

TEST_F(UITest, DrawsCanvasesBySortOrderThenHierarchyWithGroupAlphaAndPressTint) {
    // The canvas with the higher order is created first, so drawing by creation would fail the
    // check below.
    GameObject* top = MakeCanvas("top", 3);
    Centered(top, "over", {}, {100, 100})->gameObject()->AddComponent<Image>()->sprite = "ui_over";
    GameObject* bottom = MakeCanvas("bottom", 1);
    RectTransform* b1 = Centered(bottom, "b1", {-300, 0}, {200, 200});
    b1->gameObject()->AddComponent<Image>();
    Centered(b1->gameObject(), "b1child", {}, {50, 50})->gameObject()->AddComponent<Image>()->color = {
        1, 1, 1, 0.8f};
    Centered(bottom, "b2", {300, 0}, {200, 200})->gameObject()->AddComponent<Image>();
    RectTransform* gone = Centered(b1->gameObject(), "invisible", {}, {50, 50});
    // An element whose alpha is 0 is left out of the list altogether instead of being drawn
    // unseen.
    gone->gameObject()->AddComponent<Image>()->color = {1, 1, 1, 0};

    b1->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    DisplayList list = Draw();
    // Within a canvas a parent comes before its children, and its children before its next
    // sibling: b1child is drawn ahead of b2.
    EXPECT_EQ(DrawnSources(list), (std::vector<std::string>{"b1", "b1child", "b2", "over"}));
    EXPECT_EQ(list.FindBySource("over")->layer, "top");
    EXPECT_EQ(list.FindBySource("over")->order, 3);
    // The group sits on the parent and multiplies the child's own alpha: 0.5 * 0.8 = 0.4.
    EXPECT_FLOAT_EQ(list.FindBySource("b1child")->color.a, 0.4f);
    // The box reaches up to 640 on a canvas 1080 high, so measured from the top its edge is at
    // 1080 - 640 = 440.
    ExpectRect(list.FindBySource("b2")->rect, {1160 * kUnit, 440 * kUnit, 200 * kUnit, 200 * kUnit},
               "b2 top-left");

    // A pressed button is tinted until it is released.
    MakeButton(Centered(bottom, "press me", {0, -400}, {200, 100}));
    const Vector2 p = Px(960, 140);
    Down(p);
    Frame();
    // The tint is at full strength after the one frame with the press, and gone after the one with
    // the release; no fade is spread over several frames.
    EXPECT_FLOAT_EQ(Draw().FindBySource("press me")->color.r, 0.784f);
    Up(p);
    Frame();
    EXPECT_FLOAT_EQ(Draw().FindBySource("press me")->color.r, 1.f);
}

TEST_F(UITest, TextWrapsInItsRectAndRightToLeftLinesAreReordered) {
    GameObject* canvas = MakeCanvas("canvas", 0);
    RectTransform* box = Centered(canvas, "label", {}, {300, 400});
    auto* text = box->gameObject()->AddComponent<Text>();
    // Font sizes are canvas units and scale with the screen like everything else: 30 * 2 / 3 = 20.
    // The box is 300 wide, which is 200 pixels.
    text->fontSize = 30;  // 20 pixels
    text->alignment = TextAnchor::MiddleCenter;
    text->set_text("one two three four five six");
    const DisplayList list = Draw();
    const DrawCommand* cmd = list.FindBySource("label");
    ASSERT_NE(cmd, nullptr);
    EXPECT_FLOAT_EQ(cmd->fontSize, 20);
    EXPECT_EQ(cmd->alignH, TextAlignH::Center);
    EXPECT_EQ(cmd->alignV, TextAlignV::Middle);
    EXPECT_GT(std::count(cmd->text.begin(), cmd->text.end(), '\n'), 0) << cmd->text;
    size_t start = 0;
    // Goes through the lines, including the last one, which has no newline after it. Each must fit
    // the 200 pixels when measured by the same metrics that did the wrapping.
    while (start <= cmd->text.size()) {
        size_t nl = cmd->text.find('\n', start);
        std::string line = cmd->text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        EXPECT_LE(FontMetrics::Current().MeasureWidth(line, 20), 200.01f) << line;
        if (nl == std::string::npos)
            break;
        start = nl + 1;
    }

    // A backend's font that measures wider lays the same text out again.
    struct WideMetrics : FontMetrics {
        float MeasureWidth(std::string_view utf8, float px) const override {
            return static_cast<float>(utf8.size()) * px;
        }
        float LineHeight(float px) const override { return px; }
    } wide;
    // Draws afresh on each call, so the count shows whether the text noticed a change of metrics
    // although its string and box stayed the same.
    const auto lineCount = [&] {
        const DisplayList l = Draw();
        const std::string& t = l.FindBySource("label")->text;
        return std::count(t.begin(), t.end(), '\n') + 1;
    };
    const auto estimated = lineCount();
    FontMetrics::SetCurrent(&wide);
    EXPECT_GT(lineCount(), estimated);
    // A null pointer brings back the built-in metrics. This has to happen before the test ends,
    // since the current metrics point at a local object. The line count must return to what it
    // was, so the wide layout is not kept.
    FontMetrics::SetCurrent(nullptr);
    EXPECT_EQ(lineCount(), estimated);

    text->set_text("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D");  // "shalom olam"
    // The letters come out in the order they are seen, last one first. The reversal works on whole
    // characters: the two bytes of a letter stay in their order, or the text would no longer be
    // valid UTF-8.
    EXPECT_EQ(Draw().FindBySource("label")->text,
              "\xD7\x9D\xD7\x9C\xD7\x95\xD7\xA2 \xD7\x9D\xD7\x95\xD7\x9C\xD7\xA9");
}

// ---------------------------------------------------------------- toggles and sliders

TEST_F(UITest, ToggleGroupKeepsOneOnAndSliderFollowsTheDrag) {
    GameObject* canvas = MakeCanvas("canvas", 0);
    auto* group = canvas->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> events;
    for (int i = 0; i < 3; ++i) {
        RectTransform* rt = Centered(canvas, "t" + std::to_string(i),
                                     {-600.f + 300.f * static_cast<float>(i), 300}, {200, 100});
        rt->gameObject()->AddComponent<Image>();
        auto* t = rt->gameObject()->AddComponent<Toggle>();
        t->graphic = Centered(rt->gameObject(), "check", {}, {50, 50})->gameObject()->AddComponent<Image>();
        // The first toggle is switched on before it joins the group and before the listener is
        // attached, so setting up leaves the event list empty.
        t->SetIsOnWithoutNotify(i == 0);
        t->set_group(group);
        // The index is copied because it changes with the loop, while the list is shared by
        // reference so that the order across the toggles can be seen.
        t->onValueChanged.AddListener(
            [&events, i](bool on) { events.push_back("t" + std::to_string(i) + (on ? "+" : "-")); });
        toggles.push_back(t);
    }
    Tap(Px(660, 840));  // t1
    // The group switches the old toggle off before the new one reports on, so a listener never
    // finds two of them on.
    EXPECT_EQ(events, (std::vector<std::string>{"t0-", "t1+"}));
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[1]->isOn());
    // The check mark follows the state at once and is hidden by its alpha; its object stays
    // active.
    EXPECT_FLOAT_EQ(toggles[0]->graphic->fadeAlpha(), 0);
    events.clear();
    Tap(Px(660, 840));
    EXPECT_TRUE(events.empty()) << "the one that is on stays on";
    EXPECT_TRUE(toggles[1]->isOn());

    RectTransform* bar = Centered(canvas, "slider", {0, -300}, {400, 40});
    bar->gameObject()->AddComponent<Image>();
    auto* slider = bar->gameObject()->AddComponent<Slider>();
    // The fill lies in its own area that spans the bar, so an anchor given as a fraction of the
    // area is also that fraction of the bar.
    RectTransform* fill = Stretched(Stretched(bar->gameObject(), "fill area")->gameObject(), "fill");
    slider->fillRect = fill;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    // Starts outside the slider's range of 0 to 10, so a listener that is never called cannot pass
    // for a reported value.
    float reported = -1;
    slider->onValueChanged.AddListener([&](float v) { reported = v; });
    // The bar spans 760 to 1160, so this is 10 units in, or 0.25 on the scale. The move ends 310
    // units in, 310 / 400 * 10 = 7.75, and whole numbers make that 8.
    Vector2 p = Px(770, 240);  // left end of the bar
    Down(p);
    Frame();
    p.x += 300 * kUnit;  // to 7.75 on the scale
    Move(p);
    Frame();
    Up(p);
    Frame();
    EXPECT_FLOAT_EQ(slider->value(), 8);  // 7.5 rounds to 8
    EXPECT_FLOAT_EQ(reported, 8);
    // The fill's right anchor is the rounded value's share of the range, 8 / 10, and not the
    // finger's own 0.775.
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.8f);

    slider->set_interactable(false);
    // This tap near the left end would bring the value down to 0 if the slider still listened.
    Tap(Px(770, 240));
    EXPECT_FLOAT_EQ(slider->value(), 8);
}

}  // namespace
