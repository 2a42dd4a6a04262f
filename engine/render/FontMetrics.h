#pragma once
// How wide a run of text is and how far apart lines are, in pixels, for the one UI font. Text
// layout (wrapping, best fit, preferred sizes) asks the current instance; the window backend
// installs one that measures with its TrueType font, and without it (tests, headless runs) a
// deterministic estimate stands in, so that layout never needs a font file.
//
// The renderer draws a Text command's lines `LineHeight(fontSize)` apart, so it must use the same
// metrics that laid the text out.
#include <cstdint>
#include <string_view>

namespace engine {

class FontMetrics {
public:
    virtual ~FontMetrics() = default;
    // Advance width of the UTF-8 run drawn at `pixelSize`, kerning included.
    virtual float MeasureWidth(std::string_view utf8, float pixelSize) const = 0;
    virtual float LineHeight(float pixelSize) const = 0;

    // The process-wide instance; the estimate until a backend installs its own.
    static const FontMetrics& Current();
    // Not owned; it must outlive its use. nullptr puts the estimate back.
    static void SetCurrent(const FontMetrics* metrics);
    // Changes each time the current instance changes, so that cached layouts can tell.
    static uint32_t Generation();
};

// A font-free estimate: Latin letters about half the size wide, Hangul, kana and CJK ideographs
// one size wide, spaces and narrow punctuation about a third; lines 1.2 sizes apart.
class EstimatedFontMetrics : public FontMetrics {
public:
    float MeasureWidth(std::string_view utf8, float pixelSize) const override;
    float LineHeight(float pixelSize) const override { return pixelSize * 1.2f; }
    static float Advance(char32_t cp);  // in sizes
};

}  // namespace engine
