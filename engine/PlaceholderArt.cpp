/*
 * Derives a drawable look from nothing but a sprite's name. LookFor answers from a cache; on a
 * miss ParseName splits the name, which is offered to the registered tables in order of
 * registration and then to the engine's own rows, the last of which takes every name. One mutex
 * guards the tables and the cache and is held while rules run, so a rule must not call LookFor,
 * Describe, HasRules or RegisterRules, or it would lock the mutex twice. Outline stands apart and
 * uses no shared state: it turns a shape into a polygon.
 */
#include "engine/PlaceholderArt.h"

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
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The 32-bit FNV-1a hash, whose multiplication wraps on purpose. Unlike std::hash its result is
// fixed by the algorithm, so a name keeps its colour from one run or platform to the next.
uint32_t Fnv1a(std::string_view s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

// Expects h in degrees from 0 up to but not including 360, and s and v from 0 to 1. The hue picks
// the 60-degree sector that says which channel gets the full chroma c and which the partial x; m
// then lifts all three to the wanted brightness. For h = 90, s = 1, v = 1: c = 1, x = 0.5, m = 0,
// giving (0.5, 1, 0).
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

// The result is at most 16 bytes: a name of 16 is kept whole, one of 17 becomes its first 15 and
// "~".
std::string ShortLabel(std::string_view name) {
    if (name.size() <= 16)
        return std::string(name);
    return std::string(name.substr(0, 15)) + "~";
}

// Writes every field of the look, including the mark. DescribeLocked hands the same object to one
// rule after another, so anything a registered rule wrote before declining is overwritten here.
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
}

// ---------------------------------------------------------------- the engine's own rows, first match wins

struct Rule {
    bool (*matches)(const PlaceholderName&);
    void (*make)(const PlaceholderName&, PlaceholderLook&);
};

// Order matters, because the words are looked for anywhere inside a token and the first match
// wins. "FX_spark" becomes a particle and never reaches the FX row, and "popup_btn" gets the
// button look rather than the panel look. A new row has to stand before the final one, which
// accepts everything.
const Rule kRules[] = {
    {[](const PlaceholderName& p) {
         return p.TokenContainsAny({"particle", "spark"});
     },
     [](const PlaceholderName&, PlaceholderLook& l) {
         Icon(l, "particle", PlaceholderShape::Circle, kWhite, kWhite, "", kWhite);
     }},
    {[](const PlaceholderName& p) { return p.TokenContainsAny({"dim"}); },
     [](const PlaceholderName& p, PlaceholderLook& l) {
         Icon(l, "ui", PlaceholderShape::RoundedRect, Hex(0x000000, 0.6f), Hex(0x000000, 0.f),
              ShortLabel(p.name), Hex(0xFFFFFF, 0.25f));
     }},
    {[](const PlaceholderName& p) {
         return p.TokenContainsAny({"button", "btn"});
     },
     [](const PlaceholderName& p, PlaceholderLook& l) {
         Icon(l, "ui", PlaceholderShape::RoundedRect, Hex(0x1E88E5), Hex(0x0D47A1), ShortLabel(p.name),
              kWhite);
     }},
    {[](const PlaceholderName& p) {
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
         Color glow = FromHsv(static_cast<float>(Fnv1a(p.name) % 360), 0.35f, 1.f);
         Color fill = glow, outline = glow;
         fill.a = 0.3f;
         outline.a = 0.85f;
         Icon(l, "effect", PlaceholderShape::Circle, fill, outline, "", kWhite);
     }},
    {[](const PlaceholderName&) { return true; },
     [](const PlaceholderName& p, PlaceholderLook& l) {
         // The hash is reduced to a hue from 0 to 359 while saturation and brightness stay fixed,
         // so unrelated names differ in colour but all stay light enough for the dark label.
         uint32_t h = Fnv1a(p.name);
         Color fill = FromHsv(static_cast<float>(h % 360), 0.45f, 0.85f);
         Icon(l, "other", PlaceholderShape::RoundedRect, fill, Darker(fill), ShortLabel(p.name), kInk);
     }},
};

// The registered tables and the looks made so far. Looks live as long as the process: a renderer
// keeps pointers to them, and a table registered later only makes the cache start afresh.
struct Registry {
    std::mutex mutex;
    std::vector<std::pair<std::string, std::vector<PlaceholderRule>>> tables;
    std::unordered_map<std::string, std::unique_ptr<PlaceholderLook>> cache;
    std::vector<std::unique_ptr<PlaceholderLook>> retired;
};

Registry& Rules() {
    // Built on first use, so a table can be registered even from another file's static
    // initialiser.
    static Registry registry;
    return registry;
}

// The caller must already hold the registry's mutex. Registered tables come before the engine's
// rows, so a table can claim a name such as "barrel" that would otherwise match the word "bar".
PlaceholderLook DescribeLocked(const Registry& registry, std::string_view spriteName) {
    const PlaceholderName p = PlaceholderArt::ParseName(spriteName);
    PlaceholderLook look;
    for (const auto& table : registry.tables)
        for (const PlaceholderRule& rule : table.second)
            if (rule(p, look))
                return look;
    for (const Rule& rule : kRules)
        if (rule.matches(p)) {
            rule.make(p, look);
            break;
        }
    return look;
}

// ---------------------------------------------------------------- outlines

void Arc(std::vector<Vector2>& out, Vector2 c, float rx, float ry, float a0, float a1, int n) {
    // Adds n + 1 points, both ends included, so n must be at least 1. Angles are in degrees, and
    // the sine is subtracted because y points down: 90 is the top of the arc, and going from a
    // larger to a smaller angle runs clockwise on screen.
    for (int i = 0; i <= n; ++i) {
        float a = (a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(n)) * Mathf::Deg2Rad;
        out.push_back({c.x + rx * std::cos(a), c.y - ry * std::sin(a)});
    }
}

// The start angle sets how the shape stands: a hexagon from 90 has a corner at the top, while an
// octagon from 22.5 has corners at 67.5 and 112.5 and so a flat top.
std::vector<Vector2> RegularPolygon(int n, float r, float startDeg) {
    std::vector<Vector2> out;
    for (int i = 0; i < n; ++i) {
        float a = (startDeg + 360.f * static_cast<float>(i) / static_cast<float>(n)) * Mathf::Deg2Rad;
        out.push_back({0.5f + r * std::cos(a), 0.5f - r * std::sin(a)});
    }
    return out;
}

// Alternates outer and inner corners, starting with an outer one at the top. Five points give ten
// corners, 36 degrees apart.
std::vector<Vector2> StarPolygon(int points, float outer, float inner, float cy) {
    std::vector<Vector2> out;
    for (int i = 0; i < points * 2; ++i) {
        float r = (i % 2 == 0) ? outer : inner;
        float a = (90.f + 180.f * static_cast<float>(i) / static_cast<float>(points)) * Mathf::Deg2Rad;
        out.push_back({0.5f + r * std::cos(a), cy - r * std::sin(a)});
    }
    return out;
}

// Only the corners are computed; the straight sides appear where the end of one arc joins the
// start of the next. That needs the arcs in this clockwise order, each starting on the side where
// the last one ended. The result has 4 * (seg + 1) points.
std::vector<Vector2> RoundedBox(float x0, float y0, float x1, float y1, float r, int seg) {
    std::vector<Vector2> out;
    Arc(out, {x1 - r, y0 + r}, r, r, 90, 0, seg);      // top right
    Arc(out, {x1 - r, y1 - r}, r, r, 0, -90, seg);     // bottom right
    Arc(out, {x0 + r, y1 - r}, r, r, -90, -180, seg);  // bottom left
    Arc(out, {x0 + r, y0 + r}, r, r, 180, 90, seg);    // top left
    return out;
}

}  // namespace

bool PlaceholderName::HasToken(std::string_view token) const {
    return std::find(tokens.begin(), tokens.end(), token) != tokens.end();
}

// Finds the first token made of the prefix followed by digits only. With the prefix "R", both "R1"
// and a plain "R" match, but "R1a" and "Rocket" do not. The pointer leads into this object's
// tokens and is valid only as long as they are unchanged.
const std::string* PlaceholderName::TokenWithPrefix(std::string_view prefix) const {
    for (const std::string& t : tokens) {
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

// Only the tokens are lowered, so the words passed in must be lower case to match.
bool PlaceholderName::TokenContainsAny(std::initializer_list<std::string_view> words) const {
    for (const std::string& t : tokens) {
        const std::string low = Lower(t);
        for (std::string_view w : words)
            if (low.find(w) != std::string::npos)
                return true;
    }
    return false;
}

PlaceholderName PlaceholderArt::ParseName(std::string_view name) {
    PlaceholderName p;
    p.name.assign(name);
    std::string cur;
    for (char ch : name) {
        // A separator closes the current token, and empty ones are dropped, so "a__b" gives just
        // "a" and "b".
        if (ch == '_' || ch == '-' || ch == ' ' || ch == '.' || ch == '/') {
            if (!cur.empty())
                p.tokens.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(ch);
        }
    }
    if (!cur.empty())
        p.tokens.push_back(cur);
    p.bare = p.name;
    // Each prefix is tried once, in this order, on what the previous one left: "block_icon_x" ends
    // as "x", but "icon_block_x" as "block_x". The tokens still contain the prefix word; only the
    // bare name loses it.
    for (std::string_view prefix : {"block_", "icon_", "Block_"})
        if (p.bare.rfind(prefix, 0) == 0)
            p.bare = p.bare.substr(prefix.size());
    return p;
}

void PlaceholderArt::RegisterRules(std::string_view table, std::vector<PlaceholderRule> rules) {
    Registry& registry = Rules();
    std::lock_guard lock(registry.mutex);
    // The first registration under a name wins; a repeated call changes nothing and keeps the
    // cache.
    for (const auto& t : registry.tables)
        if (t.first == table)
            return;
    registry.tables.emplace_back(std::string(table), std::move(rules));
    // Cached looks may resolve differently under the new table, so the cache is emptied. The old
    // looks are moved aside instead of freed because LookFor has handed out references to them.
    for (auto& entry : registry.cache) registry.retired.push_back(std::move(entry.second));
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

PlaceholderLook PlaceholderArt::Describe(std::string_view spriteName) {
    Registry& registry = Rules();
    std::lock_guard lock(registry.mutex);
    return DescribeLocked(registry, spriteName);
}

// The reference stays valid after the lock is released and when the map grows, because each look
// has its own heap allocation that is not freed on a cache reset. After a new table is registered
// an old reference still shows the old look; only a new call gives the current one.
const PlaceholderLook& PlaceholderArt::LookFor(std::string_view spriteName) {
    Registry& registry = Rules();
    std::lock_guard lock(registry.mutex);
    auto key = std::string(spriteName);
    auto it = registry.cache.find(key);
    if (it == registry.cache.end())
        it = registry.cache
                 .emplace(key, std::make_unique<PlaceholderLook>(DescribeLocked(registry, spriteName)))
                 .first;
    return *it->second;
}

std::vector<Vector2> PlaceholderArt::Outline(PlaceholderShape shape, int segments) {
    // Curved corners get a quarter of the points, but at least 2 steps, so a small segment count
    // still rounds them. The default of 48 gives 12.
    const int quarter = std::max(2, segments / 4);
    switch (shape) {
        case PlaceholderShape::Hole:
            return {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        case PlaceholderShape::Circle: {
            std::vector<Vector2> out;
            // Stops one step short of the full turn so the first point is not repeated at the end:
            // 48 segments run from 0 to 352.5 degrees in 47 steps of 7.5.
            Arc(out, {0.5f, 0.5f}, 0.46f, 0.46f, 0, 360 - 360.f / static_cast<float>(segments), segments - 1);
            return out;
        }
        case PlaceholderShape::Ellipse: {
            std::vector<Vector2> out;
            Arc(out, {0.5f, 0.6f}, 0.47f, 0.27f, 0, 360 - 360.f / static_cast<float>(segments), segments - 1);
            return out;
        }
        case PlaceholderShape::Square:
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
            // The centre lies below the middle because the lower tips of a five-pointed star reach
            // less far than the top one: at 0.54 it spans about 0.04 to 0.94.
            return StarPolygon(5, 0.5f, 0.22f, 0.54f);
        case PlaceholderShape::Burst:
            return StarPolygon(12, 0.49f, 0.36f, 0.5f);
        case PlaceholderShape::Heart: {
            std::vector<Vector2> out;
            for (int i = 0; i < segments; ++i) {
                float t = 2 * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
                float x = 16 * std::pow(std::sin(t), 3.f);
                float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
                // The curve spans -16 to 16 in x, and dividing by 34 fits that into 0.03 to 0.97.
                // At t = 0, y is 5 and gives the notch at about 0.30; at t = pi it is -17 and
                // gives the lower tip at 0.95.
                out.push_back({0.5f + x / 34.f, 0.45f - y / 34.f});
            }
            return out;
        }
        case PlaceholderShape::CapsuleH: {
            std::vector<Vector2> out;
            Arc(out, {0.74f, 0.5f}, 0.22f, 0.22f, 90, -90, quarter * 2);
            // Goes from 270 down to 90 so that it passes 180, the left side. Starting at -90 would
            // name the same point but sweep through 0 and bulge to the right, into the capsule.
            Arc(out, {0.26f, 0.5f}, 0.22f, 0.22f, 270, 90, quarter * 2);
            return out;
        }
        case PlaceholderShape::CapsuleV: {
            std::vector<Vector2> out;
            Arc(out, {0.5f, 0.26f}, 0.22f, 0.22f, 180, 0, quarter * 2);
            Arc(out, {0.5f, 0.74f}, 0.22f, 0.22f, 0, -180, quarter * 2);
            return out;
        }
        case PlaceholderShape::Chevron:
            // Points left, with its tip at x = 0.08 and a notch at x = 0.47. The outline is
            // concave, like the stars and the heart, so filling it as a simple fan from one corner
            // is not enough in general.
            return {{0.92f, 0.1f}, {0.58f, 0.1f}, {0.08f, 0.5f}, {0.58f, 0.9f}, {0.92f, 0.9f}, {0.47f, 0.5f}};
    }
    // Reached only by a value that has no case above; it gets the same outline as RoundedRect.
    return RoundedBox(0, 0, 1, 1, 0.2f, quarter);
}

}  // namespace engine
