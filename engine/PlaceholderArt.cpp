#include "engine/PlaceholderArt.h"

#include <array>
#include <cctype>
#include <cmath>
#include <mutex>
#include <unordered_map>

namespace engine {

namespace {

constexpr Color Hex(uint32_t rgb, float a = 1) {
    return {((rgb >> 16) & 0xff) / 255.f, ((rgb >> 8) & 0xff) / 255.f, (rgb & 0xff) / 255.f, a};
}
constexpr Color Darker(Color c, float f = 0.55f) {
    return {c.r * f, c.g * f, c.b * f, 1};
}

constexpr Color kWhite = Hex(0xFFFFFF);
constexpr Color kInk = Hex(0x1B1F23);
constexpr Color kSpecialBody = Hex(0x263238);

// The seven block colours: hues spread round the wheel, and each its own shape.
struct BlockRow {
    Color color;
    PlaceholderShape shape;
};
constexpr std::array<BlockRow, 7> kBlocks = {{
    {Hex(0xE53935), PlaceholderShape::Circle},    // b1 red
    {Hex(0xFF7A00), PlaceholderShape::Square},    // b2 orange
    {Hex(0xFFEB00), PlaceholderShape::Triangle},  // b3 yellow
    {Hex(0x43A047), PlaceholderShape::Diamond},   // b4 green
    {Hex(0x00ACC1), PlaceholderShape::Hexagon},   // b5 cyan
    {Hex(0x3949AB), PlaceholderShape::Heart},     // b6 blue
    {Hex(0xAB47BC), PlaceholderShape::Star},      // b7 purple
}};

// ---------------------------------------------------------------- the name, taken apart

struct Parsed {
    std::string name;
    std::vector<std::string> tokens;
    std::string bare;  // the name without a leading "block_" or "icon_"
    int color = 0;     // 1..7 when a token is "b1".."b7"
};

Parsed Parse(std::string_view name) {
    Parsed p;
    p.name.assign(name);
    std::string cur;
    for (char ch : name) {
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
    for (std::string_view prefix : {"block_", "icon_", "Block_"})
        if (p.bare.rfind(prefix, 0) == 0)
            p.bare = p.bare.substr(prefix.size());
    for (auto& t : p.tokens)
        if (t.size() == 2 && t[0] == 'b' && t[1] >= '1' && t[1] <= '7') {
            p.color = t[1] - '0';
            break;
        }
    return p;
}

bool HasToken(const Parsed& p, std::string_view t) {
    for (auto& x : p.tokens)
        if (x == t)
            return true;
    return false;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool TokenContainsAny(const Parsed& p, std::initializer_list<std::string_view> words) {
    for (auto& t : p.tokens) {
        std::string low = Lower(t);
        for (auto w : words)
            if (low.find(w) != std::string::npos)
                return true;
    }
    return false;
}

// A token that is `prefix` followed only by digits (hit points, sprite variants).
const std::string* TokenWithPrefix(const Parsed& p, std::string_view prefix) {
    for (auto& t : p.tokens) {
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

Color AccentOf(const Parsed& p) {
    return p.color ? kBlocks[static_cast<size_t>(p.color - 1)].color : kWhite;
}

uint32_t Fnv1a(std::string_view s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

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

std::string ShortLabel(std::string_view name) {
    if (name.size() <= 16)
        return std::string(name);
    return std::string(name.substr(0, 15)) + "~";
}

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

const Combination* FindCombination(const Parsed& p) {
    for (auto& c : kCombinations)
        if (p.bare == c.code)
            return &c;
    return nullptr;
}

struct Obstacle {
    std::string_view prefix;
    PlaceholderShape shape;
    Color fill, outline;
    PlaceholderMark mark;
    Color markColor, labelColor;
};
// Longer prefixes first: "oto" is a toaster, not a wood.
const std::array<Obstacle, 11> kObstacles = {{
    {"oto", PlaceholderShape::Octagon, Hex(0x78909C), Hex(0x37474F), PlaceholderMark::Cross, Hex(0x546E7A),
     kWhite},
    {"ocu", PlaceholderShape::Circle, Hex(0xF48FB1), Hex(0xAD1457), PlaceholderMark::Dots, Hex(0xFCE4EC),
     kInk},
    {"obr", PlaceholderShape::Square, Hex(0xC62828), Hex(0x4E0D0D), PlaceholderMark::Bricks, Hex(0xFFCDD2),
     kWhite},
    {"obg", PlaceholderShape::Square, Hex(0x757575), Hex(0x2E2E2E), PlaceholderMark::Bricks, Hex(0xE0E0E0),
     kWhite},
    {"oac", PlaceholderShape::Square, Hex(0x81D4FA, 0.45f), Hex(0xE1F5FE), PlaceholderMark::None, {}, kWhite},
    {"opu", PlaceholderShape::Square, Hex(0xFFE082, 0.6f), Hex(0xFF8F00), PlaceholderMark::None, {}, kWhite},
    {"oro", PlaceholderShape::Square, Hex(0x000000, 0.f), Hex(0x6D4C41), PlaceholderMark::Rope, Hex(0x8D6E63),
     kWhite},
    {"opo", PlaceholderShape::Circle, Hex(0xFFF8E1), Hex(0xFFB300), PlaceholderMark::Dots, Hex(0xFFB300),
     kInk},
    {"och", PlaceholderShape::Circle, Hex(0x880E4F), Hex(0x1B5E20), PlaceholderMark::Dots, Hex(0x66BB6A),
     kWhite},
    {"obu", PlaceholderShape::Circle, Hex(0xB2EBF2, 0.35f), Hex(0xFFFFFF), PlaceholderMark::None, {}, kInk},
    {"ot", PlaceholderShape::Square, Hex(0x8D6E63), Hex(0x3E2723), PlaceholderMark::Planks, Hex(0x5D4037),
     kWhite},
}};

const std::string* ObstacleToken(const Parsed& p, const Obstacle** which) {
    for (auto& o : kObstacles)
        if (const std::string* t = TokenWithPrefix(p, o.prefix)) {
            *which = &o;
            return t;
        }
    return nullptr;
}

struct Rule {
    const char* kind;
    bool (*matches)(const Parsed&);
    void (*make)(const Parsed&, PlaceholderLook&);
};

const Rule kRules[] = {
    {"combination", [](const Parsed& p) { return FindCombination(p) != nullptr; },
     [](const Parsed& p, PlaceholderLook& l) {
         Icon(l, "combination", PlaceholderShape::Burst, Hex(0xFFC107), Hex(0x6D4C00),
              std::string(FindCombination(p)->label), kInk);
     }},
    {"ufo", [](const Parsed& p) { return HasToken(p, "UFO"); },
     [](const Parsed& p, PlaceholderLook& l) {
         Icon(l, "ufo", PlaceholderShape::Ellipse, Hex(0xCFD8DC), Hex(0x37474F), "UFO", kInk,
              PlaceholderMark::Dome, Hex(0x7E57C2));
     }},
    {"rocket",
     [](const Parsed& p) {
         return HasToken(p, "R") || HasToken(p, "R0") || HasToken(p, "R1") || HasToken(p, "Rr");
     },
     [](const Parsed& p, PlaceholderLook& l) {
         // "R0" fires along its column (arrows up and down), "R1" along its row.
         bool column = HasToken(p, "R0");
         Icon(l, "rocket", column ? PlaceholderShape::CapsuleV : PlaceholderShape::CapsuleH, kSpecialBody,
              AccentOf(p), "R", kWhite, column ? PlaceholderMark::ArrowsV : PlaceholderMark::ArrowsH,
              AccentOf(p));
     }},
    {"tnt", [](const Parsed& p) { return HasToken(p, "T") || HasToken(p, "TNT"); },
     [](const Parsed& p, PlaceholderLook& l) {
         Icon(l, "tnt", PlaceholderShape::Square, Hex(0x7F1D1D), AccentOf(p), "TNT", kWhite,
              PlaceholderMark::Fuse, Hex(0xFFD54F));
     }},
    {"boomerang", [](const Parsed& p) { return HasToken(p, "B"); },
     [](const Parsed& p, PlaceholderLook& l) {
         Icon(l, "boomerang", PlaceholderShape::Chevron, kSpecialBody, AccentOf(p), "B", kWhite);
     }},
    {"obstacle",
     [](const Parsed& p) {
         const Obstacle* o = nullptr;
         return ObstacleToken(p, &o) != nullptr;
     },
     [](const Parsed& p, PlaceholderLook& l) {
         const Obstacle* o = nullptr;
         const std::string* t = ObstacleToken(p, &o);
         Icon(l, "obstacle", o->shape, o->fill, o->outline, *t, o->labelColor, o->mark, o->markColor);
     }},
    {"tile",
     [](const Parsed& p) {
         return TokenWithPrefix(p, "tsp") || TokenWithPrefix(p, "tsf") || TokenWithPrefix(p, "th");
     },
     [](const Parsed& p, PlaceholderLook& l) {
         if (const std::string* t = TokenWithPrefix(p, "tsp"))
             Icon(l, "tile", PlaceholderShape::Square, Hex(0xF06292, 0.55f), Hex(0xF06292, 0.9f), *t, kWhite);
         else if ((t = TokenWithPrefix(p, "tsf")))
             Icon(l, "tile", PlaceholderShape::Square, Hex(0xA1887F), Hex(0x5D4037), *t, kWhite,
                  PlaceholderMark::Planks, Hex(0x6D4C41));
         else
             Icon(l, "tile", PlaceholderShape::Square, Hex(0xB3E5FC, 0.7f), kWhite, *TokenWithPrefix(p, "th"),
                  kInk);
     }},
    {"bring-down", [](const Parsed& p) { return HasToken(p, "brf"); },
     [](const Parsed& p, PlaceholderLook& l) {
         Icon(l, "bring-down", PlaceholderShape::TriangleDown, Hex(0xEC407A), Hex(0x880E4F), "brf", kWhite);
     }},
    {"block", [](const Parsed& p) { return p.color != 0; },
     [](const Parsed& p, PlaceholderLook& l) {
         const BlockRow& b = kBlocks[static_cast<size_t>(p.color - 1)];
         Icon(l, "block", b.shape, b.color, Darker(b.color), std::to_string(p.color),
              p.color == 3 ? kInk : kWhite);
     }},
    {"cell",
     [](const Parsed& p) {
         return p.bare == "bg1" || p.bare == "bg2" || HasToken(p, "cell") ||
                (HasToken(p, "tile") && (HasToken(p, "bg1") || HasToken(p, "bg2")));
     },
     [](const Parsed& p, PlaceholderLook& l) {
         Color c = (p.bare == "bg2" || HasToken(p, "bg2")) ? Hex(0x4A5862) : Hex(0x3E4A52);
         Icon(l, "cell", PlaceholderShape::Square, c, c, "", kWhite);
     }},
    {"particle",
     [](const Parsed& p) {
         return TokenContainsAny(p, {"particle", "spark"});
     },
     [](const Parsed& p, PlaceholderLook& l) {
         Icon(l, "particle", PlaceholderShape::Circle, kWhite, kWhite, "", kWhite);
     }},
    {"dim", [](const Parsed& p) { return TokenContainsAny(p, {"dim"}); },
     [](const Parsed& p, PlaceholderLook& l) {
         Icon(l, "ui", PlaceholderShape::RoundedRect, Hex(0x000000, 0.6f), Hex(0x000000, 0.f),
              ShortLabel(p.name), Hex(0xFFFFFF, 0.25f));
     }},
    {"button",
     [](const Parsed& p) {
         return TokenContainsAny(p, {"button", "btn"});
     },
     [](const Parsed& p, PlaceholderLook& l) {
         Icon(l, "ui", PlaceholderShape::RoundedRect, Hex(0x1E88E5), Hex(0x0D47A1), ShortLabel(p.name),
              kWhite);
     }},
    {"ui",
     [](const Parsed& p) {
         return TokenContainsAny(
             p, {"panel", "popup", "window", "bar", "frame", "bg", "slot", "toggle", "slider", "fill",
                 "handle", "check", "tab", "title", "badge", "box", "icon", "gauge"});
     },
     [](const Parsed& p, PlaceholderLook& l) {
         Icon(l, "ui", PlaceholderShape::RoundedRect, Hex(0xECEFF1), Hex(0x90A4AE), ShortLabel(p.name), kInk);
     }},
    // Effects play over the pieces they belong to: a see-through glow, so that nothing is hidden.
    {"effect", [](const Parsed& p) { return !p.tokens.empty() && p.tokens.front() == "FX"; },
     [](const Parsed& p, PlaceholderLook& l) {
         Color glow = FromHsv(static_cast<float>(Fnv1a(p.name) % 360), 0.35f, 1.f);
         Color fill = glow, outline = glow;
         fill.a = 0.3f;
         outline.a = 0.85f;
         Icon(l, "effect", PlaceholderShape::Circle, fill, outline, "", kWhite);
     }},
    {"other", [](const Parsed&) { return true; },
     [](const Parsed& p, PlaceholderLook& l) {
         uint32_t h = Fnv1a(p.name);
         Color fill = FromHsv(static_cast<float>(h % 360), 0.45f, 0.85f);
         Icon(l, "other", PlaceholderShape::RoundedRect, fill, Darker(fill), ShortLabel(p.name), kInk);
     }},
};

// ---------------------------------------------------------------- outlines

void Arc(std::vector<Vector2>& out, Vector2 c, float rx, float ry, float a0, float a1, int n) {
    for (int i = 0; i <= n; ++i) {
        float a = (a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(n)) * Mathf::Deg2Rad;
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
    Arc(out, {x1 - r, y0 + r}, r, r, 90, 0, seg);      // top right
    Arc(out, {x1 - r, y1 - r}, r, r, 0, -90, seg);     // bottom right
    Arc(out, {x0 + r, y1 - r}, r, r, -90, -180, seg);  // bottom left
    Arc(out, {x0 + r, y0 + r}, r, r, 180, 90, seg);    // top left
    return out;
}

}  // namespace

Color PlaceholderArt::BlockColor(int index) {
    return (index >= 1 && index <= 7) ? kBlocks[static_cast<size_t>(index - 1)].color : kWhite;
}

PlaceholderShape PlaceholderArt::BlockShape(int index) {
    return (index >= 1 && index <= 7) ? kBlocks[static_cast<size_t>(index - 1)].shape
                                      : PlaceholderShape::RoundedRect;
}

PlaceholderLook PlaceholderArt::Describe(std::string_view spriteName) {
    Parsed p = Parse(spriteName);
    PlaceholderLook look;
    for (const Rule& rule : kRules)
        if (rule.matches(p)) {
            rule.make(p, look);
            break;
        }
    return look;
}

const PlaceholderLook& PlaceholderArt::LookFor(std::string_view spriteName) {
    static std::mutex mutex;
    static std::unordered_map<std::string, PlaceholderLook> cache;
    std::lock_guard lock(mutex);
    auto key = std::string(spriteName);
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.emplace(key, Describe(spriteName)).first;
    return it->second;
}

std::vector<Vector2> PlaceholderArt::Outline(PlaceholderShape shape, int segments) {
    const int quarter = std::max(2, segments / 4);
    switch (shape) {
        case PlaceholderShape::Circle: {
            std::vector<Vector2> out;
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
            return StarPolygon(5, 0.5f, 0.22f, 0.54f);
        case PlaceholderShape::Burst:
            return StarPolygon(12, 0.49f, 0.36f, 0.5f);
        case PlaceholderShape::Heart: {
            std::vector<Vector2> out;
            for (int i = 0; i < segments; ++i) {
                float t = 2 * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
                float x = 16 * std::pow(std::sin(t), 3.f);
                float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
                out.push_back({0.5f + x / 34.f, 0.45f - y / 34.f});
            }
            return out;
        }
        case PlaceholderShape::CapsuleH: {
            std::vector<Vector2> out;
            Arc(out, {0.74f, 0.5f}, 0.22f, 0.22f, 90, -90, quarter * 2);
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
            return {{0.92f, 0.1f}, {0.58f, 0.1f}, {0.08f, 0.5f}, {0.58f, 0.9f}, {0.92f, 0.9f}, {0.47f, 0.5f}};
    }
    return RoundedBox(0, 0, 1, 1, 0.2f, quarter);
}

}  // namespace engine
