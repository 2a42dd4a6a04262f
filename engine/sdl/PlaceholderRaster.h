#pragma once
// Turns a generated placeholder look (engine/PlaceholderArt.h) into pixels: icons are drawn once
// into a square RGBA surface with their outline, mark and label; stretching looks (rounded
// rectangles) into a small panel that the painter draws in nine slices, with the label as text.
#include <SDL.h>

#include "engine/render/PlaceholderArt.h"

namespace engine {

class SdlFonts;

class PlaceholderRaster {
public:
    static constexpr int kIconSize = 128;
    static constexpr int kPanelSize = 64;
    static constexpr int kPanelCorner = 16;  // pixels of the panel that are corner
    static constexpr int kHoleSize = 1024;   // a hole is drawn large: it dims a whole screen

    // RGBA32 surfaces; the caller frees them. `fonts` may be null (no labels then). A Hole look is
    // drawn at kHoleSize, whatever `size` asks.
    static SDL_Surface* Icon(const PlaceholderLook& look, const SdlFonts* fonts, int size = kIconSize);
    static SDL_Surface* Panel(const PlaceholderLook& look);
};

}  // namespace engine
