/*
 * Turns a sprite name into a placeholder look, and shapes and glyphs into polygons. ParseName
 * splits the name into tokens; DescribeLocked tries the registered tables in the order they were
 * added and then kRules, whose last row matches whatever is left. LookFor keeps the results in a
 * cache, which RegisterRules retires when a table is added; one mutex guards the tables and the
 * cache. Outline and GlyphParts use no shared state: they build points in a unit square with y
 * down.
 */
#include "engine/render/PlaceholderArt.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace engine {

namespace {

constexpr Color Hex(uint32_t rgb, float a = 1) {
    return PlaceholderArt::Hex(rgb, a);
}
constexpr Color Darker(Color c, float f = 0.55f) {
    return PlaceholderArt::Darker(c, f);
}

constexpr Color kWhite = Hex(0xFFFFFF);
constexpr Color kInk = Hex(0x1B1F23);

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast matters: tolower is undefined for a negative char, which the bytes of non-ASCII
    // names can be.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The 32-bit FNV-1a hash, which relies on unsigned wrap-around. Colours are picked from it, so a
// name keeps its colour from run to run; another hash would recolour the names that no earlier
// rule claims.
uint32_t Fnv1a(std::string_view s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

// Expects h in [0, 360) and s and v in [0, 1]. For h = 90, s = 0.45, v = 0.85: c is 0.3825, x is
// half of that because 90 lies midway in its sector, and m is 0.4675, so the colour is about
// (0.66, 0.85, 0.47).
Color FromHsv(float h, float s, float v) {
    float c = v * s, x = c * (1 - std::fabs(std::fmod(h / 60.f, 2.f) - 1)), m = v - c;
    float r = 0, g = 0, b = 0;
    if (h < 60)
        r = c, g = x;
    else if (h < 120)
        r = x, g = c;
    else if (h < 180)
        g = c, b = x;
    else if (h < 240)
        g = x, b = c;
    else if (h < 300)
        r = x, b = c;
    else
        r = c, b = x;
    return {r + m, g + m, b + m, 1};
}

// Names of up to 16 bytes stay whole; a longer one keeps 15 and gets a "~", so the label is again
// 16 long. "background_panel" just fits, while "background_panels" becomes "background_pane~".
std::string ShortLabel(std::string_view name) {
    if (name.size() <= 16)
        return std::string(name);
    return std::string(name.substr(0, 15)) + "~";
}

// Sets the basic fields and clears the mark, glyph and pips. The clearing is needed because a
// registered rule that declined the name was handed the same look and may have written to it. A
// caller that wants a glyph must set it after this call.
void Icon(PlaceholderLook& l, const char* kind, PlaceholderShape shape, Color fill, Color outline,
          std::string label, Color labelColor) {
    l.kind = kind;
    l.shape = shape;
    l.fill = fill;
    l.outline = outline;
    l.label = std::move(label);
    l.labelColor = labelColor;
    l.markKind = PlaceholderMark::None;
    l.mark = {};
    l.glyph = PlaceholderGlyph::None;
    l.pips = 0;
}

// ---------------------------------------------------------------- icons by the words of their names

// Names with one of these tokens are backgrounds that stretch (a gauge's fill, a popup's frame),
// whatever else they say: "ui_star_gage_fill" is a gauge, not a star.
constexpr std::string_view kStretchWords[] = {
    "bg",     "back", "background", "fill",   "bar",      "gage",  "gauge",   "panel", "frame", "popup",
    "window", "row",  "pill",       "slider", "handle",   "title", "label",   "box",   "group", "balloon",
    "card",   "area", "tab",        "count",  "selected", "dim",   "pointer", "effect"};

// One row of the icon table: a name with one of `words` in a token (letters compared without case)
// is drawn as `shape` in `fill` with `glyph` on it. Fills are light, so that the tint a screen
// gives its icon (the coin's gold) shows, and the glyph dark enough to read under it.
struct IconRow {
    std::initializer_list<std::string_view> words;
    PlaceholderShape shape;
    uint32_t fill, outline, glyph;
    PlaceholderGlyph what;
    float alpha = 1;  // of the fill: a lock lies over what it locks, which shows through
};

// The first matching row wins, so the order settles names that say two things: "star_lock" is a
// lock, since that row comes before the star's. The words must be in lower case, because Says
// lowers only the token it compares them with.
const IconRow kIconRows[] = {
    {{"lock"}, PlaceholderShape::Square, 0x263238, 0x263238, 0xFFD54F, PlaceholderGlyph::Lock, 0.7f},
    {{"heart", "life"}, PlaceholderShape::Heart, 0xF28B8B, 0xB71C1C, 0xFFFFFF, PlaceholderGlyph::Heart},
    {{"coin"}, PlaceholderShape::Circle, 0xFFE082, 0xB8860B, 0x8D5A00, PlaceholderGlyph::Coin},
    {{"jewel", "gem", "cash"}, PlaceholderShape::Circle, 0xB2EBF2, 0x00838F, 0x006064, PlaceholderGlyph::Gem},
    {{"battery", "energy"},
     PlaceholderShape::Circle,
     0xDCEDC8,
     0x558B2F,
     0x33691E,
     PlaceholderGlyph::Battery},
    {{"option", "setting", "gear"},
     PlaceholderShape::Circle,
     0xF5F7F8,
     0x78909C,
     0x455A64,
     PlaceholderGlyph::Gear},
    {{"capture", "camera", "screenshot"},
     PlaceholderShape::Circle,
     0xF5F7F8,
     0x78909C,
     0x455A64,
     PlaceholderGlyph::Camera},
    {{"blueprint"}, PlaceholderShape::Square, 0xE3F2FD, 0x1565C0, 0x1565C0, PlaceholderGlyph::Blueprint},
    {{"unlimited", "infinite"},
     PlaceholderShape::Circle,
     0xE1F5FE,
     0x0277BD,
     0x01579B,
     PlaceholderGlyph::Infinity},
    {{"star"}, PlaceholderShape::Star, 0xFFF3C4, 0xC79100, 0xFFFFFF, PlaceholderGlyph::Star},
    {{"all"}, PlaceholderShape::Square, 0xFFF8E1, 0xA1887F, 0x6D4C41, PlaceholderGlyph::Grid},
    {{"plus", "add"}, PlaceholderShape::Circle, 0xE8F5E9, 0x2E7D32, 0x2E7D32, PlaceholderGlyph::Plus},
    {{"check", "done", "complete"},
     PlaceholderShape::Circle,
     0xE8F5E9,
     0x2E7D32,
     0x2E7D32,
     PlaceholderGlyph::Check},
    {{"close"}, PlaceholderShape::Circle, 0xFFEBEE, 0xC62828, 0xC62828, PlaceholderGlyph::Cross},
    {{"half", "clock", "timer"},
     PlaceholderShape::Circle,
     0xFFF8E1,
     0xEF8F00,
     0xE65100,
     PlaceholderGlyph::Clock},
    {{"video", "ad"}, PlaceholderShape::Circle, 0xEDE7F6, 0x5E35B1, 0x4527A0, PlaceholderGlyph::Video},
    {{"gift", "reward", "present"},
     PlaceholderShape::Square,
     0xFCE4EC,
     0xAD1457,
     0xC2185B,
     PlaceholderGlyph::Gift},
    {{"hammer"}, PlaceholderShape::Circle, 0xFFF3E0, 0x8D6E63, 0x5D4037, PlaceholderGlyph::Hammer},
    {{"drill"}, PlaceholderShape::Circle, 0xFFF3E0, 0x8D6E63, 0x5D4037, PlaceholderGlyph::Drill},
    {{"vacuum"}, PlaceholderShape::Circle, 0xFFF3E0, 0x8D6E63, 0x5D4037, PlaceholderGlyph::Vacuum},
    {{"bomb", "tnt"}, PlaceholderShape::Circle, 0xFFEBEE, 0xB71C1C, 0x3E2723, PlaceholderGlyph::Bomb},
    {{"rocket"}, PlaceholderShape::Circle, 0xE3F2FD, 0x1565C0, 0x0D47A1, PlaceholderGlyph::Rocket},
    {{"wild", "rainbow"}, PlaceholderShape::Circle, 0xF3E5F5, 0x7B1FA2, 0x8E24AA, PlaceholderGlyph::Rainbow},
    {{"new", "alert"}, PlaceholderShape::Burst, 0xFFEBEE, 0xC62828, 0xC62828, PlaceholderGlyph::Bang},
    {{"sale"}, PlaceholderShape::Burst, 0xFFEBEE, 0xC62828, 0xC62828, PlaceholderGlyph::Percent},
    {{"pin"}, PlaceholderShape::Circle, 0xFFEBEE, 0xC62828, 0xC62828, PlaceholderGlyph::Pin},
    {{"finger"}, PlaceholderShape::Circle, 0xFFFFFF, 0x90A4AE, 0x37474F, PlaceholderGlyph::Finger},
    {{"arrow"}, PlaceholderShape::Circle, 0xFFFFFF, 0x90A4AE, 0x37474F, PlaceholderGlyph::ArrowDown},
    {{"pause"}, PlaceholderShape::Circle, 0xF5F7F8, 0x78909C, 0x455A64, PlaceholderGlyph::Pause},
    {{"bgm", "music"}, PlaceholderShape::Circle, 0xF5F7F8, 0x78909C, 0x455A64, PlaceholderGlyph::Note},
    {{"sfx", "sound"}, PlaceholderShape::Circle, 0xF5F7F8, 0x78909C, 0x455A64, PlaceholderGlyph::Speaker},
    {{"profile", "avatar", "pic"},
     PlaceholderShape::Circle,
     0xF5F7F8,
     0x78909C,
     0x455A64,
     PlaceholderGlyph::Person},
    {{"play"}, PlaceholderShape::Circle, 0xE8F5E9, 0x2E7D32, 0x2E7D32, PlaceholderGlyph::Play},
};

// Short words name whole tokens ("all" is not "small"); longer ones may sit inside a token.
bool Says(const PlaceholderName& p, std::initializer_list<std::string_view> words) {
    // The length test is on the table's word, not on the token. "lock" has four letters, so
    // neither "clock" nor "block" says it, and "clock" goes on to the clock row. "heart" has five,
    // so "hearts" matches.
    for (const std::string& t : p.tokens) {
        const std::string low = Lower(t);
        for (std::string_view w : words)
            if (low == w || (w.size() >= 5 && low.find(w) != std::string::npos))
                return true;
    }
    return false;
}

// Compares whole tokens only, whatever their length, so "feedback" does not count as "back". One
// such token anywhere in the name is enough to keep it from becoming an icon.
bool StretchingName(const PlaceholderName& p) {
    for (const std::string& t : p.tokens) {
        const std::string low = Lower(t);
        for (std::string_view w : kStretchWords)
            if (low == w)
                return true;
    }
    return false;
}

// Answers null for stretching names and for effects, so that "FX_star" reaches the effect rule
// instead of the star row. The "FX" test is case-sensitive and looks at the first token alone. The
// icon rule calls this once to match and again to draw, and dereferences the second answer
// unchecked, so the result must depend on nothing but the name.
const IconRow* IconRowFor(const PlaceholderName& p) {
    if (StretchingName(p) || (!p.tokens.empty() && p.tokens.front() == "FX"))
        return nullptr;
    for (const IconRow& row : kIconRows)
        if (Says(p, row.words))
            return &row;
    return nullptr;
}

void IconLook(const IconRow& row, PlaceholderLook& l) {
    // The row's alpha goes into the outline as well as the fill; the glyph keeps full opacity, so
    // a lock stays readable on its see-through plate.
    Icon(l, "icon", row.shape, Hex(row.fill, row.alpha), Hex(row.outline, row.alpha), "", kInk);
    // Must follow Icon, which resets the glyph to None.
    l.glyph = row.what;
    l.glyphColor = Hex(row.glyph);
}

// ---------------------------------------------------------------- the engine's own rows, first match wins

struct Rule {
    // Plain function pointers, so the lambdas in the table below cannot capture anything; what
    // they need has to come through the arguments.
    bool (*matches)(const PlaceholderName&);
    void (*make)(const PlaceholderName&, PlaceholderLook&);
};

// Order decides here too. "btn_close" becomes the close icon because the icon row stands before
// the button row; "btn_close_bg" is refused as an icon for its "bg" and then becomes a button,
// since that row stands before the panel row, which would also take it. The last row must stay
// last: it matches every name.
const Rule kRules[] = {
    {[](const PlaceholderName& p) {
         return p.TokenContainsAny({"particle", "spark"});
     },
     [](const PlaceholderName&, PlaceholderLook& l) {
         // White and unlabelled, so the particle's own start and end colours can tint it.
         // "particle" is also the default sprite name of ParticleSystem.
         Icon(l, "particle", PlaceholderShape::Circle, kWhite, kWhite, "", kWhite);
     }},
    {[](const PlaceholderName& p) { return p.TokenContainsAny({"dim"}); },
     [](const PlaceholderName& p, PlaceholderLook& l) {
         // Black at 60 percent with an invisible outline and a faint label, so that what lies
         // beneath still shows. This row stands ahead of the panel row so that a name such as
         // "dim_bg" gets the dark cover and not a pale panel.
         Icon(l, "ui", PlaceholderShape::RoundedRect, Hex(0x000000, 0.6f), Hex(0x000000, 0.f),
              ShortLabel(p.name), Hex(0xFFFFFF, 0.25f));
     }},
    {[](const PlaceholderName& p) { return IconRowFor(p) != nullptr; },
     [](const PlaceholderName& p, PlaceholderLook& l) { IconLook(*IconRowFor(p), l); }},
    {[](const PlaceholderName& p) {
         return p.TokenContainsAny({"button", "btn"});
     },
     [](const PlaceholderName& p, PlaceholderLook& l) {
         Icon(l, "ui", PlaceholderShape::RoundedRect, Hex(0x1E88E5), Hex(0x0D47A1), ShortLabel(p.name),
              kWhite);
     }},
    {[](const PlaceholderName& p) {
         // These words may sit anywhere inside a token, so the row takes in many names, "toolbar"
         // for "bar" among them. It therefore has to come after the icon and button rows, which
         // are more particular.
         return p.TokenContainsAny({"panel", "popup", "window", "bar", "frame", "bg", "slot", "toggle",
                                    "slider", "fill", "handle", "check", "tab", "title", "badge", "box",
                                    "icon", "gauge"});
     },
     [](const PlaceholderName& p, PlaceholderLook& l) {
         Icon(l, "ui", PlaceholderShape::RoundedRect, Hex(0xECEFF1), Hex(0x90A4AE), ShortLabel(p.name), kInk);
     }},
    // Effects play over the things they belong to: a see-through glow, so that nothing is hidden.
    {[](const PlaceholderName& p) { return !p.tokens.empty() && p.tokens.front() == "FX"; },
     [](const PlaceholderName& p, PlaceholderLook& l) {
         // The hash picks the hue alone; low saturation and full value keep the glow pale and
         // bright whatever the name.
         Color glow = FromHsv(static_cast<float>(Fnv1a(p.name) % 360), 0.35f, 1.f);
         Color fill = glow, outline = glow;
         fill.a = 0.3f;
         outline.a = 0.85f;
         Icon(l, "effect", PlaceholderShape::Circle, fill, outline, "", kWhite);
     }},
    {[](const PlaceholderName&) { return true; },
     [](const PlaceholderName& p, PlaceholderLook& l) {
         // For names that no other row knows. A hash of 1234 gives hue 1234 % 360 = 154, a green;
         // two names can share a hue, and the label then tells them apart.
         uint32_t h = Fnv1a(p.name);
         Color fill = FromHsv(static_cast<float>(h % 360), 0.45f, 0.85f);
         Icon(l, "other", PlaceholderShape::RoundedRect, fill, Darker(fill), ShortLabel(p.name), kInk);
     }},
};

// The registered tables and the looks made so far. Looks live as long as the process: a renderer
// keeps pointers to them, and a table registered later only makes the cache start afresh.
struct Registry {
    // Guards the three members below. It is not recursive, so code that runs while it is held must
    // not lock it again.
    std::mutex mutex;
    // Table names with their rules, in the order of registration, which is also the order in which
    // they are tried.
    std::vector<std::pair<std::string, std::vector<PlaceholderRule>>> tables;
    // Keyed by the full sprite name. The looks sit behind pointers so that they can move to
    // `retired` without changing their address.
    std::unordered_map<std::string, std::unique_ptr<PlaceholderLook>> cache;
    // Looks made before a later table was registered. They are kept only so that references handed
    // out by LookFor stay valid.
    std::vector<std::unique_ptr<PlaceholderLook>> retired;
};

// A function-local static is built on first use, so tables can be registered even from the
// initialisers of other globals, before main runs.
Registry& Rules() {
    static Registry registry;
    return registry;
}

// The caller must hold the registry's mutex. Registered rules run under it, so a rule that called
// Describe, LookFor, HasRules or RegisterRules would lock it a second time; ParseName, Outline,
// GlyphParts and ItemGlyph take no lock and may be used.
PlaceholderLook DescribeLocked(const Registry& registry, std::string_view spriteName) {
    const PlaceholderName p = PlaceholderArt::ParseName(spriteName);
    PlaceholderLook look;
    // The first rule that answers true ends the search, so registered tables override the engine's
    // own rows, and an earlier table overrides a later one. The rules share one look, and what a
    // declining rule writes is still there for the next.
    for (const auto& table : registry.tables)
        for (const PlaceholderRule& rule : table.second)
            if (rule(p, look))
                return look;
    for (const Rule& rule : kRules)
        if (rule.matches(p)) {
            rule.make(p, look);
            // Without this the catch-all row would also run and overwrite the look just made.
            break;
        }
    return look;
}

// ---------------------------------------------------------------- outlines

void Arc(std::vector<Vector2>& out, Vector2 c, float rx, float ry, float a0, float a1, int n) {
    // Both ends are included, so n steps give n + 1 points, and n must be above zero. From 90 to 0
    // degrees with n = 2 the points lie at 90, 45 and 0: top, upper right, right.
    for (int i = 0; i <= n; ++i) {
        float a = (a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(n)) * Mathf::Deg2Rad;
        // The sine is subtracted because y grows downwards; that way 90 degrees is at the top and
        // angles run counter-clockwise as seen on the screen.
        out.push_back({c.x + rx * std::cos(a), c.y - ry * std::sin(a)});
    }
}

std::vector<Vector2> RegularPolygon(int n, float r, float startDeg) {
    std::vector<Vector2> out;
    for (int i = 0; i < n; ++i) {
        float a = (startDeg + 360.f * static_cast<float>(i) / static_cast<float>(n)) * Mathf::Deg2Rad;
        out.push_back({0.5f + r * std::cos(a), 0.5f - r * std::sin(a)});
    }
    return out;
}

// Outer and inner corners take turns, 180 / points degrees apart, starting with a tip at the top.
// Five points give ten corners 36 degrees apart. The centre height is a parameter because a star
// with an odd number of tips reaches further up than down.
std::vector<Vector2> StarPolygon(int points, float outer, float inner, float cy) {
    std::vector<Vector2> out;
    for (int i = 0; i < points * 2; ++i) {
        float r = (i % 2 == 0) ? outer : inner;
        float a = (90.f + 180.f * static_cast<float>(i) / static_cast<float>(points)) * Mathf::Deg2Rad;
        out.push_back({0.5f + r * std::cos(a), cy - r * std::sin(a)});
    }
    return out;
}

std::vector<Vector2> RoundedBox(float x0, float y0, float x1, float y1, float r, int seg) {
    std::vector<Vector2> out;
    // The corners run clockwise on the screen, and the straight sides are simply the gaps between
    // one arc's last point and the next arc's first. Reordering the arcs or turning one round
    // would make the outline cross itself. The result has 4 x (seg + 1) points, and r must not
    // exceed half of the shorter side.
    Arc(out, {x1 - r, y0 + r}, r, r, 90, 0, seg);      // top right
    Arc(out, {x1 - r, y1 - r}, r, r, 0, -90, seg);     // bottom right
    Arc(out, {x0 + r, y1 - r}, r, r, -90, -180, seg);  // bottom left
    Arc(out, {x0 + r, y0 + r}, r, r, 180, 90, seg);    // top left
    return out;
}

// ---------------------------------------------------------------- glyphs

using Part = PlaceholderGlyphPart;
using Poly = std::vector<Vector2>;

// Within this namespace the plain name Rect now means this helper and hides the engine's Rect
// type. The arguments are two opposite corners, not a corner and a size.
Poly Rect(float x0, float y0, float x1, float y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// The first point is not repeated at the end: the angle stops one step short of the full turn, and
// the polygon closes itself.
Poly Disc(float cx, float cy, float r, int n = 28) {
    Poly out;
    for (int i = 0; i < n; ++i) {
        float a = 2 * Mathf::PI * static_cast<float>(i) / static_cast<float>(n);
        out.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return out;
}

Poly Ellipse(float cx, float cy, float rx, float ry, int n = 28) {
    Poly out;
    for (int i = 0; i < n; ++i) {
        float a = 2 * Mathf::PI * static_cast<float>(i) / static_cast<float>(n);
        out.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    return out;
}

// A stroke from a to b, `w` wide.
Poly Band(Vector2 a, Vector2 b, float w) {
    Vector2 d = (b - a).Normalized();
    // The direction turned by a quarter and scaled to half the width, so the stroke reaches w / 2
    // to either side of the line. From (0, 0.5) to (1, 0.5) with w = 0.1 the corners lie at y =
    // 0.55 and 0.45. The ends are cut square at a and b, which must differ for there to be a
    // direction.
    Vector2 n{-d.y * w / 2, d.x * w / 2};
    return {a + n, b + n, b - n, a - n};
}

// An arc of a ring between angles (degrees, counter-clockwise, 0 to the right) as one polygon.
Poly ArcBand(float cx, float cy, float r, float w, float a0, float a1, int n = 20) {
    Poly out;
    // First along the outer edge, at radius r + w / 2, from a0 to a1.
    for (int i = 0; i <= n; ++i) {
        float a = (a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(n)) * Mathf::Deg2Rad;
        out.push_back({cx + (r + w / 2) * std::cos(a), cy - (r + w / 2) * std::sin(a)});
    }
    // Then back along the inner edge in the opposite direction. Running it forwards again would
    // make the two edges cross and fold the band over itself.
    for (int i = n; i >= 0; --i) {
        float a = (a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(n)) * Mathf::Deg2Rad;
        out.push_back({cx + (r - w / 2) * std::cos(a), cy - (r - w / 2) * std::sin(a)});
    }
    return out;
}

// Takes the polygon by value, so the caller's points stay as they were. Each point's distance from
// `about` is multiplied by s, which shrinks the shape in place instead of moving it.
Poly Scale(Poly p, float s, Vector2 about = {0.5f, 0.5f}) {
    for (Vector2& v : p) v = about + (v - about) * s;
    return p;
}

// Wraps polygons as parts that paint. An initializer_list gives only const access to its elements,
// so they are copied rather than moved.
std::vector<Part> Solid(std::initializer_list<Poly> polys) {
    std::vector<Part> out;
    for (const Poly& p : polys) out.push_back({p, false});
    return out;
}

// A part with the flag set takes away from what was painted before it instead of adding to it.
Part Cut(Poly p) {
    return {std::move(p), true};
}

// The order of the parts carries meaning. A cut has to follow the solid it opens, and a detail
// inside the opening has to follow the cut, or the cut would remove it too.
std::vector<Part> GlyphPartsOf(PlaceholderGlyph glyph) {
    using G = PlaceholderGlyph;
    switch (glyph) {
        case G::None:
            return {};
        case G::Heart:
            return Solid({Scale(PlaceholderArt::Outline(PlaceholderShape::Heart, 40), 0.9f)});
        case G::Coin: {
            // A ring and a slot: a coin seen face on.
            auto parts = Solid({Disc(0.5f, 0.5f, 0.46f)});
            // Leaves a ring 0.46 - 0.36 = 0.1 wide. The slot comes after it because it stands in
            // the emptied middle.
            parts.push_back(Cut(Disc(0.5f, 0.5f, 0.36f)));
            parts.push_back({Rect(0.43f, 0.24f, 0.57f, 0.76f), false});
            return parts;
        }
        case G::Gem:
            // One solid silhouette; the two thin cuts draw the edge under the crown and a single
            // facet line.
            return {{{{0.22f, 0.18f}, {0.78f, 0.18f}, {0.95f, 0.4f}, {0.5f, 0.92f}, {0.05f, 0.4f}}, false},
                    Cut({{0.05f, 0.4f}, {0.95f, 0.4f}, {0.93f, 0.44f}, {0.07f, 0.44f}}),
                    Cut({{0.36f, 0.44f}, {0.4f, 0.44f}, {0.52f, 0.86f}, {0.48f, 0.88f}})};
        case G::Battery: {
            auto parts = Solid({Rect(0.12f, 0.26f, 0.82f, 0.74f), Rect(0.82f, 0.4f, 0.92f, 0.6f)});
            // Hollows the case to walls 0.07 thick. The bolt added next lies wholly inside the
            // hollow, so it does not touch them.
            parts.push_back(Cut(Rect(0.19f, 0.33f, 0.75f, 0.67f)));
            parts.push_back({{{0.5f, 0.34f},
                              {0.34f, 0.53f},
                              {0.47f, 0.53f},
                              {0.42f, 0.66f},
                              {0.6f, 0.46f},
                              {0.48f, 0.46f}},
                             false});
            return parts;
        }
        case G::Gear: {
            Poly gear;
            for (int i = 0; i < 32; ++i) {
                // Eight teeth: the radius steps out for a quarter of each eighth.
                float a = 2 * Mathf::PI * static_cast<float>(i) / 32.f;
                // Points 0 and 1 of each four lie on the outer radius and 2 and 3 on the inner. A
                // step is 11.25 degrees, so a tooth has a flat of one step, a slope down, a valley
                // of one step and a slope up.
                float r = (i % 4 == 0 || i % 4 == 1) ? 0.46f : 0.34f;
                gear.push_back({0.5f + r * std::cos(a), 0.5f + r * std::sin(a)});
            }
            return {{gear, false}, Cut(Disc(0.5f, 0.5f, 0.14f))};
        }
        case G::Camera: {
            auto parts = Solid({Rect(0.06f, 0.3f, 0.94f, 0.82f), Rect(0.32f, 0.18f, 0.62f, 0.3f)});
            // The lens is three layers: this hole of radius 0.2, a solid disc of 0.12 in it, and
            // so a clear ring 0.08 wide between the two.
            parts.push_back(Cut(Disc(0.5f, 0.56f, 0.2f)));
            parts.push_back({Disc(0.5f, 0.56f, 0.12f), false});
            parts.push_back(Cut(Rect(0.76f, 0.38f, 0.86f, 0.46f)));
            return parts;
        }
        case G::Lock:
            // The shackle is a half ring with radii from 0.15 to 0.25 round x = 0.5, so its ends
            // cover 0.25 to 0.35 and 0.65 to 0.75. The two legs have just those widths and reach
            // to 0.5, past the top of the body at 0.48, so that no gap shows. Moving the ring
            // means moving the legs.
            return {{ArcBand(0.5f, 0.44f, 0.2f, 0.1f, 0, 180), false},
                    {Rect(0.25f, 0.42f, 0.35f, 0.5f), false},
                    {Rect(0.65f, 0.42f, 0.75f, 0.5f), false},
                    {Rect(0.16f, 0.48f, 0.84f, 0.92f), false},
                    Cut(Disc(0.5f, 0.64f, 0.07f)),
                    Cut(Rect(0.47f, 0.66f, 0.53f, 0.8f))};
        case G::Star:
            return Solid({Scale(PlaceholderArt::Outline(PlaceholderShape::Star), 0.95f)});
        case G::Plus:
            return Solid({Rect(0.4f, 0.1f, 0.6f, 0.9f), Rect(0.1f, 0.4f, 0.9f, 0.6f)});
        case G::Check:
            return Solid(
                {Band({0.12f, 0.52f}, {0.4f, 0.8f}, 0.16f), Band({0.34f, 0.8f}, {0.9f, 0.22f}, 0.16f)});
        case G::Cross:
            return Solid(
                {Band({0.15f, 0.15f}, {0.85f, 0.85f}, 0.17f), Band({0.85f, 0.15f}, {0.15f, 0.85f}, 0.17f)});
        case G::Play:
            return Solid({{{0.28f, 0.12f}, {0.88f, 0.5f}, {0.28f, 0.88f}}});
        case G::Clock: {
            auto parts = Solid({Disc(0.5f, 0.5f, 0.44f)});
            parts.push_back(Cut(Disc(0.5f, 0.5f, 0.34f)));
            parts.push_back({Rect(0.46f, 0.24f, 0.54f, 0.54f), false});
            parts.push_back({Band({0.5f, 0.5f}, {0.7f, 0.62f}, 0.08f), false});
            return parts;
        }
        case G::Infinity:
            // Two rings that overlap between x = 0.48 and 0.52, which joins them in the middle.
            // The first hole ends at 0.41, so the second solid does not fill it.
            return {{Ellipse(0.29f, 0.5f, 0.23f, 0.2f), false},
                    Cut(Ellipse(0.29f, 0.5f, 0.12f, 0.1f)),
                    {Ellipse(0.71f, 0.5f, 0.23f, 0.2f), false},
                    Cut(Ellipse(0.71f, 0.5f, 0.12f, 0.1f))};
        case G::Video: {
            auto parts = Solid({Rect(0.08f, 0.22f, 0.92f, 0.78f)});
            parts.push_back(Cut({{0.4f, 0.34f}, {0.66f, 0.5f}, {0.4f, 0.66f}}));
            return parts;
        }
        case G::Grid:
            return Solid({Rect(0.1f, 0.1f, 0.45f, 0.45f), Rect(0.55f, 0.1f, 0.9f, 0.45f),
                          Rect(0.1f, 0.55f, 0.45f, 0.9f), Rect(0.55f, 0.55f, 0.9f, 0.9f)});
        case G::Gift: {
            auto parts = Solid({Rect(0.12f, 0.42f, 0.88f, 0.9f), Rect(0.06f, 0.3f, 0.94f, 0.44f),
                                Ellipse(0.36f, 0.22f, 0.14f, 0.09f), Ellipse(0.64f, 0.22f, 0.14f, 0.09f)});
            // The ribbon is left open rather than painted: one cut runs down through lid and box,
            // the other separates the two. The bows lie almost wholly above the cuts.
            parts.push_back(Cut(Rect(0.45f, 0.3f, 0.55f, 0.9f)));
            parts.push_back(Cut(Rect(0.12f, 0.44f, 0.88f, 0.48f)));
            return parts;
        }
        case G::Hammer:
            return Solid({Band({0.56f, 0.44f}, {0.2f, 0.9f}, 0.12f),
                          {{0.3f, 0.24f},
                           {0.58f, 0.06f},
                           {0.94f, 0.44f},
                           {0.8f, 0.58f},
                           {0.62f, 0.42f},
                           {0.48f, 0.48f}}});
        case G::Rocket:
            return Solid({{{0.5f, 0.04f}, {0.66f, 0.26f}, {0.66f, 0.7f}, {0.34f, 0.7f}, {0.34f, 0.26f}},
                          {{0.34f, 0.5f}, {0.2f, 0.78f}, {0.34f, 0.72f}},
                          {{0.66f, 0.5f}, {0.8f, 0.78f}, {0.66f, 0.72f}},
                          {{0.4f, 0.74f}, {0.6f, 0.74f}, {0.5f, 0.96f}}});
        case G::Bomb:
            return {{Disc(0.46f, 0.6f, 0.34f), false},
                    {Rect(0.52f, 0.2f, 0.7f, 0.34f), false},
                    {Band({0.62f, 0.22f}, {0.78f, 0.08f}, 0.05f), false},
                    {Disc(0.84f, 0.08f, 0.07f), false},
                    Cut(Disc(0.34f, 0.5f, 0.07f))};
        case G::Rainbow:
            // Radii 0.13 apart with bands 0.1 wide leave clear gaps of 0.03 between the arches. A
            // wider band without a wider spacing would run them together.
            return Solid({ArcBand(0.5f, 0.74f, 0.38f, 0.1f, 0, 180),
                          ArcBand(0.5f, 0.74f, 0.25f, 0.1f, 0, 180),
                          ArcBand(0.5f, 0.74f, 0.12f, 0.1f, 0, 180)});
        case G::Drill:
            return Solid({Rect(0.14f, 0.3f, 0.6f, 0.56f),
                          Rect(0.24f, 0.56f, 0.4f, 0.9f),
                          {{0.6f, 0.34f}, {0.96f, 0.43f}, {0.6f, 0.52f}}});
        case G::Vacuum:
            return Solid({Ellipse(0.36f, 0.7f, 0.26f, 0.16f), Band({0.52f, 0.62f}, {0.82f, 0.12f}, 0.08f),
                          Rect(0.72f, 0.08f, 0.94f, 0.16f), Disc(0.2f, 0.86f, 0.06f),
                          Disc(0.52f, 0.86f, 0.06f)});
        case G::ArrowDown:
            return Solid({Rect(0.38f, 0.06f, 0.62f, 0.5f), {{0.12f, 0.46f}, {0.88f, 0.46f}, {0.5f, 0.94f}}});
        case G::Bang:
            return Solid(
                {{{0.38f, 0.06f}, {0.62f, 0.06f}, {0.56f, 0.66f}, {0.44f, 0.66f}}, Disc(0.5f, 0.84f, 0.09f)});
        case G::Percent:
            return {{Band({0.78f, 0.12f}, {0.22f, 0.88f}, 0.1f), false},
                    {Disc(0.28f, 0.26f, 0.15f), false},
                    Cut(Disc(0.28f, 0.26f, 0.07f)),
                    {Disc(0.72f, 0.74f, 0.15f), false},
                    Cut(Disc(0.72f, 0.74f, 0.07f))};
        case G::Pin:
            return {{{{0.5f, 0.96f},
                      {0.2f, 0.46f},
                      {0.24f, 0.26f},
                      {0.38f, 0.1f},
                      {0.62f, 0.1f},
                      {0.76f, 0.26f},
                      {0.8f, 0.46f}},
                     false},
                    Cut(Disc(0.5f, 0.36f, 0.12f))};
        case G::Blueprint: {
            auto parts = Solid({Rect(0.1f, 0.14f, 0.9f, 0.86f)});
            // The plan's walls are cut out of the sheet as thin lines. The loop variable is a copy
            // on purpose: the list's own elements are const and could not be moved from.
            for (Poly p : {Rect(0.18f, 0.22f, 0.82f, 0.27f), Rect(0.18f, 0.22f, 0.23f, 0.78f),
                           Rect(0.18f, 0.73f, 0.82f, 0.78f), Rect(0.77f, 0.22f, 0.82f, 0.78f),
                           Rect(0.46f, 0.22f, 0.51f, 0.56f), Rect(0.46f, 0.52f, 0.82f, 0.57f)})
                parts.push_back(Cut(std::move(p)));
            return parts;
        }
        case G::Pause:
            return Solid({Rect(0.22f, 0.14f, 0.42f, 0.86f), Rect(0.58f, 0.14f, 0.78f, 0.86f)});
        case G::Note:
            return Solid({Ellipse(0.32f, 0.76f, 0.17f, 0.13f),
                          Rect(0.42f, 0.12f, 0.5f, 0.76f),
                          {{0.42f, 0.12f}, {0.84f, 0.24f}, {0.84f, 0.38f}, {0.5f, 0.28f}}});
        case G::Speaker:
            return Solid({Rect(0.1f, 0.36f, 0.3f, 0.64f),
                          {{0.3f, 0.36f}, {0.56f, 0.14f}, {0.56f, 0.86f}, {0.3f, 0.64f}},
                          ArcBand(0.56f, 0.5f, 0.2f, 0.07f, -50, 50),
                          ArcBand(0.56f, 0.5f, 0.34f, 0.07f, -50, 50)});
        case G::Person:
            // The shoulders are an arc band with r = 0.22 and w = 0.44, so the inner radius is
            // 0.22 - 0.22 = 0 and the band becomes a solid half disc of radius 0.44 standing on y
            // = 0.94.
            return Solid({Disc(0.5f, 0.3f, 0.18f), ArcBand(0.5f, 0.94f, 0.22f, 0.44f, 0, 180)});
        case G::Finger:
            return Solid({Rect(0.42f, 0.1f, 0.58f, 0.56f), Rect(0.3f, 0.44f, 0.78f, 0.82f),
                          Disc(0.5f, 0.1f, 0.08f), Rect(0.36f, 0.82f, 0.72f, 0.94f)});
        case G::Crate: {
            // Boards round the edge and a brace across: a wooden crate.
            auto parts = Solid({Rect(0.08f, 0.08f, 0.92f, 0.92f)});
            // Leaves boards 0.12 wide round the edge; the brace must come after it, since it
            // crosses the opening.
            parts.push_back(Cut(Rect(0.2f, 0.2f, 0.8f, 0.8f)));
            parts.push_back({Band({0.2f, 0.8f}, {0.8f, 0.2f}, 0.14f), false});
            return parts;
        }
        case G::Toaster: {
            auto parts = Solid({Rect(0.1f, 0.34f, 0.9f, 0.88f), Rect(0.26f, 0.12f, 0.44f, 0.34f),
                                Rect(0.56f, 0.12f, 0.74f, 0.34f)});
            parts.push_back(Cut(Rect(0.18f, 0.44f, 0.82f, 0.5f)));
            return parts;
        }
        case G::Cushion:
            return {{{{0.1f, 0.16f},
                      {0.5f, 0.26f},
                      {0.9f, 0.16f},
                      {0.8f, 0.5f},
                      {0.9f, 0.84f},
                      {0.5f, 0.74f},
                      {0.1f, 0.84f},
                      {0.2f, 0.5f}},
                     false},
                    Cut(Disc(0.5f, 0.5f, 0.06f))};
        case G::Pudding:
            return Solid({{{0.26f, 0.28f}, {0.74f, 0.28f}, {0.9f, 0.84f}, {0.1f, 0.84f}},
                          Ellipse(0.5f, 0.26f, 0.26f, 0.1f),
                          Disc(0.5f, 0.12f, 0.07f)});
        case G::Popcorn:
            return Solid({{{0.18f, 0.44f}, {0.82f, 0.44f}, {0.7f, 0.94f}, {0.3f, 0.94f}},
                          Disc(0.3f, 0.36f, 0.13f),
                          Disc(0.5f, 0.26f, 0.15f),
                          Disc(0.7f, 0.36f, 0.13f)});
        case G::Bubble:
            return {{Disc(0.5f, 0.5f, 0.42f), false},
                    Cut(Disc(0.5f, 0.5f, 0.34f)),
                    {Disc(0.36f, 0.34f, 0.08f), false}};
        case G::Ice:
            // Three bars through the centre make the six arms of a snowflake.
            return Solid({Rect(0.46f, 0.06f, 0.54f, 0.94f), Band({0.12f, 0.28f}, {0.88f, 0.72f}, 0.08f),
                          Band({0.12f, 0.72f}, {0.88f, 0.28f}, 0.08f)});
        case G::Splash:
            return Solid({Disc(0.5f, 0.56f, 0.3f), Disc(0.18f, 0.3f, 0.08f), Disc(0.82f, 0.24f, 0.1f),
                          Disc(0.84f, 0.84f, 0.07f), Disc(0.16f, 0.8f, 0.06f)});
        case G::Cherry:
            return Solid({Disc(0.3f, 0.72f, 0.18f), Disc(0.7f, 0.72f, 0.18f),
                          Band({0.3f, 0.56f}, {0.56f, 0.1f}, 0.06f),
                          Band({0.7f, 0.56f}, {0.56f, 0.1f}, 0.06f)});
        case G::Drop: {
            // The outline starts at the tip and goes down the right flank. The loop then follows
            // the half circle from (0.78, 0.64) through the lowest point (0.5, 0.92) to (0.22,
            // 0.64), and the last two points climb the left flank in mirror image.
            Poly drop{{0.5f, 0.04f}, {0.64f, 0.26f}, {0.76f, 0.46f}};
            for (int i = 0; i <= 16; ++i) {
                float a = Mathf::PI * static_cast<float>(i) / 16.f;
                drop.push_back({0.5f + 0.28f * std::cos(a), 0.64f + 0.28f * std::sin(a)});
            }
            drop.push_back({0.24f, 0.46f});
            drop.push_back({0.36f, 0.26f});
            return Solid({drop});
        }
        case G::Pipe:
            return Solid({Rect(0.06f, 0.38f, 0.94f, 0.62f), Rect(0.06f, 0.28f, 0.2f, 0.72f),
                          Rect(0.8f, 0.28f, 0.94f, 0.72f)});
        case G::Lamp:
            return Solid({{{0.3f, 0.08f}, {0.7f, 0.08f}, {0.86f, 0.44f}, {0.14f, 0.44f}},
                          Rect(0.46f, 0.44f, 0.54f, 0.84f),
                          Rect(0.28f, 0.84f, 0.72f, 0.92f)});
        case G::Seat:
            return Solid({Rect(0.2f, 0.08f, 0.32f, 0.6f), Rect(0.2f, 0.5f, 0.82f, 0.62f),
                          Rect(0.2f, 0.62f, 0.3f, 0.92f), Rect(0.72f, 0.62f, 0.82f, 0.92f)});
        case G::Table:
            return Solid({Rect(0.06f, 0.3f, 0.94f, 0.42f), Rect(0.14f, 0.42f, 0.24f, 0.9f),
                          Rect(0.76f, 0.42f, 0.86f, 0.9f)});
        case G::Plant:
            return Solid({{{0.28f, 0.6f}, {0.72f, 0.6f}, {0.64f, 0.94f}, {0.36f, 0.94f}},
                          Ellipse(0.5f, 0.3f, 0.1f, 0.24f),
                          Ellipse(0.3f, 0.42f, 0.18f, 0.08f),
                          Ellipse(0.7f, 0.42f, 0.18f, 0.08f)});
        case G::Frame: {
            auto parts = Solid({Rect(0.12f, 0.1f, 0.88f, 0.9f)});
            parts.push_back(Cut(Rect(0.22f, 0.2f, 0.78f, 0.8f)));
            // The hills are added after the opening is cut, so that they stand inside the frame.
            parts.push_back(
                {{{0.26f, 0.76f}, {0.44f, 0.46f}, {0.56f, 0.62f}, {0.64f, 0.52f}, {0.74f, 0.76f}}, false});
            return parts;
        }
        case G::Shelf: {
            auto parts = Solid({Rect(0.14f, 0.06f, 0.86f, 0.94f)});
            parts.push_back(Cut(Rect(0.22f, 0.14f, 0.78f, 0.46f)));
            parts.push_back(Cut(Rect(0.22f, 0.54f, 0.78f, 0.86f)));
            parts.push_back({Rect(0.3f, 0.3f, 0.42f, 0.46f), false});
            parts.push_back({Rect(0.56f, 0.66f, 0.7f, 0.86f), false});
            return parts;
        }
        case G::Rug: {
            auto parts = Solid({{{0.16f, 0.28f}, {0.84f, 0.28f}, {0.96f, 0.72f}, {0.04f, 0.72f}}});
            parts.push_back(Cut({{0.3f, 0.4f}, {0.7f, 0.4f}, {0.76f, 0.6f}, {0.24f, 0.6f}}));
            return parts;
        }
        case G::Box: {
            auto parts = Solid(
                {{{0.1f, 0.3f}, {0.5f, 0.14f}, {0.9f, 0.3f}, {0.9f, 0.78f}, {0.5f, 0.94f}, {0.1f, 0.78f}}});
            // Three thin cuts meet at (0.5, 0.46) and divide the six-sided silhouette into a top
            // and two side faces.
            parts.push_back(Cut(Band({0.1f, 0.3f}, {0.5f, 0.46f}, 0.04f)));
            parts.push_back(Cut(Band({0.5f, 0.46f}, {0.9f, 0.3f}, 0.04f)));
            parts.push_back(Cut(Rect(0.48f, 0.46f, 0.52f, 0.94f)));
            return parts;
        }
        case G::Item:
            return Solid({{{0.36f, 0.08f},
                           {0.64f, 0.08f},
                           {0.6f, 0.26f},
                           {0.84f, 0.5f},
                           {0.74f, 0.92f},
                           {0.26f, 0.92f},
                           {0.16f, 0.5f},
                           {0.4f, 0.26f}}});
    }
    // Reached only for a value that has no case above; the caller then gets no parts, as for None.
    return {};
}

// Words of decoration items' names and what they are drawn as, first match wins.
struct ItemWords {
    std::initializer_list<std::string_view> words;
    PlaceholderGlyph glyph;
};
// "window box" stands in the plant row because that row comes before those with "window" and
// "box", which would both match it. By the same rule "tree house" is a shelf: "house" is found
// before "tree" is tried.
const ItemWords kItemWords[] = {
    {{"lamp", "light", "lantern"}, PlaceholderGlyph::Lamp},
    {{"shelf", "cupboard", "rack", "fridge", "stove", "sink", "fireplace", "cabinet", "house"},
     PlaceholderGlyph::Shelf},
    {{"chair", "sofa", "bench", "swing", "stool"}, PlaceholderGlyph::Seat},
    {{"table", "desk"}, PlaceholderGlyph::Table},
    {{"plant", "tree", "flower", "weed", "window box"}, PlaceholderGlyph::Plant},
    {{"mirror", "painting", "picture", "window", "curtain"}, PlaceholderGlyph::Frame},
    {{"rug", "mat", "blanket", "path", "stocking", "snow"}, PlaceholderGlyph::Rug},
    {{"box", "gift", "pile"}, PlaceholderGlyph::Box},
};

}  // namespace

// Exact and case-sensitive, unlike TokenContainsAny.
bool PlaceholderName::HasToken(std::string_view token) const {
    return std::find(tokens.begin(), tokens.end(), token) != tokens.end();
}

// Finds the first token made of the prefix and nothing but digits after it. With "lv", both "lv12"
// and a bare "lv" match, while "lvl2" does not. The pointer leads into `tokens`, so it is good
// only as long as this object lives and its tokens are unchanged.
const std::string* PlaceholderName::TokenWithPrefix(std::string_view prefix) const {
    for (const std::string& t : tokens) {
        // rfind from position 0 can match only at the start, so this is a starts-with test that
        // does not search the rest of the token.
        if (t.rfind(prefix, 0) != 0)
            continue;
        bool digits = true;
        for (size_t i = prefix.size(); i < t.size(); ++i)
            digits = digits && std::isdigit(static_cast<unsigned char>(t[i]));
        if (digits)
            return &t;
    }
    return nullptr;
}

// A word of any length may sit inside a token, which is looser than Says: "bg" is found in "bgm".
// The words must be given in lower case, because only the tokens are lowered.
bool PlaceholderName::TokenContainsAny(std::initializer_list<std::string_view> words) const {
    for (const std::string& t : tokens) {
        const std::string low = Lower(t);
        for (std::string_view w : words)
            if (low.find(w) != std::string::npos)
                return true;
    }
    return false;
}

// "icon_heart-01.png" gives the tokens "icon", "heart", "01" and "png", and the bare name
// "heart-01.png". Case is kept in the tokens, which the "FX" tests depend on.
PlaceholderName PlaceholderArt::ParseName(std::string_view name) {
    PlaceholderName p;
    p.name.assign(name);
    std::string cur;
    for (char ch : name) {
        if (ch == '_' || ch == '-' || ch == ' ' || ch == '.' || ch == '/') {
            // Skips the empty pieces that a leading separator or two in a row would give, so a
            // token has at least one character.
            if (!cur.empty())
                p.tokens.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(ch);
        }
    }
    // The last token has no separator after it to push it.
    if (!cur.empty())
        p.tokens.push_back(cur);
    p.bare = p.name;
    // The prefixes are tried one after another on what is left, so more than one can go:
    // "block_icon_x" becomes "icon_x" and then "x". "icon_block_x" stops at "block_x", because
    // "block_" had its turn before "icon_" was removed.
    for (std::string_view prefix : {"block_", "icon_", "Block_"})
        if (p.bare.rfind(prefix, 0) == 0)
            p.bare = p.bare.substr(prefix.size());
    return p;
}

void PlaceholderArt::RegisterRules(std::string_view table, std::vector<PlaceholderRule> rules) {
    Registry& registry = Rules();
    std::lock_guard lock(registry.mutex);
    // Registering a table name again changes nothing, so callers may repeat the call; the rules
    // passed the second time are dropped, even if they differ.
    for (const auto& t : registry.tables)
        if (t.first == table)
            return;
    registry.tables.emplace_back(std::string(table), std::move(rules));
    // The new table may claim names that were already described, so the cached looks are out of
    // date. They are set aside and not freed, because callers may still hold references from
    // LookFor.
    for (auto& entry : registry.cache) registry.retired.push_back(std::move(entry.second));
    // The moves above leave null pointers in the map, and LookFor dereferences whatever it finds
    // there, so the entries must go before the lock is released.
    registry.cache.clear();
}

bool PlaceholderArt::HasRules(std::string_view table) {
    Registry& registry = Rules();
    std::lock_guard lock(registry.mutex);
    for (const auto& t : registry.tables)
        if (t.first == table)
            return true;
    return false;
}

// Builds a fresh look on each call and returns it by value, leaving the cache alone. LookFor is
// the cheaper choice for repeated use.
PlaceholderLook PlaceholderArt::Describe(std::string_view spriteName) {
    Registry& registry = Rules();
    std::lock_guard lock(registry.mutex);
    return DescribeLocked(registry, spriteName);
}

// The reference stays valid for the life of the process, but after a later RegisterRules it still
// shows the old look. A caller that wants the new rules to count has to ask again.
const PlaceholderLook& PlaceholderArt::LookFor(std::string_view spriteName) {
    Registry& registry = Rules();
    std::lock_guard lock(registry.mutex);
    auto key = std::string(spriteName);
    auto it = registry.cache.find(key);
    // Lookup and insertion happen under one lock, so two threads asking for the same name get the
    // same look.
    if (it == registry.cache.end())
        it = registry.cache
                 .emplace(key, std::make_unique<PlaceholderLook>(DescribeLocked(registry, spriteName)))
                 .first;
    return *it->second;
}

std::vector<Vector2> PlaceholderArt::Outline(PlaceholderShape shape, int segments) {
    // Points per rounded corner, a fourth of the whole turn but at least 2, so that a small
    // `segments` still gives a bevel.
    const int quarter = std::max(2, segments / 4);
    switch (shape) {
        case PlaceholderShape::Hole:
            return {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        case PlaceholderShape::Circle: {
            std::vector<Vector2> out;
            // Arc includes both ends, so the sweep stops one step short of the full circle. With
            // 36 segments it runs from 0 to 350 degrees in 35 steps, giving 36 distinct points; a
            // sweep to 360 would repeat the first.
            Arc(out, {0.5f, 0.5f}, 0.46f, 0.46f, 0, 360 - 360.f / static_cast<float>(segments), segments - 1);
            return out;
        }
        case PlaceholderShape::Ellipse: {
            std::vector<Vector2> out;
            // Sits low and flat, from y = 0.33 to 0.87.
            Arc(out, {0.5f, 0.6f}, 0.47f, 0.27f, 0, 360 - 360.f / static_cast<float>(segments), segments - 1);
            return out;
        }
        case PlaceholderShape::Square:
            // Inset by 0.07 on each side, whereas RoundedRect below fills the whole unit square.
            return RoundedBox(0.07f, 0.07f, 0.93f, 0.93f, 0.12f, quarter);
        case PlaceholderShape::RoundedRect:
            return RoundedBox(0, 0, 1, 1, 0.2f, quarter);
        case PlaceholderShape::Triangle:
            return {{0.5f, 0.05f}, {0.96f, 0.9f}, {0.04f, 0.9f}};
        case PlaceholderShape::TriangleDown:
            return {{0.04f, 0.1f}, {0.96f, 0.1f}, {0.5f, 0.95f}};
        case PlaceholderShape::Diamond:
            return {{0.5f, 0.03f}, {0.97f, 0.5f}, {0.5f, 0.97f}, {0.03f, 0.5f}};
        case PlaceholderShape::Hexagon:
            return RegularPolygon(6, 0.48f, 90);
        case PlaceholderShape::Octagon:
            return RegularPolygon(8, 0.48f, 22.5f);
        case PlaceholderShape::Star:
            // The centre is lowered to 0.54 because the lower tips reach only 0.5 x cos 36 = 0.40
            // down while the top one reaches 0.5 up. The star then spans 0.04 to 0.94.
            return StarPolygon(5, 0.5f, 0.22f, 0.54f);
        case PlaceholderShape::Burst:
            return StarPolygon(12, 0.49f, 0.36f, 0.5f);
        case PlaceholderShape::Heart: {
            std::vector<Vector2> out;
            for (int i = 0; i < segments; ++i) {
                float t = 2 * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
                // A well-known heart curve. x runs from -16 to 16, and dividing by 34 fits it into
                // 0.03 to 0.97.
                float x = 16 * std::pow(std::sin(t), 3.f);
                float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
                // y is subtracted to put the point at the bottom. At t = 0 the curve gives 5, the
                // notch at about 0.30; at t = pi it gives -17, the tip at 0.95.
                out.push_back({0.5f + x / 34.f, 0.45f - y / 34.f});
            }
            return out;
        }
        case PlaceholderShape::CapsuleH: {
            std::vector<Vector2> out;
            Arc(out, {0.74f, 0.5f}, 0.22f, 0.22f, 90, -90, quarter * 2);
            // Written as 270 to 90 so that the sweep passes 180, the left side. From -90 to 90 it
            // would pass 0 and bulge inwards. The straight sides are the joins between the two
            // half circles.
            Arc(out, {0.26f, 0.5f}, 0.22f, 0.22f, 270, 90, quarter * 2);
            return out;
        }
        case PlaceholderShape::CapsuleV: {
            std::vector<Vector2> out;
            // Over the top from left to right, then round the bottom from right to left, so the
            // outline goes round once without crossing.
            Arc(out, {0.5f, 0.26f}, 0.22f, 0.22f, 180, 0, quarter * 2);
            Arc(out, {0.5f, 0.74f}, 0.22f, 0.22f, 0, -180, quarter * 2);
            return out;
        }
        case PlaceholderShape::Chevron:
            return {{0.92f, 0.1f}, {0.58f, 0.1f}, {0.08f, 0.5f}, {0.58f, 0.9f}, {0.92f, 0.9f}, {0.47f, 0.5f}};
    }
    // For a value without a case above: the same box as RoundedRect, so callers still get a
    // polygon.
    return RoundedBox(0, 0, 1, 1, 0.2f, quarter);
}

std::vector<PlaceholderGlyphPart> PlaceholderArt::GlyphParts(PlaceholderGlyph glyph) {
    return GlyphPartsOf(glyph);
}

PlaceholderGlyph PlaceholderArt::ItemGlyph(std::string_view itemName) {
    // The words are looked for in the whole name, not in tokens, so that an entry of two words
    // such as "window box" can match.
    const std::string low = Lower(itemName);
    for (const ItemWords& row : kItemWords)
        for (std::string_view w : row.words)
            if (low.find(w) != std::string::npos)
                return row.glyph;
    // A name that none of the words fit, or an empty one, still gets a general glyph instead of
    // None.
    return PlaceholderGlyph::Item;
}

}  // namespace engine
