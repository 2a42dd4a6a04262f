/*
 * Turns a piece's parsed name into a drawn look: shape, colours, label, mark, glyph and dots.
 * Register wraps the entries of kRules in engine rules, in table order, and hands them over under
 * one table name. A rule first tests the name and then fills the look, mostly through Icon,
 * looking up again in the constant tables whatever its test found. The order of both kRules and
 * kObstacles decides which look a name gets when several entries fit.
 */
#include "blocks/BlockPlaceholderArt.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>

using engine::Color;
using engine::PlaceholderGlyph;
using engine::PlaceholderLook;
using engine::PlaceholderMark;
using engine::PlaceholderShape;

namespace {

using Parsed = engine::PlaceholderName;

constexpr Color Hex(uint32_t rgb, float a = 1) {
    return engine::PlaceholderArt::Hex(rgb, a);
}
constexpr Color Darker(Color c, float f = 0.55f) {
    return engine::PlaceholderArt::Darker(c, f);
}

constexpr Color kWhite = Hex(0xFFFFFF);
constexpr Color kInk = Hex(0x1B1F23);
constexpr Color kSpecialBody = Hex(0x263238);

// The seven block colours: hues spread round the wheel, and each its own shape.
struct BlockRow {
    Color color;
    PlaceholderShape shape;
};
// The row index is the block number less one: b3 is row 2. Callers check for 1 to 7 before they
// subtract.
constexpr std::array<BlockRow, 7> kBlocks = {{
    {Hex(0xE53935), PlaceholderShape::Circle},    // b1 red
    {Hex(0xFF7A00), PlaceholderShape::Square},    // b2 orange
    {Hex(0xFFEB00), PlaceholderShape::Triangle},  // b3 yellow
    {Hex(0x43A047), PlaceholderShape::Diamond},   // b4 green
    {Hex(0x00ACC1), PlaceholderShape::Hexagon},   // b5 cyan
    {Hex(0x3949AB), PlaceholderShape::Heart},     // b6 blue
    {Hex(0xAB47BC), PlaceholderShape::Star},      // b7 purple
}};

// The block colour named by a token "b1".."b7", 0 when there is none.
int ColorOf(const Parsed& p) {
    // The first colour token wins. The length test keeps a longer token such as "b12" from passing
    // as b1, and "b8" is outside the range.
    for (const std::string& t : p.tokens)
        if (t.size() == 2 && t[0] == 'b' && t[1] >= '1' && t[1] <= '7')
            return t[1] - '0';
    return 0;
}

bool HasToken(const Parsed& p, std::string_view t) {
    return p.HasToken(t);
}

const std::string* TokenWithPrefix(const Parsed& p, std::string_view prefix) {
    return p.TokenWithPrefix(prefix);
}

// Gives a special piece the colour it belongs to: the tokens "R1" and "b3" give yellow. Without a
// colour token the accent is white.
Color AccentOf(const Parsed& p) {
    const int color = ColorOf(p);
    return color ? kBlocks[static_cast<size_t>(color - 1)].color : kWhite;
}

// A sofa goal: "tsf" and a digit, then "g" ("tsf1g").
bool IsSofaGoal(const Parsed& p) {
    // The length is tested first, so the reads at positions 3 and 4 stay inside the name.
    return p.bare.size() == 5 && p.bare.rfind("tsf", 0) == 0 && p.bare[3] >= '0' && p.bare[3] <= '9' &&
           p.bare[4] == 'g';
}

// Sets the whole basic look and also clears the glyph and the dots, so nothing is left from an
// earlier look. A rule that wants a glyph or dots must therefore set them after this call, or they
// are lost.
void Icon(PlaceholderLook& l, const char* kind, PlaceholderShape shape, Color fill, Color outline,
          std::string label, Color labelColor, PlaceholderMark mark = PlaceholderMark::None,
          Color markColor = {}) {
    l.kind = kind;
    l.shape = shape;
    l.fill = fill;
    l.outline = outline;
    l.label = std::move(label);
    l.labelColor = labelColor;
    l.markKind = mark;
    l.mark = markColor;
    l.glyph = PlaceholderGlyph::None;
    l.glyphColor = kWhite;
    l.pips = 0;
}

// ---------------------------------------------------------------- the rules, first match wins

struct Combination {
    std::string_view code, label;
};
constexpr std::array<Combination, 11> kCombinations = {{{"13", "R+R"},
                                                        {"14", "T+R"},
                                                        {"15", "T+T"},
                                                        {"16", "U+R"},
                                                        {"17", "U+T"},
                                                        {"18", "U+U"},
                                                        {"19", "U+B"},
                                                        {"20", "U+b"},
                                                        {"boox2", "B+B"},
                                                        {"r_boo", "R+B"},
                                                        {"t_boo", "T+B"}}};

// Compares the whole bare name, not its tokens, so a code such as "13" inside a longer name does
// not make a combination.
const Combination* FindCombination(const Parsed& p) {
    for (auto& c : kCombinations)
        if (p.bare == c.code)
            return &c;
    return nullptr;
}

// One row per obstacle prefix. A row uses either a mark or a glyph and leaves the other at None. A
// fill with an alpha below 1 lets what lies beneath show through; the rope's fill is fully clear,
// so just its outline and mark are drawn.
struct Obstacle {
    std::string_view prefix;
    PlaceholderShape shape;
    Color fill, outline;
    PlaceholderMark mark;
    Color markColor;
    PlaceholderGlyph glyph;
    Color glyphColor;
};
// Longer prefixes first: "oto" is a toaster, not a wood. Each says what it is by its mark or glyph;
// its hit points show as dots, never as its code.
const std::array<Obstacle, 11> kObstacles = {{
    {"oto",
     PlaceholderShape::Octagon,
     Hex(0x78909C),
     Hex(0x37474F),
     PlaceholderMark::None,
     {},
     PlaceholderGlyph::Toaster,
     Hex(0xECEFF1)},
    {"ocu",
     PlaceholderShape::Circle,
     Hex(0xF48FB1),
     Hex(0xAD1457),
     PlaceholderMark::None,
     {},
     PlaceholderGlyph::Cushion,
     Hex(0xFCE4EC)},
    {"obr", PlaceholderShape::Square, Hex(0xC62828), Hex(0x4E0D0D), PlaceholderMark::Bricks, Hex(0xFFCDD2),
     PlaceholderGlyph::None, kWhite},
    {"obg", PlaceholderShape::Square, Hex(0x757575), Hex(0x2E2E2E), PlaceholderMark::Bricks, Hex(0xE0E0E0),
     PlaceholderGlyph::None, kWhite},
    {"oac",
     PlaceholderShape::Square,
     Hex(0x81D4FA, 0.45f),
     Hex(0xE1F5FE),
     PlaceholderMark::None,
     {},
     PlaceholderGlyph::Ice,
     Hex(0xFFFFFF, 0.9f)},
    {"opu",
     PlaceholderShape::Square,
     Hex(0xFFE082, 0.6f),
     Hex(0xFF8F00),
     PlaceholderMark::None,
     {},
     PlaceholderGlyph::Pudding,
     Hex(0xBF6F00)},
    {"oro", PlaceholderShape::Square, Hex(0x000000, 0.f), Hex(0x6D4C41), PlaceholderMark::Rope, Hex(0x8D6E63),
     PlaceholderGlyph::None, kWhite},
    {"opo",
     PlaceholderShape::Circle,
     Hex(0xFFF8E1),
     Hex(0xFFB300),
     PlaceholderMark::None,
     {},
     PlaceholderGlyph::Popcorn,
     Hex(0xE53935)},
    {"och",
     PlaceholderShape::Circle,
     Hex(0xFCE4EC),
     Hex(0x1B5E20),
     PlaceholderMark::None,
     {},
     PlaceholderGlyph::Cherry,
     Hex(0xC2185B)},
    {"obu",
     PlaceholderShape::Circle,
     Hex(0xB2EBF2, 0.35f),
     Hex(0xFFFFFF),
     PlaceholderMark::None,
     {},
     PlaceholderGlyph::Bubble,
     Hex(0xFFFFFF, 0.85f)},
    {"ot",
     PlaceholderShape::Square,
     Hex(0x8D6E63),
     Hex(0x3E2723),
     PlaceholderMark::None,
     {},
     PlaceholderGlyph::Crate,
     Hex(0x4E342E)},
}};

// The hit points a code carries after its prefix ("ot3" has 3), 1 when it has none.
int HitPointsOf(std::string_view token, std::string_view prefix) {
    // Reads the rest of the token as a decimal number: "ot12" after "ot" goes 0, 1, 12. The loop
    // does not check for digits, so the token must have nothing else after the prefix. A written 0
    // also gives 1, so there is at least one dot.
    int hp = 0;
    for (size_t i = prefix.size(); i < token.size(); ++i) hp = hp * 10 + (token[i] - '0');
    return hp > 0 ? hp : 1;
}

// The outer loop runs over the table, so with two obstacle tokens in a name the earlier row wins,
// not the earlier token. The row is written to which on success alone, and it points into the
// constant table, so it stays valid after the call.
const std::string* ObstacleToken(const Parsed& p, const Obstacle** which) {
    for (auto& o : kObstacles)
        if (const std::string* t = TokenWithPrefix(p, o.prefix)) {
            *which = &o;
            return t;
        }
    return nullptr;
}

// The functions are lambdas without captures, held as plain pointers. The make function runs after
// matches has accepted the same name, which is why it can use its lookups without testing for
// null.
struct Rule {
    const char* kind;
    bool (*matches)(const Parsed&);
    void (*make)(const Parsed&, PlaceholderLook&);
};

// Special pieces stand before the plain blocks because their names can carry a colour too: "R1_b3"
// also fits the block rule and would be drawn as a yellow triangle if that came first.
const Rule kRules[] = {
    {"combination", [](const Parsed& p) { return FindCombination(p) != nullptr; },
     [](const Parsed& p, PlaceholderLook& l) {
         // The label is copied into a string of its own because the table holds it as a view.
         Icon(l, "combination", PlaceholderShape::Burst, Hex(0xFFC107), Hex(0x6D4C00),
              std::string(FindCombination(p)->label), kInk);
     }},
    {"ufo", [](const Parsed& p) { return HasToken(p, "UFO"); },
     [](const Parsed& p, PlaceholderLook& l) {
         Icon(l, "ufo", PlaceholderShape::Ellipse, Hex(0xCFD8DC), Hex(0x37474F), "", kInk,
              PlaceholderMark::Dome, Hex(0x7E57C2));
     }},
    {"rocket",
     [](const Parsed& p) {
         return HasToken(p, "R") || HasToken(p, "R0") || HasToken(p, "R1") || HasToken(p, "Rr");
     },
     [](const Parsed& p, PlaceholderLook& l) {
         // "R0" fires along its column (arrows up and down), "R1" along its row.
         bool column = HasToken(p, "R0");
         // Names with "R", "R1" or "Rr" but no "R0" get the horizontal capsule and arrows. The
         // body is the same dark colour for all rockets, so the block colour shows in the outline
         // and the arrows.
         Icon(l, "rocket", column ? PlaceholderShape::CapsuleV : PlaceholderShape::CapsuleH, kSpecialBody,
              AccentOf(p), "", kWhite, column ? PlaceholderMark::ArrowsV : PlaceholderMark::ArrowsH,
              AccentOf(p));
     }},
    {"tnt", [](const Parsed& p) { return HasToken(p, "T") || HasToken(p, "TNT"); },
     [](const Parsed& p, PlaceholderLook& l) {
         // The body stays dark red whatever the block colour is; the colour shows in the outline.
         Icon(l, "tnt", PlaceholderShape::Square, Hex(0x7F1D1D), AccentOf(p), "TNT", kWhite,
              PlaceholderMark::Fuse, Hex(0xFFD54F));
     }},
    {"boomerang", [](const Parsed& p) { return HasToken(p, "B"); },
     [](const Parsed& p, PlaceholderLook& l) {
         Icon(l, "boomerang", PlaceholderShape::Chevron, kSpecialBody, AccentOf(p), "", kWhite);
     }},
    {"obstacle",
     [](const Parsed& p) {
         // The lookup needs somewhere to write the row, though this test uses just the returned
         // token.
         const Obstacle* o = nullptr;
         return ObstacleToken(p, &o) != nullptr;
     },
     [](const Parsed& p, PlaceholderLook& l) {
         const Obstacle* o = nullptr;
         const std::string* t = ObstacleToken(p, &o);
         Icon(l, "obstacle", o->shape, o->fill, o->outline, "", kWhite, o->mark, o->markColor);
         l.glyph = o->glyph;
         l.glyphColor = o->glyphColor;
         // The token found and the prefix of its own row go together here: "ot3" with "ot" leaves
         // "3", so three dots.
         l.pips = HitPointsOf(*t, o->prefix);
     }},
    {"tile",
     [](const Parsed& p) {
         // The sofa goal has its own test because its name ends in a letter after the digit.
         return TokenWithPrefix(p, "tsp") || TokenWithPrefix(p, "tsf") || TokenWithPrefix(p, "th") ||
                TokenWithPrefix(p, "twa") || TokenWithPrefix(p, "tpi") || IsSofaGoal(p);
     },
     [](const Parsed& p, PlaceholderLook& l) {
         // The splash keeps the white glyph colour that Icon sets; the other tile branches choose
         // their own after the call.
         if (const std::string* t = TokenWithPrefix(p, "tsp")) {
             Icon(l, "tile", PlaceholderShape::Square, Hex(0xF06292, 0.55f), Hex(0xF06292, 0.9f), "", kWhite);
             l.glyph = PlaceholderGlyph::Splash;
             l.pips = HitPointsOf(*t, "tsp");
         } else if ((t = TokenWithPrefix(p, "tsf")) || IsSofaGoal(p)) {
             // A hidden sofa and its goal: the piece of furniture the player uncovers.
             Icon(l, "tile", PlaceholderShape::Square, Hex(0xA1887F), Hex(0x5D4037), "", kWhite);
             l.glyph = PlaceholderGlyph::Seat;
             l.glyphColor = Hex(0x4E342E);
         } else if (TokenWithPrefix(p, "twa")) {
             Icon(l, "tile", PlaceholderShape::Square, Hex(0x4FC3F7, 0.5f), Hex(0x0288D1, 0.9f), "", kWhite);
             l.glyph = PlaceholderGlyph::Drop;
             l.glyphColor = Hex(0xE1F5FE);
         } else if (TokenWithPrefix(p, "tpi")) {
             Icon(l, "tile", PlaceholderShape::Square, Hex(0x90A4AE, 0.6f), Hex(0x455A64), "", kWhite);
             l.glyph = PlaceholderGlyph::Pipe;
             l.glyphColor = Hex(0x37474F);
         } else {
             // The test passed and the branches above took the other tile prefixes, so a "th"
             // token must be there. It is looked up again because t is null after the failed
             // lookups.
             t = TokenWithPrefix(p, "th");
             Icon(l, "tile", PlaceholderShape::Square, Hex(0xB3E5FC, 0.7f), kWhite, "", kInk);
             l.glyph = PlaceholderGlyph::Rug;
             l.glyphColor = Hex(0x0277BD);
             l.pips = HitPointsOf(*t, "th");
         }
     }},
    {"bring-down", [](const Parsed& p) { return HasToken(p, "brf"); },
     [](const Parsed& p, PlaceholderLook& l) {
         // The downward triangle and the arrow both show which way the piece has to go.
         Icon(l, "bring-down", PlaceholderShape::TriangleDown, Hex(0xEC407A), Hex(0x880E4F), "", kWhite);
         l.glyph = PlaceholderGlyph::ArrowDown;
     }},
    {"block", [](const Parsed& p) { return ColorOf(p) != 0; },
     [](const Parsed& p, PlaceholderLook& l) {
         const int color = ColorOf(p);
         const BlockRow& b = kBlocks[static_cast<size_t>(color - 1)];
         // The label is the block's number, so a block can be told by colour, shape or digit.
         // Yellow, number 3, gets dark ink because white would hardly show on it.
         Icon(l, "block", b.shape, b.color, Darker(b.color), std::to_string(color),
              color == 3 ? kInk : kWhite);
     }},
    {"cell",
     [](const Parsed& p) {
         // A "tile" token is not enough alone: it must come with "bg1" or "bg2", while "cell"
         // passes by itself.
         return p.bare == "bg1" || p.bare == "bg2" || HasToken(p, "cell") ||
                (HasToken(p, "tile") && (HasToken(p, "bg1") || HasToken(p, "bg2")));
     },
     [](const Parsed& p, PlaceholderLook& l) {
         // The bg2 background is slightly lighter than bg1, and a plain "cell" gets the bg1
         // colour. Using it for the outline too leaves no visible border.
         Color c = (p.bare == "bg2" || HasToken(p, "bg2")) ? Hex(0x4A5862) : Hex(0x3E4A52);
         Icon(l, "cell", PlaceholderShape::Square, c, c, "", kWhite);
     }},
};

}  // namespace

// An index outside 1 to 7, such as the 0 that ColorOf gives for no colour, yields white instead of
// reading past the table.
Color BlockPlaceholderArt::BlockColor(int index) {
    return (index >= 1 && index <= 7) ? kBlocks[static_cast<size_t>(index - 1)].color : kWhite;
}

// The fallback is a shape none of the seven blocks uses, so a wrong index cannot look like a real
// block.
PlaceholderShape BlockPlaceholderArt::BlockShape(int index) {
    return (index >= 1 && index <= 7) ? kBlocks[static_cast<size_t>(index - 1)].shape
                                      : PlaceholderShape::RoundedRect;
}

void BlockPlaceholderArt::Register() {
    // A second call finds the table registered and returns, so the rules are not built twice.
    if (engine::PlaceholderArt::HasRules(kTable))
        return;
    std::vector<engine::PlaceholderRule> rules;
    // The closure copies the rule, which is three pointers, so it does not depend on the loop
    // variable. Pushing in table order keeps the priority described at kRules.
    for (const Rule& rule : kRules)
        rules.push_back([rule](const Parsed& p, PlaceholderLook& look) {
            if (!rule.matches(p))
                return false;
            rule.make(p, look);
            return true;
        });
    engine::PlaceholderArt::RegisterRules(kTable, std::move(rules));
}
