/*
 * Walks a DisplayList in order and turns each command into SDL_Renderer calls. Draw clears the
 * target, then sends sprites through DrawSprite, which picks a plain rectangle, a whole or cut
 * texture, a radial fan or nine slices, and text through DrawTextCommand, line by line. Clip
 * commands keep a stack that decides whether anything is drawn at all. Sprite and Text cache
 * textures that belong to the renderer, so a painter has to be destroyed before its renderer.
 * Commands share these textures, so the tint is set again for every draw.
 */
#include "engine/sdl/SdlPainter.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/sdl/PlaceholderRaster.h"
#include "engine/sdl/SdlFonts.h"
#include "engine/sdl/SpriteArt.h"

namespace engine {

namespace {
// Clamps first, so that a colour above 1 does not wrap round to a dark one, then rounds: 0.5 gives
// 128.
Uint8 Byte(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
}

SDL_FRect ToF(const Rect& r) {
    return {r.x, r.y, r.width, r.height};
}

// Rounds outwards, so a clip keeps pixels that are only partly covered: 10.4 to 20.2 becomes 10 to
// 21, a width of 11. Negative sizes become 0.
SDL_Rect ToI(const Rect& r) {
    int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
    int x1 = static_cast<int>(std::ceil(r.xMax())), y1 = static_cast<int>(std::ceil(r.yMax()));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

SDL_RendererFlip Flip(const DrawCommand& c) {
    int f = SDL_FLIP_NONE;
    if (c.flipX)
        f |= SDL_FLIP_HORIZONTAL;
    if (c.flipY)
        f |= SDL_FLIP_VERTICAL;
    return static_cast<SDL_RendererFlip>(f);
}

// The modulation multiplies the texture's own colours, which is why text is rendered in white: it
// then takes on exactly the colour given here. It stays on the texture until the next call.
void Tint(SDL_Texture* t, Color c) {
    SDL_SetTextureColorMod(t, Byte(c.r), Byte(c.g), Byte(c.b));
    SDL_SetTextureAlphaMod(t, Byte(c.a));
}

// Only looked at when a new line is about to be added. Lines in recent use are kept even above it,
// so the cache can grow past this number.
constexpr size_t kTextCacheSoftLimit = 600;

// Capped at half of each side, so that opposite corners of a small panel do not overlap.
float corner(const Rect& r) {
    return std::min({static_cast<float>(PlaceholderRaster::kPanelCorner), r.width / 2, r.height / 2});
}
}  // namespace

SdlPainter::SdlPainter(SDL_Renderer* renderer, SpriteArt& art)
    : renderer_(renderer), art_(art), fonts_(art.fonts()) {}

SdlPainter::~SdlPainter() {
    for (auto& [name, s] : sprites_)
        if (s.texture)
            SDL_DestroyTexture(s.texture);
    for (auto& [key, t] : texts_)
        if (t.texture)
            SDL_DestroyTexture(t.texture);
}

// The surface remains the caller's: Sprite leaves it with the art, while Text frees the one it had
// rendered.
SDL_Texture* SdlPainter::Upload(SDL_Surface* surface) {
    if (!surface)
        return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surface);
    if (t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    return t;
}

// A name is asked of the art once; a sprite without a surface is remembered too, with a null
// texture, and draws nothing. The returned reference survives later insertions, since
// unordered_map does not move its elements. The look is only pointed at, so it has to outlive the
// painter's use of it.
const SdlPainter::SpriteTexture& SdlPainter::Sprite(const std::string& name) {
    auto it = sprites_.find(name);
    if (it != sprites_.end())
        return it->second;
    const SpriteArt::Entry& e = art_.Get(name);
    SpriteTexture s;
    s.look = e.look;
    s.panel = e.panel;
    if (e.surface) {
        s.w = e.surface->w;
        s.h = e.surface->h;
        s.texture = Upload(e.surface);
    }
    return sprites_.emplace(name, s).first->second;
}

const SdlPainter::TextTexture* SdlPainter::Text(const std::string& line, float pixelSize, bool bold) {
    if (!fonts_ || line.empty())
        return nullptr;
    // Bold text "Hi" at size 13.6 has the key "14b|Hi". Sizes that round to the same pixel size
    // share a texture, and the bar keeps digits at the start of a line apart from the size. The
    // member string is reused to save an allocation per lookup.
    textKey_.clear();
    textKey_ += std::to_string(static_cast<int>(pixelSize + 0.5f));
    textKey_ += bold ? "b|" : "|";
    textKey_ += line;
    auto it = texts_.find(textKey_);
    if (it == texts_.end()) {
        // Runs before the new entry is inserted, so that one cannot be swept away. In frame 10 a
        // line last used in frame 7 goes and one from frame 8 stays.
        if (texts_.size() > kTextCacheSoftLimit) {
            for (auto e = texts_.begin(); e != texts_.end();) {
                if (frame_ - e->second.lastUsed > 2) {
                    if (e->second.texture)
                        SDL_DestroyTexture(e->second.texture);
                    e = texts_.erase(e);
                } else {
                    ++e;
                }
            }
        }
        // A line that could not be rendered is stored without a texture, so later frames get null
        // without rendering it again.
        TextTexture t;
        if (SDL_Surface* s = fonts_->RenderLine(line, pixelSize, bold)) {
            t.texture = Upload(s);
            t.w = s->w;
            t.h = s->h;
            SDL_FreeSurface(s);
        }
        it = texts_.emplace(textKey_, t).first;
    }
    it->second.lastUsed = frame_;
    return it->second.texture ? &it->second : nullptr;
}

// Starts from a clean state, so a clip that an earlier list pushed and did not pop has no effect
// on this one. The frame number advances first because Text stamps its entries with it. Commands
// are drawn in list order, later ones on top.
void SdlPainter::Draw(const DisplayList& list) {
    ++frame_;
    clips_.clear();
    clipEmpty_ = false;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, Byte(list.clearColor.r), Byte(list.clearColor.g),
                           Byte(list.clearColor.b), 255);
    SDL_RenderClear(renderer_);
    for (const DrawCommand& c : list.commands) {
        switch (c.kind) {
            case DrawKind::Sprite:
                if (!clipEmpty_)
                    DrawSprite(c);
                break;
            case DrawKind::Text:
                if (!clipEmpty_)
                    DrawTextCommand(c);
                break;
            case DrawKind::PushClip:
                PushClip(c.rect);
                break;
            case DrawKind::PopClip:
                PopClip();
                break;
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

// Each stack entry is already cut by those below it, so comparing with the top one is enough.
// Inside 0, 0, 100 x 100, a push of 80, 80, 50 x 50 leaves 80, 80, 20 x 20. An empty result is not
// given to SDL; clipEmpty_ makes Draw skip sprites and text until a pop brings back a clip with an
// area.
void SdlPainter::PushClip(const Rect& r) {
    SDL_Rect rect = ToI(r);
    if (!clips_.empty()) {
        SDL_Rect out;
        if (!SDL_IntersectRect(&clips_.back(), &rect, &out))
            out = {0, 0, 0, 0};
        rect = out;
    }
    clips_.push_back(rect);
    clipEmpty_ = rect.w <= 0 || rect.h <= 0;
    if (!clipEmpty_)
        SDL_RenderSetClipRect(renderer_, &rect);
}

// Puts back the clip below, which may itself be empty. A pop with nothing on the stack simply
// leaves clipping off.
void SdlPainter::PopClip() {
    if (!clips_.empty())
        clips_.pop_back();
    if (clips_.empty()) {
        clipEmpty_ = false;
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const SDL_Rect& top = clips_.back();
    clipEmpty_ = top.w <= 0 || top.h <= 0;
    if (!clipEmpty_)
        SDL_RenderSetClipRect(renderer_, &top);
}

void SdlPainter::DrawSprite(const DrawCommand& c) {
    if (c.color.a <= 0 || c.rect.width <= 0 || c.rect.height <= 0)
        return;
    // The amount counts only together with a fill method; an image with None is drawn whole even
    // if its amount is 0.
    if (c.fillMethod != FillMethod::None && c.fillAmount <= 0)
        return;
    if (c.sprite.empty()) {
        // A UI image without a sprite is a plain rectangle of its colour (dim backgrounds, blockers).
        SDL_FRect dst = ToF(c.rect);
        float amount = std::clamp(c.fillAmount, 0.f, 1.f);
        // For a width of 200 and an amount of 0.25, dw is 50; origin 1 moves the left edge by 150
        // so that the right end stays put. Vertically, y grows downwards, so any origin but 1
        // moves the top edge down and keeps the bottom.
        if (c.fillMethod == FillMethod::Horizontal) {
            float dw = dst.w * amount;
            if (c.fillOrigin == 1)
                dst.x += dst.w - dw;
            dst.w = dw;
        } else if (c.fillMethod == FillMethod::Vertical) {
            float dh = dst.h * amount;
            if (c.fillOrigin != 1)
                dst.y += dst.h - dh;
            dst.h = dh;
        }
        auto to8 = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
        // Draw left the blend mode at NONE for clearing; without this a translucent rectangle
        // would replace what is behind it.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, to8(c.color.r), to8(c.color.g), to8(c.color.b), to8(c.color.a));
        SDL_RenderFillRectF(renderer_, &dst);
        return;
    }
    const SpriteTexture& s = Sprite(c.sprite);
    if (!s.texture)
        return;
    if (s.panel) {
        DrawPanel(s, c);
        return;
    }
    DrawTexture(s.texture, s.w, s.h, c);
}

// Cuts source and destination by the same share, so a partial fill uncovers the image instead of
// squeezing it.
void SdlPainter::DrawTexture(SDL_Texture* tex, int w, int h, const DrawCommand& c) {
    Tint(tex, c.color);
    if (c.fillMethod == FillMethod::Radial360 && c.fillAmount < 1) {
        DrawRadial(tex, c);
        return;
    }
    SDL_Rect src{0, 0, w, h};
    SDL_FRect dst = ToF(c.rect);
    float amount = std::clamp(c.fillAmount, 0.f, 1.f);
    if (c.fillMethod == FillMethod::Horizontal && amount < 1) {
        // Origin 0 keeps the left part, 1 the right part.
        int sw = std::max(1, static_cast<int>(std::lround(static_cast<float>(w) * amount)));
        // With a texture 64 wide, a rectangle 200 wide and an amount of 0.25, sw is 16 and dw is
        // 50; origin 1 then starts at texel 48 and 150 to the right. The source keeps at least one
        // texel, however small the amount.
        float dw = dst.w * amount;
        if (c.fillOrigin == 1) {
            src.x = w - sw;
            dst.x += dst.w - dw;
        }
        src.w = sw;
        dst.w = dw;
    } else if (c.fillMethod == FillMethod::Vertical && amount < 1) {
        // Origin 0 keeps the bottom part, 1 the top part.
        int sh = std::max(1, static_cast<int>(std::lround(static_cast<float>(h) * amount)));
        float dh = dst.h * amount;
        if (c.fillOrigin != 1) {
            src.y = h - sh;
            dst.y += dst.h - dh;
        }
        src.h = sh;
        dst.h = dh;
    }
    if (c.rotation == 0 && !c.flipX && !c.flipY) {
        SDL_RenderCopyF(renderer_, tex, &src, &dst);
        return;
    }
    // Turned about the centre of the whole rectangle, also when only a part is filled.
    SDL_FPoint centre{c.rect.x + c.rect.width / 2 - dst.x, c.rect.y + c.rect.height / 2 - dst.y};
    // SDL turns clockwise for positive angles, hence the minus sign. The centre is relative to dst
    // and may lie outside it: for x 100, width 200 and only the right quarter filled, dst.x is 250
    // and the centre's x is -50.
    SDL_RenderCopyExF(renderer_, tex, &src, &dst, -static_cast<double>(c.rotation), &centre, Flip(c));
}

void SdlPainter::DrawRadial(SDL_Texture* tex, const DrawCommand& c) {
    // A fan from the centre, clockwise from the origin side (0 bottom, 1 right, 2 top, 3 left),
    // through the rectangle's corners so that the cut follows its edges.
    const float startDeg[4] = {-90, 0, 90, 180};
    // Angles here run anticlockwise from the right with y upwards, so going clockwise means
    // subtracting from start.
    float start = startDeg[std::clamp(c.fillOrigin, 0, 3)];
    float sweep = 360.f * std::clamp(c.fillAmount, 0.f, 1.f);
    const Rect& r = c.rect;
    float hw = r.width / 2, hh = r.height / 2;
    Vector2 centre = r.center();
    std::vector<float> angles;
    // A point every 5 degrees and one at the exact end: a sweep of 12 gives 0, 5, 10 and 12.
    for (float a = 0; a < sweep; a += 5) angles.push_back(a);
    angles.push_back(sweep);
    // A 200 x 100 rectangle has its top right corner at about 26.6 degrees. Starting from the top,
    // at 90, that is 63.4 clockwise, and it joins the fan once the sweep goes beyond it. Without
    // these points a triangle would cut straight across the corner. Adding 720 keeps fmod's
    // argument positive.
    float cornerDeg = std::atan2(hh, hw) * Mathf::Rad2Deg;
    for (float corner : {cornerDeg, 180 - cornerDeg, 180 + cornerDeg, 360 - cornerDeg}) {
        float rel = std::fmod(start - corner + 720.f, 360.f);  // clockwise distance from the start
        if (rel > 0 && rel < sweep)
            angles.push_back(rel);
    }
    std::sort(angles.begin(), angles.end());
    SDL_Color col{255, 255, 255, 255};
    // The tint travels in the vertex colours here, so the one DrawTexture put on the texture is
    // set back to white.
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    col = {Byte(c.color.r), Byte(c.color.g), Byte(c.color.b), Byte(c.color.a)};
    std::vector<SDL_Vertex> v;
    v.push_back({{centre.x, centre.y}, col, {0.5f, 0.5f}});
    for (float rel : angles) {
        float a = (start - rel) * Mathf::Deg2Rad;
        float ca = std::cos(a), sa = std::sin(a);
        // The ray leaves through whichever side it meets first. At 45 degrees in a 200 x 100
        // rectangle the distances are 141.4 to the right side and 70.7 to the top, so the top
        // wins. The 1e9 stands for a side that the ray runs parallel to.
        float t = std::min(std::fabs(ca) > 1e-6f ? hw / std::fabs(ca) : 1e9f,
                           std::fabs(sa) > 1e-6f ? hh / std::fabs(sa) : 1e9f);
        float px = centre.x + t * ca, py = centre.y - t * sa;
        // Texture coordinates follow from the position in the rectangle. Flipping changes only
        // these, so the image is mirrored while the filled sector stays where it is.
        float u = (px - r.x) / r.width, w = (py - r.y) / r.height;
        if (c.flipX)
            u = 1 - u;
        if (c.flipY)
            w = 1 - w;
        v.push_back({{px, py}, col, {u, w}});
    }
    std::vector<int> idx;
    // Vertex 0 is the centre and belongs to every triangle; each pair of neighbouring edge points
    // gives one. Four angles make three triangles.
    for (size_t i = 1; i + 1 < v.size(); ++i) {
        idx.push_back(0);
        idx.push_back(static_cast<int>(i));
        idx.push_back(static_cast<int>(i + 1));
    }
    SDL_RenderGeometry(renderer_, tex, v.data(), static_cast<int>(v.size()), idx.data(),
                       static_cast<int>(idx.size()));
}

void SdlPainter::DrawPanel(const SpriteTexture& s, const DrawCommand& c) {
    SDL_Texture* tex = s.texture;
    Tint(tex, c.color);
    const Rect& r = c.rect;
    // Slices are only laid out for an upright, whole panel; a turned or partly filled one is
    // stretched as a single image.
    if (c.rotation != 0 || c.fillMethod != FillMethod::None) {
        DrawTexture(tex, s.w, s.h, c);
    } else {
        // Nine slices: corners keep their shape, edges and middle stretch. The slices meet on
        // whole pixels, so that no seam shows between them.
        const int sk = PlaceholderRaster::kPanelCorner;
        const float corner = std::min({static_cast<float>(sk), r.width / 2, r.height / 2});
        // The same source cuts serve both axes, so panel art has to be square and at least two
        // corners wide.
        const int n = s.w;
        int sx[4] = {0, sk, n - sk, n};
        auto px = [](float v) { return static_cast<int>(std::lround(v)); };
        int dx[4] = {px(r.x), px(r.x + corner), px(r.xMax() - corner), px(r.xMax())};
        int dy[4] = {px(r.y), px(r.y + corner), px(r.yMax() - corner), px(r.yMax())};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                SDL_Rect src{sx[i], sx[j], sx[i + 1] - sx[i], sx[j + 1] - sx[j]};
                SDL_Rect dst{dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]};
                // When the corner is capped at half the width, dx[1] and dx[2] fall on the same
                // pixel and the middle column is left out; rows behave likewise.
                if (dst.w <= 0 || dst.h <= 0)
                    continue;
                SDL_RenderCopy(renderer_, tex, &src, &dst);
            }
    }
    // A world sprite's name as a small tag in the top-left corner: it tells what art is missing
    // without covering what the element shows on top of it. UI images show their shape and colour
    // only, so that a screen reads as the game's before its art exists.
    if (c.ui || !s.look || s.look->label.empty() || r.height < 24 || r.width < 40)
        return;
    // A fifth of the height within limits: 60 gives 12, 24 gives 10 and 100 gives 16.
    float size = std::clamp(r.height * 0.2f, 10.f, 16.f);
    Color col = s.look->labelColor;
    col.a *= 0.55f * c.color.a;
    const TextTexture* t = Text(s.look->label, size, false);
    if (!t)
        return;
    Tint(t->texture, col);
    // At most 8, reached at a corner of 10. As the width is at least 40 here, 24 pixels or more
    // remain for the tag.
    float pad = std::min(corner(r), 10.f) * 0.6f + 2;
    // Source and destination get the same width, so a long name is cut off at the right, not
    // squeezed.
    float w = std::min(static_cast<float>(t->w), r.width - 2 * pad);
    SDL_Rect src{0, 0, static_cast<int>(w), t->h};
    SDL_FRect dst{r.x + pad, r.y + 2, w, static_cast<float>(t->h)};
    SDL_RenderCopyF(renderer_, t->texture, &src, &dst);
}

void SdlPainter::DrawTextCommand(const DrawCommand& c) {
    if (c.text.empty() || c.color.a <= 0 || !fonts_)
        return;
    float size = c.fontSize > 0 ? c.fontSize : 14;
    float lineH = fonts_->LineHeight(size);
    // A newline at the end counts as one more, empty line and takes up height.
    size_t lines = 1 + static_cast<size_t>(std::count(c.text.begin(), c.text.end(), '\n'));
    float blockH = lineH * static_cast<float>(lines);
    float top = c.rect.y;
    // Three lines of 20 in a box 100 high make a block of 60: Middle starts 20 down, Bottom 40. A
    // block taller than the box gives a negative shift and sticks out above. Lines are not wrapped
    // here; the box width serves alignment only.
    if (c.alignV == TextAlignV::Middle)
        top += (c.rect.height - blockH) / 2;
    if (c.alignV == TextAlignV::Bottom)
        top += c.rect.height - blockH;
    size_t start = 0;
    for (size_t i = 0; i < lines; ++i) {
        size_t end = c.text.find('\n', start);
        if (end == std::string::npos)
            end = c.text.size();
        std::string line = c.text.substr(start, end - start);
        DrawLine(line, size, false, c.rect.x, top + lineH * static_cast<float>(i), c.rect.width, c.alignH,
                 c.color, c);
        start = end + 1;
    }
}

void SdlPainter::DrawLine(const std::string& line, float px, bool bold, float x, float y, float boxW,
                          TextAlignH align, Color color, const DrawCommand& c) {
    const TextTexture* t = Text(line, px, bold);
    if (!t)
        return;
    float w = static_cast<float>(t->w), h = static_cast<float>(t->h);
    float lineH = fonts_->LineHeight(px);
    float left = x;
    if (align == TextAlignH::Center)
        left += (boxW - w) / 2;
    if (align == TextAlignH::Right)
        left += boxW - w;
    // The texture can be higher or lower than the line step, for instance with a fallback run in
    // it, so it is centred within the step.
    SDL_FRect dst{left, y + (lineH - h) / 2, w, h};
    Tint(t->texture, color);
    if (c.rotation == 0) {
        SDL_RenderCopyF(renderer_, t->texture, nullptr, &dst);
        return;
    }
    // The pivot is the centre of the command's rectangle, not of the line, so that all lines of a
    // block turn together as one.
    SDL_FPoint centre{c.rect.x + c.rect.width / 2 - dst.x, c.rect.y + c.rect.height / 2 - dst.y};
    SDL_RenderCopyExF(renderer_, t->texture, nullptr, &dst, -static_cast<double>(c.rotation), &centre,
                      SDL_FLIP_NONE);
}

std::string SdlPainter::SavePng(const DisplayList& list, SpriteArt& art, const std::string& path) {
    int w = std::max(list.width, 1), h = std::max(list.height, 1);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface)
        return std::string("cannot make a surface: ") + SDL_GetError();
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        SDL_FreeSurface(surface);
        return std::string("cannot make a software renderer: ") + SDL_GetError();
    }
    {
        // The inner scope destroys the painter and its textures while their renderer still exists.
        // The flush makes SDL carry out its queued drawing, so the surface holds the finished
        // picture before it is saved. The surface is freed last because the renderer draws into
        // it.
        SdlPainter painter(renderer, art);
        painter.Draw(list);
        SDL_RenderFlush(renderer);
    }
    SDL_DestroyRenderer(renderer);
    std::string error;
    if (IMG_SavePNG(surface, path.c_str()) != 0)
        error = "cannot write " + path + ": " + IMG_GetError();
    SDL_FreeSurface(surface);
    return error;
}

// The size comes from the renderer's output in pixels, which can differ from the window's size on
// a high-density display. The PNG is written only if reading the pixels succeeded.
std::string SdlPainter::ReadPixelsToPng(SDL_Renderer* renderer, const std::string& path) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0)
        return std::string("cannot read the window size: ") + SDL_GetError();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface)
        return std::string("cannot make a surface: ") + SDL_GetError();
    std::string error;
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) !=
        0)
        error = std::string("cannot read the window's pixels: ") + SDL_GetError();
    else if (IMG_SavePNG(surface, path.c_str()) != 0)
        error = "cannot write " + path + ": " + IMG_GetError();
    SDL_FreeSurface(surface);
    return error;
}

}  // namespace engine
