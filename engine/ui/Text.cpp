/*
 * Lays text out in screen pixels and hands the result to the renderer as one draw command. Emit
 * and CurrentLayout both go through LayoutFor, which keeps the last layout and repeats the work
 * only when one of its inputs differs. The preferred sizes bypass that cache and are measured in
 * canvas units.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// The returned reference is to layout_, so its contents change with the next call that has
// different inputs.
const TextLayoutResult& Text::LayoutFor(Vector2 box, float pixelsPerUnit) {
    CacheKey k;
    k.text = text_;
    k.fontSize = fontSize;
    k.width = box.x;
    k.height = box.y;
    k.pixelsPerUnit = pixelsPerUnit;
    k.flags = static_cast<uint8_t>((horizontalOverflow == HorizontalWrapMode::Wrap ? 1 : 0) |
                                   (verticalOverflow == VerticalWrapMode::Truncate ? 2 : 0) |
                                   (resizeTextForBestFit ? 4 : 0));
    k.minSize = resizeTextMinSize;
    k.maxSize = resizeTextMaxSize;
    // Makes a layout measured with earlier font metrics count as outdated.
    k.metrics = FontMetrics::Generation();
    if (k == key_)
        return layout_;
    TextLayoutSettings s;
    s.width = box.x;
    s.height = box.y;
    s.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    s.truncate = verticalOverflow == VerticalWrapMode::Truncate;
    int size = fontSize;
    if (resizeTextForBestFit)
        size = TextLayout::BestFitSize(text_, resizeTextMinSize, resizeTextMaxSize, pixelsPerUnit, s);
    // The chosen size is in canvas units: 14 at 2 pixels per unit is laid out at 28 pixels.
    s.pixelSize = static_cast<float>(size) * pixelsPerUnit;
    layout_ = TextLayout::Layout(text_, s);
    display_ = TextLayout::ForDisplay(layout_.lines);
    // Stored last, when layout_ and display_ both belong to it. The key is moved, so k must not be
    // used afterwards.
    key_ = std::move(k);
    return layout_;
}

const TextLayoutResult& Text::CurrentLayout() {
    const Rect screen = rectTransform()->GetScreenRect();
    return LayoutFor({screen.width, screen.height}, std::fabs(gameObject()->transform().lossyScale().y));
}

float Text::preferredWidth() {
    float w = 0;
    const auto& m = FontMetrics::Current();
    size_t start = 0;
    // The comparison includes the end of the text, so an empty text or one ending in a line break
    // passes through once more with an empty line.
    while (start <= text_.size()) {
        size_t nl = text_.find('\n', start);
        std::string_view line(text_.data() + start, (nl == std::string::npos ? text_.size() : nl) - start);
        w = std::max(w, m.MeasureWidth(line, static_cast<float>(fontSize)));
        if (nl == std::string::npos)
            break;
        start = nl + 1;
    }
    return w;
}

float Text::preferredHeight() {
    const auto& m = FontMetrics::Current();
    const float size = static_cast<float>(fontSize);
    // Uses the rectangle of the last update, since layout may ask for this height while an update
    // is running. After a width change the answer is therefore only right once the rectangle has
    // been updated.
    const Rect r = rectTransform()->lastRect();
    size_t lines = horizontalOverflow == HorizontalWrapMode::Wrap
                       ? TextLayout::Wrap(text_, size, r.width, m).size()
                       : TextLayout::Layout(text_, {size, r.width, 0, false, false}, m).lines.size();
    return static_cast<float>(lines) * m.LineHeight(size);
}

void Text::Emit(const UIDrawContext& ctx) {
    if (text_.empty())
        return;
    UIPlacement p;
    if (!Place(ctx, p))
        return;
    const float pixelsPerUnit = std::fabs(gameObject()->transform().lossyScale().y);
    // An element scaled to zero has no pixel size to lay out with.
    if (pixelsPerUnit <= 0)
        return;
    const TextLayoutResult& l = LayoutFor({p.rect.width, p.rect.height}, pixelsPerUnit);
    if (l.lines.empty())
        return;
    DrawCommand& cmd = AddCommand(ctx, DrawKind::Text, p);
    cmd.text.assign(display_);
    cmd.fontSize = l.pixelSize;
    const auto a = static_cast<int>(alignment);
    // TextAnchor counts through rows of three, so the remainder is the column and the quotient the
    // row: MiddleRight, 5, gives 2 and 1. Its numbering must stay in step with TextAlignH and
    // TextAlignV.
    cmd.alignH = static_cast<TextAlignH>(a % 3);
    cmd.alignV = static_cast<TextAlignV>(a / 3);
}

}  // namespace engine
