/*
 * Computes a size of the wanted ratio from the parent's rectangle and writes it to the element,
 * centred; without a parent rectangle or with None the element is left alone.
 */
#include "engine/ui/AspectRatioFitter.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Vector2 AspectRatioFitter::SizeFor(Vector2 parentSize) const {
    if (aspectMode == AspectMode::None || aspectRatio <= 0 || parentSize.x <= 0 || parentSize.y <= 0)
        return parentSize;
    const bool parentWider = parentSize.x / parentSize.y > aspectRatio;
    // Covering follows the parent's longer side (relative to the ratio), fitting its shorter one.
    const bool byWidth = aspectMode == AspectMode::EnvelopeParent ? parentWider : !parentWider;
    // A 2000 x 1000 parent at ratio 1.6 is wider than the ratio: covering gives 2000 x 1250,
    // fitting gives 1600 x 1000.
    return byWidth ? Vector2{parentSize.x, parentSize.x / aspectRatio}
                   : Vector2{parentSize.y * aspectRatio, parentSize.y};
}

void AspectRatioFitter::Apply() {
    RectTransform* self = RectTransform::Get(gameObject());
    RectTransform* parent = self ? self->parentRectTransform() : nullptr;
    if (!parent || aspectMode == AspectMode::None)
        return;
    const Rect area = parent->rect();
    const Vector2 size = SizeFor({area.width, area.height});
    // With both anchors on one point, sizeDelta is the element's size itself, not a difference
    // from the parent's.
    self->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    self->set_anchoredPosition({0, 0});
    if (self->sizeDelta().x != size.x || self->sizeDelta().y != size.y)
        self->set_sizeDelta(size);
}

}  // namespace engine
