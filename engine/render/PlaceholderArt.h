#pragma once
// Generated looks for sprites that have no image yet, so that every screen is readable before art
// exists. A sprite name maps, by tables of rules, to a shape, colours, a mark and a label; the same
// name always gives the same look. The backend rasterises the look.
//
// The game registers tables of its own (RegisterRules) for the names it knows; they are tried in
// the order they were registered, before the engine's own rows: particles and sparks, dims,
// buttons, UI-ish names (panel, popup, bar, ...) as rounded rectangles with the name as label,
// effects ("FX_...") as see-through glows, and every other name as a rounded rectangle coloured
// by its name.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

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
    Hole = 15,  // the fill over the whole square but a see-through circle in its middle (a spotlight dim)
};

enum class PlaceholderMark : uint8_t {
    None = 0,
    ArrowsH = 1,  // arrows left and right
    ArrowsV = 2,  // arrows up and down
    Fuse = 3,     // a fuse on top
    Bricks = 4,
    Planks = 5,
    Rope = 6,
    Dome = 7,  // a dome on top
    Dots = 8,
    Cross = 9,
};

// What a placeholder shows on its shape, so that a screen says what each thing is before its art
// exists: a picture drawn from simple vector parts (PlaceholderArt::GlyphParts), never a code.
enum class PlaceholderGlyph : uint8_t {
    None = 0,
    Heart,
    Coin,
    Gem,
    Battery,
    Gear,
    Camera,
    Lock,
    Star,
    Plus,
    Check,
    Cross,
    Play,
    Clock,
    Infinity,
    Video,
    Grid,  // every slot at once
    Gift,
    Hammer,
    Rocket,
    Bomb,
    Rainbow,
    Drill,
    Vacuum,
    ArrowDown,
    Bang,     // something needs a look
    Percent,  // a sale
    Pin,
    Blueprint,
    Pause,
    Note,  // music
    Speaker,
    Person,
    Finger,
    Crate,
    Toaster,
    Cushion,
    Pudding,
    Popcorn,
    Bubble,
    Ice,
    Splash,
    Cherry,
    Drop,
    Pipe,
    // Decoration items, by what they are.
    Lamp,
    Seat,
    Table,
    Plant,
    Frame,
    Shelf,
    Rug,
    Box,
    Item,
};

// One filled part of a glyph: a polygon in the unit square (x right, y down). A knockout part is
// painted in the shape's own fill, cutting into the parts before it (the hole of a gear).
struct PlaceholderGlyphPart {
    std::vector<Vector2> polygon;
    bool knockout = false;
};

struct PlaceholderLook {
    PlaceholderShape shape = PlaceholderShape::RoundedRect;
    Color fill;
    Color outline;
    Color mark;
    PlaceholderMark markKind = PlaceholderMark::None;
    std::string label;
    Color labelColor;
    std::string kind;  // which row of the rules gave it ("ui", "effect", "other", or a game table's own)
    float holeRadius = 0.07f;  // Hole: the see-through circle's radius, as a fraction of the side
    PlaceholderGlyph glyph = PlaceholderGlyph::None;
    Color glyphColor = Color::white();
    int pips = 0;  // small dots along the bottom: the hit points a piece has left, for example

    // Shapes other than RoundedRect are drawn as square icons with the label inside.
    bool stretches() const { return shape == PlaceholderShape::RoundedRect; }
};

// A sprite name taken apart for the rules.
struct PlaceholderName {
    std::string name;
    std::vector<std::string> tokens;  // split at '_', '-', ' ', '.' and '/'
    std::string bare;                 // the name without a leading "block_", "icon_" or "Block_"

    bool HasToken(std::string_view token) const;
    // The first token that is `prefix` followed only by digits (hit points, sprite variants).
    const std::string* TokenWithPrefix(std::string_view prefix) const;
    // A token holds one of `words`, letters compared without case.
    bool TokenContainsAny(std::initializer_list<std::string_view> words) const;
};

// One row of a table: when it applies to the name it fills the whole look (its `kind` too) and
// answers true.
using PlaceholderRule = std::function<bool(const PlaceholderName&, PlaceholderLook&)>;

class PlaceholderArt {
public:
    // Adds a table of rules, tried after the tables registered before it and before the engine's
    // own. A table registered again under the same name stays as it was, so a registration can run
    // whenever a scene is built. Looks handed out before stay valid.
    static void RegisterRules(std::string_view table, std::vector<PlaceholderRule> rules);
    static bool HasRules(std::string_view table);
    static PlaceholderName ParseName(std::string_view spriteName);
    static constexpr Color Hex(uint32_t rgb, float a = 1) {
        return {static_cast<float>((rgb >> 16) & 0xff) / 255.f, static_cast<float>((rgb >> 8) & 0xff) / 255.f,
                static_cast<float>(rgb & 0xff) / 255.f, a};
    }
    static constexpr Color Darker(Color c, float f = 0.55f) { return {c.r * f, c.g * f, c.b * f, 1}; }

    // The look of a sprite name, made once and kept.
    static const PlaceholderLook& LookFor(std::string_view spriteName);
    // The rules applied afresh.
    static PlaceholderLook Describe(std::string_view spriteName);
    // The outline of a shape as a polygon in the unit square, x right and y DOWN (image space),
    // with `segments` points on curves.
    static std::vector<Vector2> Outline(PlaceholderShape shape, int segments = 48);
    // The parts of a glyph in the unit square, x right and y DOWN, painted in order; none for None.
    static std::vector<PlaceholderGlyphPart> GlyphParts(PlaceholderGlyph glyph);
    // The glyph a decoration item's name calls for ("Floor lamp" is a lamp), Item when no word of
    // the name is known.
    static PlaceholderGlyph ItemGlyph(std::string_view itemName);
};

}  // namespace engine
