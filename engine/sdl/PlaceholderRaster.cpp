/*
 * Rasterises placeholder looks on the CPU into SDL surfaces that the caller owns. Icon and Panel
 * build polygons, mostly in a unit square with y pointing down, scale them to pixels and paint
 * them back to front on a Canvas, which is then converted to 8-bit RGBA. Colours are premultiplied
 * inside the canvas and straight in the finished surface. A see-through hole takes a separate path
 * that computes its alpha per pixel without a Canvas. Paint order matters: later shapes cover
 * earlier ones, and Replace fills wipe what lies under them.
 */
#include "engine/sdl/PlaceholderRaster.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/sdl/SdlFonts.h"

namespace engine {

namespace {

// A premultiplied RGBA float canvas with anti-aliased polygon fills (4 sub-rows per pixel row,
// exact horizontal coverage).
struct Canvas {
    // Size in pixels. `px` holds w * h * 4 floats, row by row from the top, so pixel (x, y) starts
    // at (y * w + x) * 4. It begins as zeros, which is fully transparent.
    int w, h;
    std::vector<float> px;  // r, g, b, a premultiplied
    Canvas(int width, int height) : w(width), h(height), px(static_cast<size_t>(width * height * 4), 0.f) {}

    // Over lays a translucent colour on what is there. Replace moves the pixel, alpha included,
    // towards the new colour by the coverage, so a translucent or clear colour can erase what was
    // below.
    enum class Mode { Over, Replace };

    // Scanline fill by the even-odd rule; the last point joins the first, so callers pass open
    // outlines. Coverage is gathered for a whole row before blending, so a pixel touched by
    // several spans or sub-rows is blended once, not several times over. Fewer than three points
    // draw nothing.
    void Fill(const std::vector<Vector2>& poly, Color c, Mode mode = Mode::Over) {
        if (poly.size() < 3)
            return;
        constexpr int kSub = 4;
        std::vector<float> coverage(static_cast<size_t>(w));
        std::vector<float> xs;
        for (int y = 0; y < h; ++y) {
            std::fill(coverage.begin(), coverage.end(), 0.f);
            bool any = false;
            for (int s = 0; s < kSub; ++s) {
                // Samples sit in the middle of the sub-rows: row 0 is tested at y = 0.125, 0.375,
                // 0.625 and 0.875.
                float sy = static_cast<float>(y) + (static_cast<float>(s) + 0.5f) / kSub;
                xs.clear();
                for (size_t i = 0; i < poly.size(); ++i) {
                    Vector2 a = poly[i], b = poly[(i + 1) % poly.size()];
                    // The test is half-open, so a vertex lying exactly on the sample line counts
                    // for one of two edges passing through it, and crossings stay paired.
                    // Horizontal edges fail it too, which keeps the division by b.y - a.y from
                    // being by zero.
                    if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy))
                        xs.push_back(a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x));
                }
                std::sort(xs.begin(), xs.end());
                // Sorted crossings pair up as entry and exit. Clamping cuts off what sticks out at
                // the sides, and a span wholly outside collapses to zero width and is skipped.
                for (size_t i = 0; i + 1 < xs.size(); i += 2) {
                    float x0 = std::clamp(xs[i], 0.f, static_cast<float>(w));
                    float x1 = std::clamp(xs[i + 1], 0.f, static_cast<float>(w));
                    if (x1 <= x0)
                        continue;
                    any = true;
                    int i0 = static_cast<int>(x0), i1 = static_cast<int>(x1);
                    if (i0 == i1) {
                        coverage[static_cast<size_t>(std::min(i0, w - 1))] += (x1 - x0) / kSub;
                        continue;
                    }
                    // A span over several pixels gives partial shares at its ends and full ones
                    // between. From 2.25 to 5.5, pixel 2 gets 0.75 / 4, pixels 3 and 4 get 1 / 4
                    // and pixel 5 gets 0.5 / 4.
                    coverage[static_cast<size_t>(i0)] += (static_cast<float>(i0 + 1) - x0) / kSub;
                    for (int x = i0 + 1; x < i1 && x < w; ++x) coverage[static_cast<size_t>(x)] += 1.f / kSub;
                    // A span ending at the right edge has i1 == w, one past the row, with nothing
                    // left to add there.
                    if (i1 < w)
                        coverage[static_cast<size_t>(i1)] += (x1 - static_cast<float>(i1)) / kSub;
                }
            }
            if (!any)
                continue;
            for (int x = 0; x < w; ++x) {
                // The sum of the sub-row shares can land a hair over 1 through rounding; the cap
                // keeps the blend weights within 0..1.
                float cov = std::min(coverage[static_cast<size_t>(x)], 1.f);
                if (cov <= 0)
                    continue;
                Blend(x, y, c, cov, mode);
            }
        }
    }

    // Mixes one colour into one pixel, weighted by coverage; x and y must be inside the canvas, as
    // nothing is checked here. `c` comes with straight alpha and is premultiplied first.
    // Half-covered opaque red over clear gives (0.5, 0, 0, 0.5) in both modes; over opaque blue
    // both give (0.5, 0, 0.5, 1). The modes part when the colour itself is translucent.
    void Blend(int x, int y, Color c, float cov, Mode mode) {
        float* p = &px[static_cast<size_t>((y * w + x) * 4)];
        float sr = c.r * c.a, sg = c.g * c.a, sb = c.b * c.a, sa = c.a;
        if (mode == Mode::Replace) {
            p[0] += (sr - p[0]) * cov;
            p[1] += (sg - p[1]) * cov;
            p[2] += (sb - p[2]) * cov;
            p[3] += (sa - p[3]) * cov;
        } else {
            // What stays of the old pixel is 1 minus the alpha actually laid on it: alpha 0.8 at
            // coverage 0.5 keeps 0.6 of it.
            float k = 1 - sa * cov;
            p[0] = sr * cov + p[0] * k;
            p[1] = sg * cov + p[1] * k;
            p[2] = sb * cov + p[2] * k;
            p[3] = sa * cov + p[3] * k;
        }
    }

    // Draws a white-with-alpha surface (ARGB8888) tinted with `c`, its centre at (cx, cy).
    void Stamp(SDL_Surface* s, float cx, float cy, Color c) {
        if (!s)
            return;
        SDL_LockSurface(s);
        // The surface is placed on whole pixels, so its texels map one to one and its own
        // anti-aliasing is kept without resampling.
        int ox = static_cast<int>(std::lround(cx - static_cast<float>(s->w) / 2));
        int oy = static_cast<int>(std::lround(cy - static_cast<float>(s->h) / 2));
        for (int y = 0; y < s->h; ++y) {
            // Rows are found through `pitch`, which may be wider than w * 4 because of padding.
            const auto* row =
                reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < s->w; ++x) {
                int tx = ox + x, ty = oy + y;
                // Text wider than the icon is cropped at the canvas edge rather than written
                // outside it.
                if (tx < 0 || ty < 0 || tx >= w || ty >= h)
                    continue;
                // In ARGB8888 alpha is the top byte of the 32-bit value. The surface's own colour
                // is ignored, which lets one rendering serve for both the shadow and the label.
                float a = static_cast<float>(row[x] >> 24) / 255.f;
                if (a > 0)
                    Blend(tx, ty, c, a, Mode::Over);
            }
        }
        SDL_UnlockSurface(s);
    }

    // Converts to straight alpha, 8 bits a channel. The new surface belongs to the caller; null
    // means that SDL could not create it.
    SDL_Surface* ToSurface() const {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (!s)
            return nullptr;
        SDL_LockSurface(s);
        for (int y = 0; y < h; ++y) {
            auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
            for (int x = 0; x < w; ++x) {
                const float* p = &px[static_cast<size_t>((y * w + x) * 4)];
                float a = p[3];
                // Adding 0.5 before the cast rounds to nearest: an alpha of 0.5 gives 127.5 + 0.5,
                // so 128.
                auto byte = [](float v) {
                    return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
                };
                // Dividing by alpha undoes the premultiplication: red stored as 0.5 at alpha 0.5
                // comes out as 255. Clear pixels have nothing to divide and become 0. RGBA32 means
                // R, G, B, A in memory order on either endianness, so writing bytes is right.
                row[x * 4 + 0] = byte(a > 0 ? p[0] / a : 0);
                row[x * 4 + 1] = byte(a > 0 ? p[1] / a : 0);
                row[x * 4 + 2] = byte(a > 0 ? p[2] / a : 0);
                row[x * 4 + 3] = byte(a);
            }
        }
        SDL_UnlockSurface(s);
        return s;
    }
};

std::vector<Vector2> Scaled(const std::vector<Vector2>& unit, float size) {
    std::vector<Vector2> out;
    out.reserve(unit.size());
    for (Vector2 p : unit) out.push_back({p.x * size, p.y * size});
    return out;
}

// The polygon shrunk towards the centre of its bounds by `by` (0..1) of its size.
std::vector<Vector2> Shrunk(const std::vector<Vector2>& poly, float by) {
    // The bounds start from the first point, so the polygon must not be empty.
    float x0 = poly[0].x, x1 = x0, y0 = poly[0].y, y1 = y0;
    for (Vector2 p : poly) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    Vector2 c{(x0 + x1) / 2, (y0 + y1) / 2};
    std::vector<Vector2> out;
    // Points move along the line to the centre. With `by` 0.12 a shape 128 pixels wide becomes
    // 112.64 wide, leaving a rim of 7.68 pixels on either side.
    for (Vector2 p : poly) out.push_back(c + (p - c) * (1 - by));
    return out;
}

std::vector<Vector2> Box(float x0, float y0, float x1, float y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// A regular polygon with `n` corners standing in for a circle; the default is enough for the small
// dots drawn here.
std::vector<Vector2> Disc(float cx, float cy, float r, int n = 20) {
    std::vector<Vector2> out;
    for (int i = 0; i < n; ++i) {
        float a = 2 * Mathf::PI * static_cast<float>(i) / static_cast<float>(n);
        out.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return out;
}

// A rectangle around the segment from `a` to `b`: `n` is half the width at right angles to it,
// added on one side and taken off on the other. The ends are cut square at the two points.
std::vector<Vector2> Band(Vector2 a, Vector2 b, float width) {
    Vector2 d = (b - a).Normalized();
    Vector2 n{-d.y * width / 2, d.x * width / 2};
    return {a + n, b + n, b - n, a - n};
}

// Paints the symbol that tells looks of the same shape apart. Coordinates are fractions of the
// icon side `s`: an arrow tip at 0.06 lies 7.68 pixels from the edge of a 128 pixel icon. Marks go
// over the fill and may be covered by the glyph, pips and label drawn later.
void DrawMark(Canvas& cv, const PlaceholderLook& look, float s) {
    Color m = look.mark;
    auto U = [s](std::vector<Vector2> v) { return Scaled(v, s); };
    switch (look.markKind) {
        case PlaceholderMark::ArrowsH:
            cv.Fill(U({{0.06f, 0.5f}, {0.27f, 0.3f}, {0.27f, 0.7f}}), m);
            cv.Fill(U({{0.94f, 0.5f}, {0.73f, 0.3f}, {0.73f, 0.7f}}), m);
            break;
        case PlaceholderMark::ArrowsV:
            cv.Fill(U({{0.5f, 0.06f}, {0.3f, 0.27f}, {0.7f, 0.27f}}), m);
            cv.Fill(U({{0.5f, 0.94f}, {0.3f, 0.73f}, {0.7f, 0.73f}}), m);
            break;
        case PlaceholderMark::Fuse:
            // The two stripes take the outline colour and the short slanted stub a fixed dark
            // grey, so only the disc at its end shows the mark colour.
            cv.Fill(U(Box(0.07f, 0.28f, 0.93f, 0.33f)), look.outline);
            cv.Fill(U(Box(0.07f, 0.67f, 0.93f, 0.72f)), look.outline);
            cv.Fill(U(Band({0.62f, 0.1f}, {0.72f, 0.0f}, 0.05f)), Color{0.2f, 0.2f, 0.2f, 1});
            cv.Fill(U(Disc(0.8f, 0.08f, 0.07f)), m);
            break;
        case PlaceholderMark::Bricks:
            // Two joints make three courses; the uprights below are staggered, one in the top
            // course, two in the middle and one in the bottom.
            for (float y : {0.35f, 0.64f}) cv.Fill(U(Box(0.07f, y, 0.93f, y + 0.04f)), m);
            cv.Fill(U(Box(0.48f, 0.07f, 0.52f, 0.35f)), m);
            cv.Fill(U(Box(0.28f, 0.39f, 0.32f, 0.64f)), m);
            cv.Fill(U(Box(0.68f, 0.39f, 0.72f, 0.64f)), m);
            cv.Fill(U(Box(0.48f, 0.68f, 0.52f, 0.93f)), m);
            break;
        case PlaceholderMark::Planks:
            for (float y : {0.34f, 0.64f}) cv.Fill(U(Box(0.07f, y, 0.93f, y + 0.04f)), m);
            break;
        case PlaceholderMark::Rope:
            cv.Fill(U(Band({0.1f, 0.1f}, {0.9f, 0.9f}, 0.12f)), m);
            cv.Fill(U(Band({0.9f, 0.1f}, {0.1f, 0.9f}, 0.12f)), m);
            break;
        case PlaceholderMark::Dome: {
            std::vector<Vector2> dome;
            // The angle runs from 0 to pi, giving the upper half of an ellipse from right to left,
            // its top at y = 0.46 - 0.26 = 0.2. Fill closes the flat base at y = 0.46.
            for (int i = 0; i <= 16; ++i) {
                float a = Mathf::PI * static_cast<float>(i) / 16.f;
                dome.push_back({0.5f + 0.22f * std::cos(a), 0.46f - 0.26f * std::sin(a)});
            }
            cv.Fill(U(dome), m);
            break;
        }
        case PlaceholderMark::Dots:
            for (Vector2 d : {Vector2{0.3f, 0.3f}, {0.7f, 0.3f}, {0.3f, 0.7f}, {0.7f, 0.7f}})
                cv.Fill(U(Disc(d.x, d.y, 0.07f)), m);
            break;
        case PlaceholderMark::Cross:
            cv.Fill(U(Box(0.44f, 0.2f, 0.56f, 0.8f)), m);
            cv.Fill(U(Box(0.2f, 0.44f, 0.8f, 0.56f)), m);
            break;
        case PlaceholderMark::None:
            break;
    }
}

// The glyph in the middle of the icon, over a box of `box` of its side; knockout parts in the
// shape's fill.
void DrawGlyph(Canvas& cv, const PlaceholderLook& look, float s) {
    if (look.glyph == PlaceholderGlyph::None)
        return;
    // The glyph box shrinks for shapes with less room inside, and its centre moves up for a heart
    // and down for a star.
    const float box = look.shape == PlaceholderShape::Heart || look.shape == PlaceholderShape::Star ? 0.42f
                      : look.shape == PlaceholderShape::Burst                                       ? 0.5f
                                                                                                    : 0.6f;
    const float cy = look.shape == PlaceholderShape::Heart  ? 0.44f
                     : look.shape == PlaceholderShape::Star ? 0.56f
                                                            : 0.5f;
    // Top left corner of the box in pixels. With box 0.6 on a 128 pixel icon it starts at 25.6 and
    // spans 76.8; part coordinates of 0..1 are mapped onto that.
    const float x0 = (0.5f - box / 2) * s, y0 = (cy - box / 2) * s;
    for (const PlaceholderGlyphPart& part : PlaceholderArt::GlyphParts(look.glyph)) {
        std::vector<Vector2> poly;
        poly.reserve(part.polygon.size());
        for (Vector2 p : part.polygon) poly.push_back({x0 + p.x * box * s, y0 + p.y * box * s});
        // Parts are painted in list order, so a knockout cuts into the parts before it. It needs
        // Replace: with a translucent fill, Over would let the glyph colour show through the cut.
        if (part.knockout)
            cv.Fill(poly, look.fill, Canvas::Mode::Replace);
        else
            cv.Fill(poly, look.glyphColor);
    }
}

// Hit points as dots in a row near the bottom edge, each with a dark rim so that it reads on any fill.
void DrawPips(Canvas& cv, const PlaceholderLook& look, float s) {
    if (look.pips <= 0)
        return;
    // Six is what fits: the centres then run from 0.125 to 0.875. Higher counts look the same as
    // six.
    const int n = std::min(look.pips, 6);
    const float r = 0.055f, gap = 0.15f;
    // Centres the row for any count: three pips sit at 0.35, 0.5 and 0.65.
    const float first = 0.5f - gap * static_cast<float>(n - 1) / 2;
    for (int i = 0; i < n; ++i) {
        const float cx = (first + gap * static_cast<float>(i)) * s, cy = 0.83f * s;
        // The rim radius of 0.075 is half the gap, so neighbouring translucent rims touch without
        // overlapping into darker patches.
        cv.Fill(Scaled(Disc(cx / s, cy / s, r + 0.02f), s), Color{0.1f, 0.1f, 0.1f, 0.8f});
        cv.Fill(Scaled(Disc(cx / s, cy / s, r), s), look.glyphColor);
    }
}

// Text height by label length, in steps, so that longer labels still fit the width: on a 128 pixel
// icon one character gets 53.76, three get 38.4, five 28.16 and more 20.48.
float LabelPixels(size_t length, int size) {
    float s = static_cast<float>(size);
    if (length <= 1)
        return s * 0.42f;
    if (length <= 3)
        return s * 0.3f;
    if (length <= 5)
        return s * 0.22f;
    return s * 0.16f;
}

// The fill everywhere but in a see-through circle in the middle, with an anti-aliased rim one
// pixel wide.
SDL_Surface* HoleSurface(const PlaceholderLook& look) {
    const int n = PlaceholderRaster::kHoleSize;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s)
        return nullptr;
    const float centre = static_cast<float>(n) / 2;
    // The radius is a fraction of the side; the clamp to 0.5 stops the circle at the surface
    // edges.
    const float radius = std::clamp(look.holeRadius, 0.f, 0.5f) * static_cast<float>(n);
    auto byte = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    SDL_LockSurface(s);
    for (int y = 0; y < n; ++y) {
        auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < n; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - centre,
                        dy = static_cast<float>(y) + 0.5f - centre;
            // Distance from pixel centre to circle, turned into a one pixel ramp. With radius 256,
            // a distance of 255.5 gives 0, 256 gives 0.5 and 256.5 gives 1. A radius of 0 leaves
            // no hole, since the nearest pixel centre is already 0.7 away.
            const float outside = std::clamp(std::sqrt(dx * dx + dy * dy) - radius + 0.5f, 0.f, 1.f);
            // The fill colour is written even where alpha is 0, so that smoothing between texels
            // when the hole is scaled does not bring in another colour at the rim.
            row[x * 4 + 0] = byte(look.fill.r);
            row[x * 4 + 1] = byte(look.fill.g);
            row[x * 4 + 2] = byte(look.fill.b);
            row[x * 4 + 3] = byte(look.fill.a * outside);
        }
    }
    SDL_UnlockSurface(s);
    return s;
}

}  // namespace

// Layers the icon from back to front: outline, shrunken fill, mark, glyph, pips, then label. A
// null result means that no surface could be created.
SDL_Surface* PlaceholderRaster::Icon(const PlaceholderLook& look, const SdlFonts* fonts, int size) {
    if (look.shape == PlaceholderShape::Hole)
        return HoleSurface(look);
    Canvas cv(size, size);
    float s = static_cast<float>(size);
    std::vector<Vector2> shape = Scaled(PlaceholderArt::Outline(look.shape, 64), s);
    cv.Fill(shape, look.outline, Canvas::Mode::Replace);
    // Replace removes the outline colour inside the rim, so a translucent fill shows what is
    // behind the icon instead of the outline.
    cv.Fill(Shrunk(shape, 0.12f), look.fill, Canvas::Mode::Replace);
    DrawMark(cv, look, s);
    DrawGlyph(cv, look, s);
    DrawPips(cv, look, s);
    if (fonts && !look.label.empty()) {
        // The label with a soft shadow in the contrasting ink, so that it reads on any fill.
        float lum = 0.3f * look.labelColor.r + 0.59f * look.labelColor.g + 0.11f * look.labelColor.b;
        Color shadow = lum > 0.5f ? Color{0, 0, 0, 0.55f} : Color{1, 1, 1, 0.45f};
        float cy = s * (look.shape == PlaceholderShape::Triangle  ? 0.62f
                        : look.shape == PlaceholderShape::Ellipse ? 0.64f
                                                                  : 0.5f);
        // The rendered line is owned here and freed after both stamps; if there is none, the icon
        // simply goes without a label.
        if (SDL_Surface* text = fonts->RenderLine(look.label, LabelPixels(look.label.size(), size), true)) {
            // The shadow goes first, about 1.5 pixels right and down on a 128 pixel icon, so the
            // label covers most of it.
            cv.Stamp(text, s / 2 + s * 0.012f, cy + s * 0.012f, shadow);
            cv.Stamp(text, s / 2, cy, look.labelColor);
            SDL_FreeSurface(text);
        }
    }
    return cv.ToSurface();
}

// Draws a rounded rectangle in the outline colour and a smaller one in the fill colour on top. No
// label or mark is drawn here.
SDL_Surface* PlaceholderRaster::Panel(const PlaceholderLook& look) {
    const int n = kPanelSize;
    Canvas cv(n, n);
    float r = static_cast<float>(kPanelCorner) / static_cast<float>(n);
    auto box = [&](float inset) {
        std::vector<Vector2> out;
        // The radius shrinks by the inset, so both boxes share their corner centres and the border
        // is as wide round the corners as along the sides. Here 16 / 64 = 0.25 becomes 0.203 for
        // an inset of 3 / 64.
        float x0 = inset, y0 = inset, x1 = 1 - inset, y1 = 1 - inset, rr = std::max(r - inset, 0.02f);
        for (int c = 0; c < 4; ++c) {
            Vector2 centre = c == 0   ? Vector2{x1 - rr, y0 + rr}
                             : c == 1 ? Vector2{x1 - rr, y1 - rr}
                             : c == 2 ? Vector2{x0 + rr, y1 - rr}
                                      : Vector2{x0 + rr, y0 + rr};
            // Corners go clockwise from the top right, each sweeping 90 degrees from where the
            // last one ended: 90 to 0, then 0 to -90, and so on. Subtracting the sine turns the
            // angle's upward y into the surface's downward one.
            float a0 = 90.f - 90.f * static_cast<float>(c);
            for (int i = 0; i <= 8; ++i) {
                float a = (a0 - 90.f * static_cast<float>(i) / 8.f) * Mathf::Deg2Rad;
                out.push_back({(centre.x + rr * std::cos(a)) * n, (centre.y - rr * std::sin(a)) * n});
            }
        }
        return out;
    };
    cv.Fill(box(0), look.outline, Canvas::Mode::Replace);
    // An inset of 3 / n is a border of three pixels.
    cv.Fill(box(3.f / n), look.fill, Canvas::Mode::Replace);
    return cv.ToSurface();
}

}  // namespace engine
