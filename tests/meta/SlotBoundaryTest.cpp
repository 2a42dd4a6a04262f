// A slot's icons are pulled back inside the room's boundary by their lower-left corner.
#include "DecorationTestWorld.h"

#include "meta/slots/UISlotOutOfBoundaryChecker.h"

namespace meta_test {
namespace {

class SlotBoundaryTest : public DecorationWorld {
protected:
    void SetUp() override {
        DecorationWorld::SetUp();
        // The boundary: 1000 x 600 around the screen centre, so x 460..1460 and y 240..840 in the world.
        engine::RectTransform* bounds = Element(canvas, "Bounds", {0, 0}, {1000, 600});
        checker = bounds->gameObject()->AddComponent<UISlotOutOfBoundaryChecker>();
        checker->boundaryTransform = bounds;
    }
    UISlotOutOfBoundaryChecker* checker = nullptr;
};

TEST_F(SlotBoundaryTest, OnlyTheLowerLeftCornerIsKeptInside) {
    struct Case {
        engine::Vector2 anchored;  // of a 100 x 100 icon, from the screen centre
        engine::Vector2 world;     // the answer
    };
    const Case cases[] = {
        {{0, 0}, {960, 540}},        // inside
        {{480, 280}, {1440, 820}},   // upper right part sticks out: kept
        {{-600, -400}, {460, 240}},  // left of and below: the boundary's xMin and yMin
        {{700, 0}, {1460, 540}},     // right of it
        {{0, 400}, {960, 840}},      // above it
        {{550, 0}, {1510, 540}},     // corner exactly on xMax: outside, but not right of it
    };
    for (const Case& c : cases) {
        engine::RectTransform* icon = Element(canvas, "Icon", c.anchored, {100, 100});
        const engine::Vector3 p = checker->CheckOutOfBoundary(icon);
        SCOPED_TRACE(testing::Message() << c.anchored.x << "," << c.anchored.y);
        EXPECT_NEAR(p.x, c.world.x, 0.01f);
        EXPECT_NEAR(p.y, c.world.y, 0.01f);
    }
    EXPECT_EQ(UISlotOutOfBoundaryChecker::Instance(), checker);
}

}  // namespace
}  // namespace meta_test
