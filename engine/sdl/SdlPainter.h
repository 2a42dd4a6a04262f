#pragma once
// Draws a DisplayList with an SDL_Renderer: sprites as SpriteArt gives them (an image of
// content/art/, or the generated placeholder), tinted, flipped, rotated about their centre and cut
// by their fill amount; text lines with the UI font, laid out as FontMetrics measured them; clip
// rectangles, nested ones intersecting. Textures are made on first use and kept for the life of
// the painter (one painter per renderer).
//
//   SdlPainter painter(renderer, art);
//   painter.Draw(list);                         // clears with list.clearColor; the caller presents
//   SdlPainter::SavePng(list, art, "shot.png");   // a software renderer, no window needed
#include <SDL.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/DisplayList.h"
#include "engine/render/PlaceholderArt.h"

namespace engine {

class SdlFonts;
class SpriteArt;

class SdlPainter {
public:
    // Text uses the art's fonts; without fonts, text and labels are left out.
    SdlPainter(SDL_Renderer* renderer, SpriteArt& art);
    ~SdlPainter();
    SdlPainter(const SdlPainter&) = delete;
    SdlPainter& operator=(const SdlPainter&) = delete;

    void Draw(const DisplayList& list);

    // Draws the list with a software renderer into a surface of its size and writes it as PNG.
    // Returns an empty text, or what went wrong.
    static std::string SavePng(const DisplayList& list, SpriteArt& art, const std::string& path);
    // Reads what the renderer has drawn so far (before present) and writes it as PNG.
    static std::string ReadPixelsToPng(SDL_Renderer* renderer, const std::string& path);

    size_t textureCount() const { return sprites_.size() + texts_.size(); }

private:
    struct SpriteTexture {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        const PlaceholderLook* look = nullptr;  // set for generated art
        bool panel = false;                     // drawn in nine slices
    };
    struct TextTexture {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        int64_t lastUsed = 0;
    };

    const SpriteTexture& Sprite(const std::string& name);
    const TextTexture* Text(const std::string& line, float pixelSize, bool bold);
    SDL_Texture* Upload(SDL_Surface* surface);

    void DrawSprite(const DrawCommand& c);
    void DrawTexture(SDL_Texture* tex, int w, int h, const DrawCommand& c);
    void DrawPanel(const SpriteTexture& s, const DrawCommand& c);
    void DrawRadial(SDL_Texture* tex, const DrawCommand& c);
    void DrawTextCommand(const DrawCommand& c);
    void DrawLine(const std::string& line, float px, bool bold, float x, float y, float boxW,
                  TextAlignH align, Color color, const DrawCommand& c);
    void PushClip(const Rect& r);
    void PopClip();

    SDL_Renderer* renderer_;
    SpriteArt& art_;
    const SdlFonts* fonts_;
    std::unordered_map<std::string, SpriteTexture> sprites_;
    std::unordered_map<std::string, TextTexture> texts_;
    std::string textKey_;
    std::vector<SDL_Rect> clips_;
    bool clipEmpty_ = false;
    int64_t frame_ = 0;
};

}  // namespace engine
