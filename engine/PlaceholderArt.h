#pragma once
// Generated looks for sprites that have no image yet, so that every screen is readable before art
// exists. A sprite name maps, by one table of rules (PlaceholderArt.cpp), to a shape, colours, a
// mark and a label; the same name always gives the same look. The backend rasterises the look.
//
// The seven block colours "b1".."b7" (also inside names such as "block_b3" or "R1_b3") each have
// their own hue and shape; the special pieces (rocket "R" with its direction, TNT "T", boomerang
// "B", "UFO", and the combination pieces) are dark pieces with bright marks, unlike any block and
// unlike each other; obstacles, covers and tiles carry their code as label; UI-ish names
// (button, panel, dim, ...) and every other name are rounded rectangles with the name as label.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

enum class PlaceholderShape : uint8_t {
    RoundedRect = 0,  // stretches with the sprite: drawn as a panel, label on top
    Circle = 1,
    Square = 2,
    Triangle = 3,
    Diamond = 4,
    Hexagon = 5,
    Heart = 6,
    Star = 7,
    CapsuleH = 8,
    CapsuleV = 9,
    Chevron = 10,
    Ellipse = 11,
    Octagon = 12,
    TriangleDown = 13,
    Burst = 14,
};

enum class PlaceholderMark : uint8_t {
    None = 0,
    ArrowsH = 1,  // arrows left and right (a row rocket)
    ArrowsV = 2,  // arrows up and down (a column rocket)
    Fuse = 3,     // TNT
    Bricks = 4,
    Planks = 5,
    Rope = 6,
    Dome = 7,  // UFO
    Dots = 8,
    Cross = 9,
};

struct PlaceholderLook {
    PlaceholderShape shape = PlaceholderShape::RoundedRect;
    Color fill;
    Color outline;
    Color mark;
    PlaceholderMark markKind = PlaceholderMark::None;
    std::string label;
    Color labelColor;
    std::string kind;  // which row of the rules gave it ("block", "rocket", "ui", "other", ...)

    // Shapes other than RoundedRect are drawn as square icons with the label inside.
    bool stretches() const { return shape == PlaceholderShape::RoundedRect; }
};

class PlaceholderArt {
public:
    // The look of a sprite name, made once and kept.
    static const PlaceholderLook& LookFor(std::string_view spriteName);
    // The rules applied afresh.
    static PlaceholderLook Describe(std::string_view spriteName);
    // The outline of a shape as a polygon in the unit square, x right and y DOWN (image space),
    // with `segments` points on curves.
    static std::vector<Vector2> Outline(PlaceholderShape shape, int segments = 48);
    // The block colour of "b1".."b7" (index 1..7).
    static Color BlockColor(int index);
    static PlaceholderShape BlockShape(int index);
};

}  // namespace engine
