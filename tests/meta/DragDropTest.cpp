// The drag handle beside a slot: where it rests for each quadrant of the screen, how it follows
// the pointer on a scaled canvas, the drop tolerance, and the sparkle while it hovers.
#include "DecorationTestWorld.h"

#include "engine/core/Transform.h"
#include "framework/effects/UIEffectPlayer.h"
#include "meta/room/UIDragDrop.h"
#include "meta/room/UIDropArea.h"

namespace meta_test {
namespace {

class DragDropTest : public DecorationWorld {
protected:
    // A slot frame whose drop area stands at `area` (anchored, from the screen centre), with the
    // handle resting up and to the left of it as the slot template has it.
    void MakeSlot(engine::Vector2 area) {
        engine::RectTransform* frame = Element(canvas, "Slot", {0, 0}, {1920, 1080});
        dropArea = Element(frame->gameObject(), "DropArea", area, {200, 200})
                       ->gameObject()
                       ->AddComponent<UIDropArea>();
        engine::RectTransform* handleRect = Element(frame->gameObject(), "Handle", area + kRest, {160, 160});
        info = Element(frame->gameObject(), "Info", area + kRest + engine::Vector2{0, 120}, {200, 60});
        icon = Element(handleRect->gameObject(), "Icon", {0, 0}, {100, 100});
        handleRect->transform()->set_localEulerAngles({0, 0, 45});
        handle = handleRect->gameObject()->AddComponent<UIDragDrop>();
        handle->targetDropArea = dropArea;
        handle->infoObject = info;
        handle->iconImage = icon;
    }
    engine::Vector2 HandleAt() {
        return engine::RectTransform::Get(handle->gameObject())->anchoredPosition();
    }
    // Drags from the screen point `from` through the given points, releasing at the last.
    void Drag(engine::Vector2 from, std::initializer_list<engine::Vector2> through) {
        handle->OnDragBegin(from);
        for (engine::Vector2 p : through) handle->OnDrag(p);
        handle->OnDragEnd();
    }

    static constexpr engine::Vector2 kRest{-250, 225};
    UIDropArea* dropArea = nullptr;
    UIDragDrop* handle = nullptr;
    engine::RectTransform* info = nullptr;
    engine::RectTransform* icon = nullptr;
};

TEST_F(DragDropTest, EachQuadrantPutsTheHandleOnTheSideFacingTheCentre) {
    struct Case {
        engine::Vector2 area;
        engine::Vector2 moved;
        float rotation;
        float angle;
    };
    const Case cases[] = {
        {{-500, 300}, {500, -450}, -135, -135},  // upper left
        {{500, 300}, {0, -450}, -225, -225},     // upper right
        {{500, -300}, {0, 0}, 45, 45},           // lower right: the template's own placement
        {{-500, -300}, {500, 0}, -45, -45},      // lower left
        {{0, 0}, {0, 0}, 45, 45},                // the centre counts as lower right
    };
    for (const Case& c : cases) {
        MakeSlot(c.area);
        const float angle = handle->SetPosition();
        SCOPED_TRACE(testing::Message() << "area " << c.area.x << "," << c.area.y);
        EXPECT_FLOAT_EQ(angle, c.angle);
        const engine::Vector2 expected = c.area + kRest + c.moved;
        EXPECT_NEAR(HandleAt().x, expected.x, 0.01f);
        EXPECT_NEAR(HandleAt().y, expected.y, 0.01f);
        EXPECT_NEAR(info->anchoredPosition().x, expected.x, 0.01f);
        EXPECT_NEAR(handle->transform()->localEulerAngles().z, c.rotation, 0.01f);
        EXPECT_NEAR(icon->transform()->worldRotationZ(), 0.f, 0.01f) << "the icon stays upright";
        EXPECT_NEAR(handle->dragBeginPosition.x, expected.x, 0.01f);
    }
    EXPECT_FLOAT_EQ(handle->CalcPosition(7), 0.f);
}

TEST_F(DragDropTest, TheHandleFollowsThePointerInCanvasUnits) {
    MakeSlot({500, -300});
    handle->SetPosition();
    DefineValues::CanvasScaleFactor() = 2;
    const engine::Vector2 rest = HandleAt();
    handle->OnDragBegin({800, 400});
    handle->OnDrag({900, 400});
    EXPECT_NEAR(HandleAt().x, rest.x + 50, 0.01f);
    EXPECT_NEAR(HandleAt().y, rest.y, 0.01f);
    handle->OnDragEnd();
    EXPECT_NEAR(HandleAt().x, rest.x, 0.01f) << "back to its resting place";
}

TEST_F(DragDropTest, ADropCountsOnlyCloserThanTheTolerance) {
    MakeSlot({500, -300});
    handle->SetPosition();
    const engine::Vector2 rest = HandleAt();
    const engine::Vector2 area{500, -300};
    int drops = 0;
    handle->onDropSuccess = [&] { ++drops; };
    // Pointer movement that brings the handle to `distance` to the right of the area's centre.
    auto dropAt = [&](float distance) {
        const engine::Vector2 target = area + engine::Vector2{distance, 0};
        const engine::Vector2 move = target - rest;
        Drag({100, 100}, {{100 + move.x, 100 + move.y}});
    };
    dropAt(200.f);
    EXPECT_EQ(drops, 0);
    EXPECT_NEAR(HandleAt().x, rest.x, 0.01f);
    dropAt(199.9f);
    EXPECT_EQ(drops, 1);
    EXPECT_NEAR(HandleAt().x, rest.x, 0.01f) << "the handle returns after a successful drop too";
    EXPECT_FALSE(dropArea->IsEffectPlaying()) << "the drop stops the sparkle";
}

TEST_F(DragDropTest, TheSparkleFollowsTheHandleInAndOutOfTheTolerance) {
    MakeSlot({500, -300});
    handle->SetPosition();
    const engine::Vector2 rest = HandleAt();
    const engine::Vector2 in = engine::Vector2{500, -300} - rest;
    handle->OnDragBegin({0, 0});
    handle->OnDrag(in);
    EXPECT_TRUE(dropArea->IsEffectPlaying());
    UIEffectPlayer* first = dropArea->effect.Get();
    handle->OnDrag(in + engine::Vector2{10, 0});
    EXPECT_EQ(dropArea->effect.Get(), first) << "hovering on keeps the one sparkle";
    handle->OnDrag(in + engine::Vector2{400, 0});
    EXPECT_FALSE(dropArea->IsEffectPlaying());
    handle->OnDrag(in);
    EXPECT_TRUE(dropArea->IsEffectPlaying());
    // No one listens for the drop: it only stops the sparkle and returns the handle.
    handle->OnDragEnd();
    EXPECT_FALSE(dropArea->IsEffectPlaying());
    EXPECT_NEAR(HandleAt().x, rest.x, 0.01f);
}

TEST_F(DragDropTest, ThePointerHintAndEffectsHideWhileDragging) {
    MakeSlot({500, -300});
    engine::GameObject* hint = Element(canvas, "Hint", {0, 0})->gameObject();
    engine::GameObject* glow = Element(canvas, "Glow", {0, 0})->gameObject();
    engine::GameObject* finger = Element(canvas, "Finger", {0, 0})->gameObject();
    handle->drapAreaPointer = hint;
    handle->SetEffect(glow, finger);
    handle->OnDragBegin({0, 0});
    EXPECT_FALSE(hint->activeSelf());
    EXPECT_FALSE(glow->activeSelf());
    EXPECT_FALSE(finger->activeSelf());
    handle->OnDragEnd();
    EXPECT_TRUE(hint->activeSelf());
    EXPECT_TRUE(glow->activeSelf());
    EXPECT_TRUE(finger->activeSelf());
}

}  // namespace
}  // namespace meta_test
