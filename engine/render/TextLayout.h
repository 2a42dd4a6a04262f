#pragma once
// Lays a UTF-8 text out into lines within a box, in pixels: breaks at '\n', wraps at spaces (and
// after hyphens, and between CJK ideographs or kana, which need no spaces), and breaks inside a
// word only when the word alone is wider than the line. Hangul words wrap at spaces like Latin
// ones. Lines stay in logical order; ForDisplay reorders each for drawing (Bidi.h).
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/FontMetrics.h"

namespace engine {

struct TextLayoutSettings {
    float pixelSize = 14;
    float width = 0;   // box width in pixels: the wrapping width
    float height = 0;  // box height in pixels
    bool wrap = true;
    bool truncate = true;  // drop the lines that do not fit the height
};

struct TextLayoutResult {
    std::vector<std::string> lines;  // logical order, trailing spaces removed
    float pixelSize = 0;
    float width = 0;   // widest line
    float height = 0;  // lines x line height
    bool fits = true;  // every line shown and none wider than the box
};

class TextLayout {
public:
    static std::vector<std::string> Wrap(std::string_view utf8, float pixelSize, float maxWidth,
                                         const FontMetrics& metrics = FontMetrics::Current());
    static TextLayoutResult Layout(std::string_view utf8, const TextLayoutSettings& settings,
                                   const FontMetrics& metrics = FontMetrics::Current());
    // The largest whole size in [minSize, maxSize] whose layout fits the box (minSize when none
    // does). Sizes are in canvas units; `pixelsPerUnit` turns them into pixels.
    static int BestFitSize(std::string_view utf8, int minSize, int maxSize, float pixelsPerUnit,
                           TextLayoutSettings settings, const FontMetrics& metrics = FontMetrics::Current());
    // The lines in display order (right-to-left runs reordered), joined by '\n'.
    static std::string ForDisplay(const std::vector<std::string>& lines);
};

}  // namespace engine
