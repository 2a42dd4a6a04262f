#pragma once
// The shapes of one brick colour: four lists of shape templates, one per position in a wall
// (ONLY, MID, LEFT, RIGHT), each indexed by hit points - 1. A brick draws itself with a fresh
// instance of the template for its position and hit points.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

enum class BRICK_POS_TYPE : int32_t { ONLY = 0, MID = 1, LEFT = 2, RIGHT = 3 };

namespace engine {
class GameObject;
}

class BlockBrickStorage {
public:
    static constexpr int32_t SHAPES_PER_POSITION = 5;

    std::array<std::vector<std::string>, 4> shapes;  // by BRICK_POS_TYPE

    // A new instance of the template at index hp - 1 of the list for posType (not parented).
    // Throws std::out_of_range when the list has no such index.
    engine::GameObject* GetObject(BRICK_POS_TYPE posType, int32_t hp) const;

    // The storage of a colour ("obg" or "obr"): five shapes per position, named
    // "<code><hp>_<position>" after the sprite each shows.
    static const BlockBrickStorage& ForCode(const std::string& specCode);
    static std::string ShapeName(const std::string& specCode, BRICK_POS_TYPE posType, int32_t hp);
    // Registers the shape templates of both colours (once per process).
    static void RegisterTemplates();
};
