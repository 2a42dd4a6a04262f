/*
 * Resolves a sprite name to a surface on first request and keeps it until destruction. Get tries
 * the cache, then an index of PNG files built once, and last generates a placeholder. SpriteSize
 * and AlphaAt go through Get too, so a mere query may load an image.
 */
#include "engine/sdl/SpriteArt.h"

#include <SDL_image.h>

#include <algorithm>
#include <filesystem>

#include "engine/io/Assets.h"
#include "engine/sdl/PlaceholderRaster.h"

namespace engine {

std::string SpriteArt::DefaultFolder() {
    return (Assets::ContentPath() / "art").string();
}

SpriteArt::SpriteArt(const SdlFonts* fonts, std::string artFolder)
    : fonts_(fonts), folder_(std::move(artFolder)) {}

SpriteArt::~SpriteArt() {
    for (auto& [name, e] : entries_)
        if (e.surface)
            SDL_FreeSurface(e.surface);
}

void SpriteArt::Index() {
    // Set before the scan, so a missing folder is not looked for again.
    indexed_ = true;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder_, ec))
        return;
    for (auto it = std::filesystem::recursive_directory_iterator(folder_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        std::string ext = it->path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(),
                       [](unsigned char ch) { return std::tolower(ch); });
        // The key is the stem alone: ui/coin.png answers to "coin". With equal stems emplace keeps
        // the first one found, so directory iteration order decides.
        if (ext == ".png")
            files_.emplace(it->path().stem().string(), it->path().string());
    }
}

const SpriteArt::Entry& SpriteArt::Get(const std::string& name) {
    auto it = entries_.find(name);
    if (it != entries_.end())
        return it->second;
    if (!indexed_)
        Index();
    Entry e;
    if (auto file = files_.find(name); file != files_.end()) {
        // A file that fails to load or convert leaves the surface null and falls through to the
        // placeholder.
        if (SDL_Surface* img = IMG_Load(file->second.c_str())) {
            e.surface = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_RGBA32, 0);
            e.fromFile = e.surface != nullptr;
            SDL_FreeSurface(img);
        }
    }
    if (!e.surface) {
        const PlaceholderLook& look = PlaceholderArt::LookFor(name);
        e.look = &look;
        e.panel = look.stretches();
        e.surface = e.panel ? PlaceholderRaster::Panel(look) : PlaceholderRaster::Icon(look, fonts_);
    }
    // Stored even without a surface, so a failure is not retried. References into an unordered_map
    // stay valid as it grows.
    return entries_.emplace(name, e).first->second;
}

bool SpriteArt::SpriteSize(const std::string& sprite, Vector2& size) const {
    if (sprite.empty())
        return false;
    const Entry& e = const_cast<SpriteArt*>(this)->Get(sprite);
    // A generated panel stretches to whatever it is given: it has no size of its own to impose.
    if (!e.surface || e.panel)
        return false;
    size = {static_cast<float>(e.surface->w), static_cast<float>(e.surface->h)};
    return true;
}

float SpriteArt::AlphaAt(const std::string& sprite, Vector2 uv) const {
    if (sprite.empty())
        return 1;
    const Entry& e = const_cast<SpriteArt*>(this)->Get(sprite);
    SDL_Surface* s = e.surface;
    if (!s)
        return 1;
    int x = std::clamp(static_cast<int>(uv.x * static_cast<float>(s->w)), 0, s->w - 1);
    // uv.y counts from the bottom, rows from the top: with h = 100, uv.y = 0.25 gives row 75. The
    // clamp keeps uv.y = 0 on the last row.
    int y = std::clamp(static_cast<int>((1 - uv.y) * static_cast<float>(s->h)), 0, s->h - 1);
    const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
    // RGBA32 keeps alpha in the fourth byte of a pixel on either byte order.
    return static_cast<float>(row[x * 4 + 3]) / 255.f;
}

}  // namespace engine
