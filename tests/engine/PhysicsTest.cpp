// Point queries and ray casts against box colliders: what counts as inside, and the order of hits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/BoxCollider2D.h"
#include "engine/core/Physics2D.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Places box colliders in a fresh world for each test and asks the static physics queries what
// they find there. Box builds a named object with one collider, and NameOf turns a result back
// into that name, or "none" for null, so a failed check prints readable text. The first test
// covers how transforms shape a box, the second what a ray hits and in which order, and the third
// what happens when distance cannot decide.
class PhysicsTest : public ::testing::Test {
protected:
    BoxCollider2D* Box(const std::string& name, Vector3 pos, Vector2 size = {1, 1}) {
        auto* go = GameObject::Create(name);
        go->transform().set_localPosition(pos);
        auto* c = go->AddComponent<BoxCollider2D>();
        c->size = size;
        return c;
    }
    static std::string NameOf(const BoxCollider2D* c) { return c ? c->gameObject()->name() : "none"; }
    World world;
};

TEST_F(PhysicsTest, OverlapPointFollowsOffsetScaleRotationAndParent) {
    auto* parent = GameObject::Create("board");
    parent->transform().set_localPosition({10, 0, 0});
    parent->transform().set_localScale({2, 2, 1});
    auto* cellGo = GameObject::Create("cell", parent);
    cellGo->transform().set_localPosition({1, 1, 0});  // world (12, 2), 2 x 2 units
    cellGo->AddComponent<BoxCollider2D>();
    auto* shifted = Box("shifted", {0, 0, 0});
    shifted->offset = {3, 0};  // world (2.5..3.5, -0.5..0.5)
    auto* turned = Box("turned", {0, 10, 0}, {4, 0.5f});
    turned->transform()->set_localEulerAngles({0, 0, 90});  // stands upright: x -0.25..0.25, y 8..12

    struct Case {
        Vector2 point;
        std::string expected;
    };
    // The cell spans 11 to 13 across and 1 to 3 up, so (12.99, 2.99) is inside and (11, 1) lies
    // exactly on a corner. (0, 0) finds nothing because the offset moves the shifted box away from
    // its object's own position.
    const Case cases[] = {
        {{12, 2}, "cell"},         {{12.99f, 2.99f}, "cell"},
        {{13.01f, 2}, "none"},     {{11, 1}, "cell"},  // edge counts
        {{3, 0}, "shifted"},       {{0, 0}, "none"},
        {{0.2f, 11.5f}, "turned"}, {{1.5f, 10}, "none"},  // inside the unturned box, outside the turned one
    };
    for (const Case& k : cases)
        EXPECT_EQ(NameOf(Physics2D::OverlapPoint(k.point)), k.expected) << k.point.x << "," << k.point.y;
}

TEST_F(PhysicsTest, RaycastReturnsNearestHitAndSkipsWhatIsOff) {
    // The boxes are created out of distance order, so hits listed by creation would fail the order
    // check below.
    Box("far", {6, 0, 0});
    Box("near", {2, 0, 0});
    Box("middle", {4, 0, 0});
    Box("disabled", {1, 0, 0})->set_enabled(false);
    Box("inactive", {3, 0, 0})->gameObject()->SetActive(false);
    Box("other-layer", {1.5f, 0, 0})->gameObject()->layer = 3;

    // The mask has every bit set but bit 3, which leaves out the box on layer 3. That box and the
    // disabled one both start closer to the origin than "near" does.
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0}, Physics2D::Infinity, ~(1u << 3));
    ASSERT_TRUE(hit);
    EXPECT_EQ(NameOf(hit.collider), "near");
    // The box is centred at 2 and half a unit wide to each side, so its left face is at 1.5.
    EXPECT_FLOAT_EQ(hit.distance, 1.5f);
    EXPECT_EQ(hit.point, (Vector2{1.5f, 0}));
    EXPECT_EQ(hit.normal, (Vector2{-1, 0}));

    std::vector<std::string> order;
    for (auto& h : Physics2D::RaycastAll({0, 0}, {2, 0}, Physics2D::Infinity, ~(1u << 3)))
        order.push_back(NameOf(h.collider));
    EXPECT_EQ(order, (std::vector<std::string>{"near", "middle", "far"}));

    // Without a mask layer 3 counts again, and that box's left face at 1 comes before the one at
    // 1.5.
    EXPECT_EQ(NameOf(Physics2D::Raycast({0, 0}, {1, 0}).collider), "other-layer");
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 1.2f, ~(1u << 3)));  // the nearest is beyond the distance
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {-1, 0}));
    // From the right, the normal faces right; a diagonal ray enters through the face it meets first.
    EXPECT_EQ(Physics2D::Raycast({10, 0}, {-1, 0}).normal, (Vector2{1, 0}));
    // The ray goes straight up at x = 2.2, past the layer 3 box, which ends at x = 2. It starts at
    // -3 and meets the bottom face at -0.5, hence 2.5.
    RaycastHit2D diag = Physics2D::Raycast({2.2f, -3}, {0, 1});
    EXPECT_EQ(NameOf(diag.collider), "near");
    EXPECT_FLOAT_EQ(diag.distance, 2.5f);
    EXPECT_EQ(diag.normal, (Vector2{0, -1}));
}

TEST_F(PhysicsTest, ZeroDirectionIsAPointQueryAndTiesGoByCreation) {
    // The point (0.2, 0.2) is inside both boxes, so both are at distance 0 and only creation order
    // can choose between them.
    Box("first", {0, 0, 0}, {2, 2});
    Box("second", {0, 0, 0}, {1, 1});
    RaycastHit2D hit = Physics2D::Raycast({0.2f, 0.2f}, Vector2::zero());
    EXPECT_EQ(NameOf(hit.collider), "first");
    EXPECT_FLOAT_EQ(hit.distance, 0);
    EXPECT_FALSE(Physics2D::Raycast({5, 5}, Vector2::zero()));
    std::vector<std::string> all;
    for (auto* c : Physics2D::OverlapPointAll({0.2f, 0.2f})) all.push_back(NameOf(c));
    EXPECT_EQ(all, (std::vector<std::string>{"first", "second"}));
    // Re-enabling does not move a collider behind later ones.
    auto* first = Physics2D::OverlapPoint({0, 0});
    first->set_enabled(false);
    EXPECT_EQ(NameOf(Physics2D::OverlapPoint({0, 0})), "second");
    first->set_enabled(true);
    EXPECT_EQ(NameOf(Physics2D::OverlapPoint({0, 0})), "first");
    Destroy(first->gameObject());
    // A frame is stepped before the query so that the destruction has taken full effect.
    world.StepFrame(0.016);
    EXPECT_EQ(NameOf(Physics2D::OverlapPoint({0, 0})), "second");
}

}  // namespace
