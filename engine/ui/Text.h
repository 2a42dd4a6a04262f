#pragma once
// A UTF-8 text drawn in the element's rectangle: font size in canvas units, colour, alignment,
// wrapping at the rectangle's width (or overflowing it), lines that do not fit the height cut off
// (or overflowing it), and optionally the largest size between resizeTextMinSize and
// resizeTextMaxSize that fits. Layout is done in screen pixels with FontMetrics::Current(), and
// each line is reordered for display, so Hebrew and Arabic read right to left.
#include <cstdint>
#include <string>

#include "engine/render/TextLayout.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor : uint8_t {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8
};
enum class HorizontalWrapMode : uint8_t { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode : uint8_t { Truncate = 0, Overflow = 1 };

class Text : public Graphic {
public:
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    const std::string& text() const { return text_; }
    void set_text(std::string value) { text_ = std::move(value); }

    // Size the text asks for in canvas units: its widest unwrapped line, and its height wrapped at
    // the current width.
    float preferredWidth();
    float preferredHeight();
    // The layout the text shows on screen now (pixels).
    const TextLayoutResult& CurrentLayout();

    void Emit(const UIDrawContext& ctx) override;

private:
    struct CacheKey {
        std::string text;
        int fontSize = 0;
        float width = -1, height = -1, pixelsPerUnit = 0;
        uint8_t flags = 0;
        int minSize = 0, maxSize = 0;
        uint32_t metrics = 0;
        bool operator==(const CacheKey&) const = default;
    };
    const TextLayoutResult& LayoutFor(Vector2 boxPixels, float pixelsPerUnit);
    CacheKey key_;
    TextLayoutResult layout_;
    std::string display_;  // layout_'s lines in display order
    std::string text_;
};

}  // namespace engine
