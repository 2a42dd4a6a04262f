// Screen quadrants, camera fitting, panels pushed apart, the safe-area correction, canvas order,
// sorting groups, the alpha threshold, the zoom driver, the mask switch and handle tests.
#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/services/SceneObjectUtil.h"
#include "framework/ui/CanvasChangeOrder.h"
#include "framework/ui/ImageRayIgnoreAlpha.h"
#include "framework/ui/MultiScaleCamera.h"
#include "framework/ui/NotOverLapRect.h"
#include "framework/ui/SafeAreaRuntimePadding.h"
#include "framework/ui/ScreenSize.h"
#include "framework/ui/SpriteMaskControl.h"
#include "framework/ui/UIZoom.h"
#include "framework/ui/VxSortingGroup.h"

using namespace engine;
using namespace VexaFramework;

namespace {

// Each test builds a few objects in a fresh world, lets one layout component act on them and reads
// back positions, orders, scales or camera sizes. Components act at different moments: some when
// their object is activated, some on a frame of the world, others on a direct call, and the tests
// trigger each in its own way. Sleeping serves the first kind: fields are filled while the object
// is inactive, then SetActive starts it. Input and Screen hold static state that outlives the
// world, so it is set before each test and cleared after it.
class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        Input::SetScreenSize({1920, 1080});
        // An empty area stands for a screen without insets, which the safe-area test relies on for
        // its first half.
        Screen::SetSafeArea({});
    }
    void TearDown() override {
        Screen::SetSafeArea({});
        Input::Reset();
    }
    // A component added to an inactive object, so that its fields are set before it wakes.
    template <class T>
    T* Sleeping(const std::string& name, GameObject* parent = nullptr) {
        auto* go = GameObject::Create(name, parent);
        go->SetActive(false);
        return go->AddComponent<T>();
    }
    GameObject* MakeCanvas() {
        auto* go = GameObject::Create("canvas");
        go->AddComponent<CanvasScaler>();
        go->AddComponent<Canvas>();
        return go;
    }
    static RectTransform* Panel(GameObject* parent, const std::string& name, Vector2 position, Vector2 size) {
        auto* rt = GameObject::Create(name, parent)->AddComponent<RectTransform>();
        rt->set_sizeDelta(size);
        rt->set_anchoredPosition(position);
        return rt;
    }
    World world;
};

// The numbers run clockwise from the top left, with y pointing up. A zero x goes to the right and
// a zero y to the bottom, so the centre is 2 and (-3, 0) is 3.
TEST_F(LayoutTest, QuadrantsCountAxesAsRightAndBottom) {
    struct Case {
        Vector2 p;
        int32_t quadrant;
    } cases[] = {{{-1, 1}, 0}, {{1, 1}, 1}, {{1, -1}, 2}, {{-1, -1}, 3},
                 {{0, 0}, 2},  {{0, 5}, 1}, {{-3, 0}, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(ScreenSize::GetWhereAmIOnScreen(c.p), c.quadrant) << c.p.x << "," << c.p.y;
}

TEST_F(LayoutTest, CameraFitFollowsThePolicy) {
    auto* camera = GameObject::Create("cam")->AddComponent<Camera>();
    auto* fitter = GameObject::Create("fit")->AddComponent<MultiScaleCamera>();
    // The camera size is half the visible height in units: 1080 / 100 / 2 = 5.4. Keeping the width
    // instead scales it by the ratio of the aspects, so 2400x1080 gives 5.4 * 1.7778 / 2.2222 =
    // 4.32.
    fitter->desiredWidth = 1920;
    fitter->desiredHeight = 1080;
    fitter->pixelsToUnits = 100;
    struct Case {
        ScalePolicy policy;
        float w, h;
        float size;
        bool aspectSet;
    } cases[] = {
        {ScalePolicy::FIXED_HEIGHT, 2400, 1080, 5.4f, false},
        {ScalePolicy::FIXED_HEIGHT, 1024, 768, 5.4f, false},
        {ScalePolicy::FIXED_WIDTH, 2400, 1080, 5.4f * (1920.f / 1080.f) / (2400.f / 1080.f), false},
        {ScalePolicy::EXACT_FIT, 1024, 768, 5.4f, true},
        {ScalePolicy::NO_BORDER, 2400, 1080, 4.32f, false},
        {ScalePolicy::STRETCH, 2400, 1080, 5.4f, true},
        {ScalePolicy::SHOW_ALL, 2400, 1080, 3.f, false},
        {static_cast<ScalePolicy>(9), 2400, 1080, 0.f, false},
    };
    for (const Case& c : cases) {
        // Starting from 3 shows which policies leave the size alone: SHOW_ALL keeps it, while an
        // unknown policy sets 0. The aspect is cleared as well, or a value set by an earlier case
        // would carry over.
        camera->orthographicSize = 3;
        camera->ResetAspect();
        fitter->scalePolicy = c.policy;
        fitter->Fit(camera, c.w, c.h);
        EXPECT_NEAR(camera->orthographicSize, c.size, 1e-4)
            << static_cast<int>(c.policy) << " at " << c.w << "x" << c.h;
        EXPECT_EQ(camera->aspectIsSet(), c.aspectSet) << static_cast<int>(c.policy);
    }
}

TEST_F(LayoutTest, GamesCameraFitsTheWidthOnNarrowScreensWhateverItsPolicy) {
    auto* camera = GameObject::Create("cam")->AddComponent<Camera>();
    auto* fitter = GameObject::Create("fit")->AddComponent<MultiScaleCameraNestwell>();
    fitter->scalePolicy = ScalePolicy::FIXED_HEIGHT;
    fitter->Fit(camera, 1024, 768);
    EXPECT_EQ(fitter->scalePolicy, ScalePolicy::FIXED_WIDTH);
    // 1024x768 has an aspect of 1.3333, narrower than 16:9, so the size grows to 5.4 * 1.7778 /
    // 1.3333 = 7.2 to keep the full width in view.
    EXPECT_NEAR(camera->orthographicSize, 7.2f, 1e-4);
    // The narrow fit wrote FIXED_WIDTH into the field, so the policy has to be set again before
    // the wide screen is tried.
    fitter->scalePolicy = ScalePolicy::FIXED_HEIGHT;
    fitter->Fit(camera, 2400, 1080);
    EXPECT_NEAR(camera->orthographicSize, 5.4f, 1e-4);
    // SHOW_ALL is not replaced even on a narrow screen, and the camera keeps the size it had.
    fitter->scalePolicy = ScalePolicy::SHOW_ALL;
    camera->orthographicSize = 3;
    fitter->Fit(camera, 1024, 768);
    EXPECT_EQ(fitter->scalePolicy, ScalePolicy::SHOW_ALL);
    EXPECT_EQ(camera->orthographicSize, 3.f);
}

TEST_F(LayoutTest, PanelsApartOrTouchingStayAndCoincidingOnesArePushedDiagonally) {
    GameObject* canvas = MakeCanvas();
    // The pusher is never activated; the test calls CheckOverLap itself, so the moves counted are
    // those of this one call.
    auto* pusher = Sleeping<NotOverLapRect>("pusher", canvas);
    RectTransform* boundary = Panel(canvas, "boundary", {0, 0}, {1920, 1080});
    RectTransform* a = Panel(canvas, "a", {0, 0}, {200, 100});
    RectTransform* touching = Panel(canvas, "touching", {200, 0}, {200, 100});
    pusher->boundaryRect = boundary;
    pusher->targetRects = {a, touching};
    // The panels are 200 wide and 200 apart, so they share an edge and nothing more, which doesn't
    // count as overlap.
    EXPECT_EQ(pusher->CheckOverLap(), 0);
    EXPECT_EQ(touching->anchoredPosition(), (Vector2{200, 0}));

    RectTransform* same = Panel(canvas, "same", {0, 0}, {200, 100});
    pusher->targetRects = {a, same};
    EXPECT_EQ(pusher->CheckOverLap(), 1);
    // Of two panels in the same place the later one in the list moves, by 250 on both axes, and
    // the first stays.
    EXPECT_EQ(same->anchoredPosition(), (Vector2{250, 250}));
    EXPECT_EQ(a->anchoredPosition(), (Vector2{0, 0}));
}

TEST_F(LayoutTest, PushTurnsBackWherePanelSticksOutOfTheBoundary) {
    GameObject* canvas = MakeCanvas();
    auto* pusher = Sleeping<NotOverLapRect>("pusher", canvas);
    RectTransform* boundary = Panel(canvas, "boundary", {0, 0}, {600, 400});
    RectTransform* a = Panel(canvas, "a", {250, 200}, {200, 100});
    RectTransform* b = Panel(canvas, "b", {250, 200}, {200, 100});  // its right and top edges stick out
    pusher->boundaryRect = boundary;
    pusher->targetRects = {a, b};
    pusher->CheckOverLap();
    // The boundary reaches to 300 and 200, but b ends at 350 and 250. Both axes are therefore
    // pushed the other way, by the same 250: 250 - 250 = 0 and 200 - 250 = -50.
    EXPECT_EQ(b->anchoredPosition(), (Vector2{0, -50}));
}

TEST_F(LayoutTest, PanelsThatCannotFitApartStopAfterTheCap) {
    GameObject* canvas = MakeCanvas();
    auto* pusher = Sleeping<NotOverLapRect>("pusher", canvas);
    RectTransform* boundary = Panel(canvas, "boundary", {0, 0}, {10, 10});
    pusher->boundaryRect = boundary;
    for (int i = 0; i < 4; ++i)
        pusher->targetRects.emplace_back(Panel(canvas, "p" + std::to_string(i), {0, 0}, {900, 900}));
    // Four panels of 900 can't be separated inside 10 by 10, so without a limit the pushing could
    // go on forever. Only the bound is checked, as the final positions have no meaning here.
    EXPECT_LE(pusher->CheckOverLap(), NotOverLapRect::MaxMoves);
}

TEST_F(LayoutTest, SafeAreaCorrectionOnlyWithoutASideInset) {
    GameObject* canvas = MakeCanvas();
    RectTransform* bar = Panel(canvas, "bar", {10, 20}, {100, 100});
    auto* full = Sleeping<SafeAreaRuntimePadding>("full");
    full->targetRectTransform = bar;
    full->defaultAnchorPosition = {0, -40};
    full->gameObject()->SetActive(true);
    // The default position replaces the old one; had it been added, the result would be (10, -20).
    EXPECT_EQ(bar->anchoredPosition(), (Vector2{0, -40}));

    bar->set_anchoredPosition({10, 20});
    // Set before the second component wakes, since the decision falls on activation. The area
    // starts at 80 and ends at 1840 of 1920, an inset of 80 on each side, and the bar keeps its
    // place.
    Screen::SetSafeArea({80, 0, 1760, 1080});
    auto* notched = Sleeping<SafeAreaRuntimePadding>("notched");
    notched->targetRectTransform = bar;
    notched->defaultAnchorPosition = {0, -40};
    notched->gameObject()->SetActive(true);
    EXPECT_EQ(bar->anchoredPosition(), (Vector2{10, 20}));
}

TEST_F(LayoutTest, CanvasOrderChangesAndReturnsToTheOrderItWokeWith) {
    GameObject* canvas = MakeCanvas();
    // The order must be in place before the changer wakes, because that is when it notes the value
    // to return to.
    canvas->GetComponent<Canvas>()->sortingOrder = 3;
    auto* changer = Sleeping<CanvasChangeOrder>("changer");
    changer->targetCanvas = canvas->GetComponent<Canvas>();
    changer->gameObject()->SetActive(true);
    changer->ChangeOrder(6);
    EXPECT_EQ(canvas->GetComponent<Canvas>()->sortingOrder, 6);
    changer->ReturnToDefault();
    EXPECT_EQ(canvas->GetComponent<Canvas>()->sortingOrder, 3);
}

TEST_F(LayoutTest, SortingGroupSetsEveryNestedRendererButItsOwn) {
    GameObject* root = GameObject::Create("sofa");
    auto* own = root->AddComponent<SpriteRenderer>();
    own->set_sortingOrder(1);
    auto* child = GameObject::Create("cover", root)->AddComponent<SpriteRenderer>();
    // The particle system sits two levels below the child, under an object without a renderer, so
    // the search has to go through the whole tree and not just direct children.
    auto* deep = GameObject::Create("sparks", GameObject::Create("fx", child->gameObject()))
                     ->AddComponent<ParticleSystem>();
    auto* group = root->AddComponent<VxSortingGroup>();
    group->SortingLayer = "Effect4";
    group->orderInLayer = 12;
    // The fields were filled after the component was added to an active object, so the group is
    // applied by hand.
    group->Apply();
    EXPECT_EQ(child->sortingLayerName(), "Effect4");
    EXPECT_EQ(child->sortingOrder(), 12);
    EXPECT_EQ(deep->sortingLayerName(), "Effect4");
    EXPECT_EQ(deep->sortingOrder(), 12);
    EXPECT_EQ(own->sortingOrder(), 1);
    EXPECT_NE(own->sortingLayerName(), "Effect4");
}

TEST_F(LayoutTest, ZoomAddsPerChangeAndStaysBetweenItsBounds) {
    auto* go = GameObject::Create("zoom");
    go->transform().set_localScale({2, 2, 2});
    auto* zoom = go->AddComponent<UIZoom>();
    world.StepFrame(0.016);
    EXPECT_EQ(go->transform().localScale(), (Vector3{2, 2, 2}));  // deltaF equals the value applied
    zoom->deltaF = 5;
    world.StepFrame(0.016);
    EXPECT_NEAR(go->transform().localScale().x, 2.5f, 1e-5);
    world.StepFrame(0.016);
    EXPECT_NEAR(go->transform().localScale().x, 2.5f, 1e-5);  // only a change adds
    // The step is far too large on purpose: the scale is held at 20, and the opposite step brings
    // it down to 2 and no further.
    zoom->deltaF = 1000;
    world.StepFrame(0.016);
    EXPECT_EQ(go->transform().localScale(), (Vector3{20, 20, 20}));
    zoom->deltaF = -1000;
    world.StepFrame(0.016);
    EXPECT_EQ(go->transform().localScale(), (Vector3{2, 2, 2}));
}

TEST_F(LayoutTest, AlphaThresholdMaskSwitchAndHandleTests) {
    auto* image = Sleeping<Image>("image");
    image->gameObject()->AddComponent<ImageRayIgnoreAlpha>();
    image->gameObject()->SetActive(true);
    // The threshold is read after activation and one full frame, so the test doesn't depend on
    // which of the two sets it.
    world.StepFrame(0.016);
    EXPECT_FLOAT_EQ(image->alphaHitTestMinimumThreshold, 0.5f);

    auto* mask = GameObject::Create("mask")->AddComponent<SpriteMask>();
    auto* control = mask->gameObject()->AddComponent<SpriteMaskControl>();
    control->mask = mask;
    control->Off();
    EXPECT_FALSE(mask->enabled());
    control->On();
    EXPECT_TRUE(mask->enabled());

    GameObject* parent = GameObject::Create("parent");
    parent->transform().set_localPosition({5, 5, 0});
    GameObject* item = GameObject::Create("item");
    item->transform().set_localPosition({1, 2, 0});
    SceneObjectUtil::SetParentWithZeroPos(&item->transform(), &parent->transform());
    EXPECT_EQ(item->transform().parent(), &parent->transform());
    // The item ends up exactly on its parent. Keeping its local offset would give (6, 7, 0), and
    // keeping its world position (1, 2, 0).
    EXPECT_EQ(item->transform().position(), (Vector3{5, 5, 0}));

    WeakRef<GameObject> empty;
    WeakRef<GameObject> handle(item);
    EXPECT_TRUE(SceneObjectUtil::ISNull(empty));
    EXPECT_TRUE(SceneObjectUtil::ISStrictNotNull(handle));
    Destroy(item);
    // Destroy only marks the object and the frame removes it, yet the strict test already says no
    // in between.
    EXPECT_FALSE(SceneObjectUtil::ISStrictNotNull(handle));  // being destroyed
    world.StepFrame(0.016);
    // The plain test asks whether the handle was ever given an object, so code about to use the
    // object needs the strict one.
    EXPECT_TRUE(SceneObjectUtil::ISNotNull(handle));  // still counts as set
    EXPECT_FALSE(SceneObjectUtil::ISStrictNotNull(handle));
}

}  // namespace
