#pragma once
// The pixels of every sprite name, kept in memory: the image art/<name>.png of the content folder
// (found in sub-folders too) when there is one, else the generated placeholder (PlaceholderRaster). The
// painters make their textures from these, and the UI asks it for sprite sizes and for the alpha
// under a touch (it is the ISpriteInfo the backends install).
#include <SDL.h>

#include <string>
#include <unordered_map>

#include "engine/render/PlaceholderArt.h"
#include "engine/ui/Image.h"

namespace engine {

class SdlFonts;

class SpriteArt : public ISpriteInfo {
public:
    struct Entry {
        SDL_Surface* surface = nullptr;         // RGBA32
        const PlaceholderLook* look = nullptr;  // generated art
        bool panel = false;                     // drawn in nine slices, label as text
        bool fromFile = false;
    };

    // `fonts` may be null: placeholders then have no labels.
    explicit SpriteArt(const SdlFonts* fonts, std::string artFolder = DefaultFolder());
    ~SpriteArt() override;
    SpriteArt(const SpriteArt&) = delete;
    SpriteArt& operator=(const SpriteArt&) = delete;

    static std::string DefaultFolder();

    const Entry& Get(const std::string& name);
    const SdlFonts* fonts() const { return fonts_; }

    // Images and generated icons have their pixel size; generated panels have none.
    bool SpriteSize(const std::string& sprite, Vector2& size) const override;
    float AlphaAt(const std::string& sprite, Vector2 uv) const override;

private:
    void Index();
    const SdlFonts* fonts_;
    std::string folder_;
    bool indexed_ = false;
    std::unordered_map<std::string, std::string> files_;
    std::unordered_map<std::string, Entry> entries_;
};

}  // namespace engine
