// The room layout dump: one line per child that shows a sprite (its own, or one under it), sorted
// by sprite name, each with
// the child's own index among its siblings and its local position; a repeated sprite keeps both.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "debug/tools/GetEpisodeObjectInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"

namespace {

TEST(GetEpisodeObjectInfo, ListsTheChildrensSpritesByNameWithTheirIndexAndPosition) {
    engine::World world;
    world.MakeCurrent();
    engine::GameObject* room = engine::GameObject::Create("Room");
    const struct {
        const char* sprite;  // empty: a child without an image
        float x, y;
    } children[] = {{"Sofa", 10, 20}, {"", 0, 0}, {"Lamp", -5, 7}, {"Sofa", 1, 2}, {"", 3, 3}};
    for (const auto& c : children) {
        engine::GameObject* child = engine::GameObject::Create("Child", room);
        child->transform().set_localPosition({c.x, c.y, 0});
        if (*c.sprite)
            child->AddComponent<engine::Image>()->sprite = c.sprite;
    }
    // The last child shows its sprite through an image of its own child, over a plain one.
    engine::GameObject* last = room->transform().GetChild(4)->gameObject();
    last->AddComponent<engine::Image>();
    engine::GameObject::Create("Icon", last)->AddComponent<engine::Image>()->sprite = "Clock";
    const std::vector<std::string> lines = room->AddComponent<GetEpisodeObjectInfo>()->ShowInfo();
    const std::vector<std::string> expected = {"Clock 4 (3, 3, 0)", "Lamp 2 (-5, 7, 0)", "Sofa 0 (10, 20, 0)",
                                               "Sofa 3 (1, 2, 0)"};
    EXPECT_EQ(lines, expected);
    world.NotifyApplicationQuit();
}

}  // namespace
