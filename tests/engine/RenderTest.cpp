// Draw order, the world-to-screen mapping, masks and overlay passes of the render system, and the
// command slots it keeps from frame to frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

// Builds small scenes, renders them and reads the draw commands left in `lastDisplayList` instead
// of looking at pixels. The fixture supplies a world with one tagged orthographic camera on a 1280
// by 720 screen; its helpers add named sprites and list the drawn ones in paint order. Camera
// screen points measure y up from the bottom, while rectangles in the display list measure it down
// from the top, so expected values differ in sign between tests. Screen size, sorting layers and
// safe area are static state that outlives a world, hence the resets around tests.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        Input::SetScreenSize({1280, 720});
        SortingLayers::Reset();
        auto* camGo = GameObject::Create("camera");
        camGo->tag = "MainCamera";
        camera = camGo->AddComponent<Camera>();
        // Half the visible height in world units. Together with the 720 px screen it gives the 72
        // px per unit that the pixel values in the fixture's tests depend on.
        camera->orthographicSize = 5;
        render = world.GetService<RenderSystem>();
    }
    // The world goes with the fixture, but the layer list and the safe area are static and would
    // carry over into the next test.
    void TearDown() override {
        SortingLayers::Reset();
        Screen::SetSafeArea({});
    }
    // Object and sprite share one name, so a test can look the object up with `world.Find` and
    // recognise the same name in the result of DrawnSprites.
    SpriteRenderer* Sprite(const std::string& name, Vector3 pos, const std::string& layer = "Default",
                           int order = 0) {
        auto* go = GameObject::Create(name);
        go->transform().set_localPosition(pos);
        auto* r = go->AddComponent<SpriteRenderer>(name);
        r->SetSorting(layer, order);
        return r;
    }
    // Keeps the order of the display list, which is the order of painting, and leaves out clip and
    // text commands.
    std::vector<std::string> DrawnSprites() {
        std::vector<std::string> out;
        for (auto& c : render->lastDisplayList().commands)
            if (c.kind == DrawKind::Sprite)
                out.push_back(c.sprite);
        return out;
    }
    World world;
    Camera* camera = nullptr;
    std::shared_ptr<RenderSystem> render;
};

TEST_F(RenderTest, DrawsByLayerThenOrderThenCreationAndSkipsWhatIsOff) {
    // The layer outranks the order number: "ui" comes last despite -5, and "unknown-layer" first
    // despite 9. Within "Block", order 0 precedes 1, and the two sprites at 1 keep the order in
    // which they were created.
    Sprite("ui", {0, 0, 0}, "UI", -5);
    Sprite("block-late", {0, 0, 0}, "Block", 1);
    Sprite("tile", {0, 0, 0}, "Tile", 3);
    Sprite("block-early", {0, 0, 0}, "Block", 0);
    Sprite("block-tie-a", {0, 0, 0}, "Block", 1);
    Sprite("unknown-layer", {0, 0, 0}, "NoSuchLayer", 9);  // sorts as "Default"
    Sprite("effect4", {0, 0, 0}, "Effect4", 0);
    Sprite("disabled", {0, 0, 0}, "Block", 0)->set_enabled(false);
    Sprite("inactive", {0, 0, 0}, "Block", 0)->gameObject()->SetActive(false);
    Sprite("destroyed", {0, 0, 0}, "Block", 0);
    Destroy(world.Find("destroyed"));  // still in the scene until the frame ends, but not drawn
    render->Render();
    EXPECT_EQ(DrawnSprites(), (std::vector<std::string>{"unknown-layer", "tile", "block-early", "block-late",
                                                        "block-tie-a", "effect4", "ui"}));

    // Re-enabling keeps the place among equals; a new list of layers reorders at once.
    auto* late = world.Find("block-late")->GetComponent<SpriteRenderer>();
    late->set_enabled(false);
    late->set_enabled(true);
    // "Effect4" is no longer listed, so it falls back to "Default" like the unknown name, and that
    // sorts ahead of the listed layers here. Order then decides between the two: effect4 with 0
    // before unknown-layer with 9.
    SortingLayers::SetNames({"UI", "Block", "Tile"});
    world.StepFrame(1.0 / 60);  // the Render phase of a frame does the same
    EXPECT_EQ(DrawnSprites(), (std::vector<std::string>{"effect4", "unknown-layer", "ui", "block-early",
                                                        "block-late", "block-tie-a", "tile"}));
}

TEST_F(RenderTest, CameraMapsWorldToScreenAndBackForEveryAspect) {
    struct Case {
        Vector2 screen;
        float size;
        Vector3 cameraPos;
        float aspect;  // 0: follows the screen
        Vector3 world;
        Vector2 expectedScreen;
    };
    // A row expects half the screen plus the offset from the camera times height / (2 * size). For
    // 1024 by 768 and size 6 that is 64 px per unit, so (-2, 3) moves by -128 and 192; for 1080
    // and 4.32 it is 125.
    const Case cases[] = {
        // 720 px show 10 units: 72 px per unit, the camera at the centre of the screen.
        {{1280, 720}, 5, {0, 0, -10}, 0, {1, 2, 0}, {640 + 72, 360 + 144}},
        {{1280, 720}, 5, {4, 4, -10}, 0, {4, 4, 0}, {640, 360}},
        {{1280, 720}, 5, {4, 4, -10}, 0, {0, 0, 0}, {640 - 288, 360 - 288}},
        {{1024, 768}, 6, {0, 0, 0}, 0, {-2, 3, 0}, {512 - 128, 384 + 192}},
        {{2400, 1080}, 4.32f, {0, 0, 0}, 0, {1, -1, 0}, {1200 + 125, 540 - 125}},
        // An aspect set apart from the screen's stretches x: 16 units over 1280 px.
        {{1280, 720}, 5, {0, 0, 0}, 1.6f, {1, 1, 0}, {640 + 80, 360 + 72}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.screen.x << "x" << k.screen.y << " size " << k.size);
        Input::SetScreenSize(k.screen);
        camera->orthographicSize = k.size;
        camera->transform()->set_localPosition(k.cameraPos);
        // The camera is shared by all rows, so an aspect set for one row must be undone before a
        // row that follows the screen.
        if (k.aspect > 0)
            camera->set_aspect(k.aspect);
        else
            camera->ResetAspect();
        // The z of the result is the distance from the camera along z, such as 0 - (-10) = 10, not
        // a screen value. ScreenToWorldPoint needs it to return to the original depth.
        Vector3 s = camera->WorldToScreenPoint(k.world);
        EXPECT_NEAR(s.x, k.expectedScreen.x, 0.02f);
        EXPECT_NEAR(s.y, k.expectedScreen.y, 0.02f);
        EXPECT_FLOAT_EQ(s.z, k.world.z - k.cameraPos.z);
        Vector3 back = camera->ScreenToWorldPoint(s);
        EXPECT_NEAR(back.x, k.world.x, 1e-4f);
        EXPECT_NEAR(back.y, k.world.y, 1e-4f);
        EXPECT_NEAR(back.z, k.world.z, 1e-4f);
    }
}

TEST_F(RenderTest, SpriteLandsInDisplayPixelsWithScaleRotationAndMirror) {
    auto* parent = GameObject::Create("board");
    parent->transform().set_localPosition({1, 0, 0});
    parent->transform().set_localScale({2, 2, 1});
    auto* child = GameObject::Create("piece", parent);
    // The parent's scale applies to the child's position before the parent's own offset: (1, 0) +
    // 2 * (0.5, 1) = (2, 2).
    child->transform().set_localPosition({0.5f, 1, 0});
    child->transform().set_localScale({-1, 1, 1});
    child->transform().set_localEulerAngles({0, 0, 30});
    auto* r = child->AddComponent<SpriteRenderer>("b3");
    // The parent's scale of 2 makes this 2 by 1 units, so 144 by 72 px. The child's negative x
    // scale turns into flipX and leaves the width positive.
    r->size = {1, 0.5f};
    r->color = {1, 0, 0, 0.5f};
    render->Render();
    const DrawCommand* c = render->lastDisplayList().FindSprite("b3");
    ASSERT_NE(c, nullptr);
    // World centre (2, 2): 72 px per unit, y measured down from the top.
    EXPECT_NEAR(c->rect.center().x, 640 + 144, 0.01f);
    EXPECT_NEAR(c->rect.center().y, 360 - 144, 0.01f);
    EXPECT_NEAR(c->rect.width, 144, 0.01f);
    EXPECT_NEAR(c->rect.height, 72, 0.01f);
    EXPECT_TRUE(c->flipX);
    EXPECT_FALSE(c->flipY);
    // Mirrored, then turned: drawn flipped in x and turned by the same 30 degrees.
    EXPECT_NEAR(c->rotation, 30, 0.01f);
    EXPECT_EQ(c->color, (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(c->layer, "Default");
    EXPECT_EQ(c->sourceName, "piece");
    EXPECT_EQ(c->source, child->GetInstanceID());
    EXPECT_EQ(render->lastDisplayList().width, 1280);
    EXPECT_EQ(render->lastDisplayList().clearColor, camera->backgroundColor);
}

TEST_F(RenderTest, OffScreenSpritesAndCamerasThatDoNotSeeTheLayerDrawNothing) {
    // Half the screen is 640 / 72 = 8.89 units wide and the sprite reaches 0.5 to each side: its
    // left edge is at 9.0 here and at 8.8 for "edge".
    Sprite("far-right", {9.5f, 0, 0});  // 8.9 units of half width: its left edge is beyond 8.89
    Sprite("edge", {9.3f, 0, 0});       // still reaches into the screen
    Sprite("hidden-layer", {0, 0, 0})->gameObject()->layer = 5;
    // One bit per object layer: this clears bit 5 and leaves the others set, so the sprite is
    // skipped although it stands in the middle of the screen.
    camera->cullingMask = ~(1u << 5);
    render->Render();
    EXPECT_EQ(DrawnSprites(), (std::vector<std::string>{"edge"}));
}

TEST_F(RenderTest, MasksClipTheRenderersThatOptIn) {
    auto* maskGo = GameObject::Create("mask");
    maskGo->transform().set_localPosition({0, 0, 0});
    auto* mask = maskGo->AddComponent<SpriteMask>();
    mask->size = {2, 2};  // world (-1,-1)..(1,1): pixels 568..712 across, 288..432 down

    Sprite("plain", {3, 0, 0});
    // Spans x from 0.5 to 1.5 while the mask ends at 1, so it is drawn clipped. "inside-away" does
    // not touch the mask and gives no command at all, not even an empty clip pair.
    auto* inside = Sprite("inside-half", {1, 0, 0});
    inside->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
    auto* insideNone = Sprite("inside-away", {3, 3, 0});
    insideNone->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
    // Lies wholly under the mask, from -0.5 to 0.5 in both directions, so nothing of it remains to
    // draw outside.
    auto* outsideCovered = Sprite("outside-covered", {0, 0, 0});
    outsideCovered->maskInteraction = SpriteMaskInteraction::VisibleOutsideMask;
    auto* outsideHalf = Sprite("outside-half", {1, 0, 0});
    outsideHalf->maskInteraction = SpriteMaskInteraction::VisibleOutsideMask;
    render->Render();

    auto& cmds = render->lastDisplayList().commands;
    // Clips are written as brackets so that one comparison checks both the order and that each
    // push is closed right after its sprite.
    std::vector<std::string> seq;
    for (auto& c : cmds) {
        if (c.kind == DrawKind::Sprite)
            seq.push_back(c.sprite);
        if (c.kind == DrawKind::PushClip)
            seq.push_back("[");
        if (c.kind == DrawKind::PopClip)
            seq.push_back("]");
    }
    // The half outside a mask is drawn clipped to the part right of it.
    EXPECT_EQ(seq, (std::vector<std::string>{"plain", "[", "inside-half", "]", "[", "outside-half", "]"}));
    // The first clip belongs to "inside-half". It is the whole mask rectangle, not its overlap
    // with the sprite.
    const DrawCommand* clip = nullptr;
    for (auto& c : cmds)
        if (c.kind == DrawKind::PushClip) {
            clip = &c;
            break;
        }
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->rect, (Rect{568, 288, 144, 144}));

    // Without an active mask there is no inside, so the sprites that ask for it vanish, while
    // those that want the outside are drawn whole.
    mask->set_enabled(false);
    render->Render();
    EXPECT_EQ(DrawnSprites(), (std::vector<std::string>{"plain", "outside-covered", "outside-half"}));
}

TEST_F(RenderTest, OverlayPassesRunAfterTheWorldInTheirOrderAndCanBeRemoved) {
    Sprite("world", {0, 0, 0});
    std::vector<std::string> seen;
    // Passes run in the order of registration and share one list, so the second sees the command
    // added here: 1 from the world, then 2. The returned handle is what RemoveOverlayPass takes.
    auto first = render->RegisterOverlayPass([&](DisplayList& list) {
        seen.push_back("first saw " + std::to_string(list.commands.size()));
        DrawCommand& c = render->AddCommand(list);
        c.kind = DrawKind::Text;
        c.text = "canvas";
    });
    render->RegisterOverlayPass(
        [&](DisplayList& list) { seen.push_back("second saw " + std::to_string(list.commands.size())); });
    render->Render();
    EXPECT_EQ(seen, (std::vector<std::string>{"first saw 1", "second saw 2"}));
    EXPECT_NE(render->lastDisplayList().FindText("canvas"), nullptr);
    render->RemoveOverlayPass(first);
    seen.clear();
    // The list is built afresh for each render, so the text of the removed pass does not linger
    // and the remaining pass sees the world sprite alone.
    render->Render();
    EXPECT_EQ(seen, (std::vector<std::string>{"second saw 1"}));
    EXPECT_EQ(render->lastDisplayList().FindText("canvas"), nullptr);
}

// However the overlays add their commands (the UI canvases, a pass taking the render system's
// slots, a pass growing the list by itself), the slots kept for later frames stay within the
// largest frame: a long run does not hold more of them with every frame.
TEST(RenderSlotsTest, CommandSlotsKeptForLaterFramesStayWithinTheLargestFrame) {
    Input::Reset();
    Input::SetScreenSize({1280, 720});
    enum class Overlay { UI_CANVAS, PASS_TAKING_SLOTS, PASS_GROWING_THE_LIST };
    constexpr int kWorld = 5, kOverlay = 20;
    for (Overlay overlay : {Overlay::UI_CANVAS, Overlay::PASS_TAKING_SLOTS, Overlay::PASS_GROWING_THE_LIST}) {
        SCOPED_TRACE(static_cast<int>(overlay));
        World w;
        auto* camGo = GameObject::Create("camera");
        camGo->AddComponent<Camera>()->orthographicSize = 5;
        for (int i = 0; i < kWorld; ++i) {
            auto* go = GameObject::Create("world" + std::to_string(i));
            // x runs from -2 to 2, well inside the view, so no sprite is culled and the exact
            // command count asserted below holds.
            go->transform().set_localPosition({static_cast<float>(i) - 2, 0, 0});
            go->AddComponent<SpriteRenderer>("world" + std::to_string(i));
        }
        auto r = w.GetService<RenderSystem>();
        if (overlay == Overlay::UI_CANVAS) {
            GameObject* canvas = GameObject::Create("canvas");
            canvas->AddComponent<CanvasScaler>();
            canvas->AddComponent<Canvas>();
            for (int i = 0; i < kOverlay; ++i) {
                auto* rt =
                    GameObject::Create("image" + std::to_string(i), canvas)->AddComponent<RectTransform>();
                rt->set_sizeDelta({50, 50});
                rt->set_anchoredPosition({static_cast<float>(i * 60 - 600), 0});
                rt->gameObject()->AddComponent<Image>()->sprite = "a_sprite_name_longer_than_short_strings";
            }
        } else {
            const bool slots = overlay == Overlay::PASS_TAKING_SLOTS;
            // `r` is captured by reference because the render system stores this callback: a
            // copied shared_ptr in it would make the system keep itself alive.
            r->RegisterOverlayPass([&r, slots](DisplayList& list) {
                for (int i = 0; i < kOverlay; ++i) {
                    // emplace_back lengthens the list without taking a kept slot. If all used
                    // commands were then kept as spares, such a pass would add 20 per frame, 4000
                    // over the 200 frames; the bound of 25 below excludes that.
                    DrawCommand& c = slots ? r->AddCommand(list) : list.commands.emplace_back();
                    c.kind = DrawKind::Sprite;
                    c.sprite = "overlay" + std::to_string(i);
                }
            });
        }
        for (int frame = 0; frame < 200; ++frame) {
            r->Render();
            ASSERT_EQ(r->lastDisplayList().commands.size(), static_cast<size_t>(kWorld + kOverlay));
            ASSERT_LE(r->spareCommandSlots(), static_cast<size_t>(kWorld + kOverlay)) << "frame " << frame;
        }
        const DisplayList& list = r->lastDisplayList();
        // World sprites come first and the overlay last in all three variants. The canvas image is
        // recognised by its object name, since its twenty images share one sprite.
        EXPECT_EQ(list.commands.front().sprite, "world0");
        EXPECT_TRUE(list.commands.back().sourceName == "image19" ||
                    list.commands.back().sprite == "overlay19");
    }
    Input::Reset();
}

// The tag wins over depth, so `camera` is chosen although `other` lies lower. Once the tag is
// cleared, depth -1 decides, and a disabled camera is passed over.
TEST_F(RenderTest, MainCameraIsTheTaggedOneElseTheLowestDepth) {
    auto* other = GameObject::Create("other")->AddComponent<Camera>();
    other->depth = -1;
    EXPECT_EQ(Camera::main(), camera);
    camera->gameObject()->tag.clear();
    EXPECT_EQ(Camera::main(), other);
    other->set_enabled(false);
    EXPECT_EQ(Camera::main(), camera);
    // An empty safe area stands for the whole screen; a set one is returned as it is.
    Screen::SetSafeArea({0, 0, 0, 0});
    EXPECT_EQ(camera->safeArea(), (Rect{0, 0, 1280, 720}));
    Screen::SetSafeArea({40, 0, 1200, 720});
    EXPECT_EQ(camera->safeArea(), (Rect{40, 0, 1200, 720}));
}

}  // namespace
