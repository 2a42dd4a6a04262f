/*
 * Measures the children of a group, optionally resizes the group to fit them, and then places
 * them. ApplyLayout drives this through the virtual PreferredSize and Arrange; the horizontal and
 * vertical groups share one implementation that works in "along" and "across" lengths and swaps x
 * and y by vertical_. Measuring recurses into nested groups through PreferredSizeOf. Placing
 * records anchors, size and position on a child, whose rectangle is computed when that child is
 * next resolved.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

LayoutGroup* LayoutGroup::ActiveOn(const GameObject* go) {
    if (!go)
        return nullptr;
    for (auto& c : go->components())
        if (c->uiRole() == UIRole::LayoutGroup && !c->destroyed() && c->enabled())
            return static_cast<LayoutGroup*>(c.get());
    return nullptr;
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() {
    std::vector<RectTransform*> out;
    Transform& t = gameObject()->transform();
    for (int i = 0; i < t.childCount(); ++i) {
        GameObject* child = t.GetChild(i)->gameObject();
        if (!child->activeSelf() || child->destroyed())
            continue;
        // Ensure adds a RectTransform to a child that has none, so plain objects take up a place
        // in the layout too.
        out.push_back(RectTransform::Ensure(child));
    }
    return out;
}

Vector2 LayoutGroup::PreferredSizeOf(RectTransform* child, bool controlWidth, bool controlHeight) {
    GameObject* go = child->gameObject();
    // The first match wins: a nested group hides a text or image on the same object, and a text
    // hides an image.
    if (LayoutGroup* g = ActiveOn(go))
        return g->PreferredSize();
    if (auto* text = go->GetComponent<Text>(); text && text->enabled())
        return {text->preferredWidth(), text->preferredHeight()};
    Vector2 native;
    if (auto* image = go->GetComponent<Image>(); image && image->enabled() && Image::spriteInfo() &&
                                                 Image::spriteInfo()->SpriteSize(image->sprite, native))
        return native;
    // Its own size: the size delta along an axis whose anchors meet, else its current length.
    const Rect r = child->lastRect();
    // Place leaves a child's anchors meeting at one point, so from the second layout on, an
    // uncontrolled child is measured by the size delta Place wrote, and its size stays stable.
    return {controlWidth                                   ? 0.f
            : child->anchorMin().x == child->anchorMax().x ? child->sizeDelta().x
                                                           : r.width,
            controlHeight                                  ? 0.f
            : child->anchorMin().y == child->anchorMax().y ? child->sizeDelta().y
                                                           : r.height};
}

Vector2 LayoutGroup::AlignmentFactors() const {
    // The alignment values run row by row from the top left, three to a row: 5 gives 5 % 3 = 2, so
    // x is 1, and 5 / 3 = 1, so y is 0.5.
    const auto a = static_cast<int>(childAlignment);
    return {static_cast<float>(a % 3) * 0.5f, static_cast<float>(a / 3) * 0.5f};
}

void LayoutGroup::Place(RectTransform* child, Vector2 topLeft, Vector2 size) {
    child->Place(topLeft, size);
}

void LayoutGroup::ApplyLayout() {
    // RectTransform::Resolve calls back into this method, so resolving this element while its
    // layout runs would recurse without the flag.
    if (applying_ || !gameObject())
        return;
    applying_ = true;
    RectTransform* self = RectTransform::Ensure(gameObject());
    if (resizeToContentWidth || resizeToContentHeight) {
        const Vector2 preferred = PreferredSize();
        const Rect r = self->lastRect();
        Vector2 delta = self->sizeDelta();
        // A rectangle's size is its anchor span plus the size delta, so adding the shortfall works
        // for any anchors: at width 300 with 420 preferred, the delta grows by 120.
        if (resizeToContentWidth)
            delta.x += preferred.x - r.width;
        if (resizeToContentHeight)
            delta.y += preferred.y - r.height;
        if (delta.x != self->sizeDelta().x || delta.y != self->sizeDelta().y) {
            // Written directly because set_sizeDelta would resolve the parents again, and with
            // them the parent's own layout group. ResolveFrom then refreshes the rectangle that
            // Arrange reads.
            self->sizeDelta_ = delta;
            RectTransform* parent = self->parentRectTransform();
            self->ResolveFrom(parent ? parent->lastRect() : Rect{});
        }
    }
    Arrange(self, LayoutChildren());
    applying_ = false;
}

Vector2 HorizontalOrVerticalLayoutGroup::PreferredSize() {
    const auto children = LayoutChildren();
    float along = 0, across = 0;
    for (RectTransform* c : children) {
        const Vector2 p = PreferredSizeOf(c, childControlWidth, childControlHeight);
        // Lengths add up along the group's direction, while across it the largest child decides.
        along += vertical_ ? p.y : p.x;
        across = std::max(across, vertical_ ? p.x : p.y);
    }
    // The empty check matters because size() - 1 is unsigned and would wrap to a huge count.
    if (!children.empty())
        along += spacing * static_cast<float>(children.size() - 1);
    const float padAlong = vertical_ ? padding.top + padding.bottom : padding.left + padding.right;
    const float padAcross = vertical_ ? padding.left + padding.right : padding.top + padding.bottom;
    return vertical_ ? Vector2{across + padAcross, along + padAlong}
                     : Vector2{along + padAlong, across + padAcross};
}

void HorizontalOrVerticalLayoutGroup::Arrange(RectTransform* self,
                                              const std::vector<RectTransform*>& children) {
    if (children.empty())
        return;
    const Rect r = self->lastRect();
    const Vector2 inner{r.width - padding.left - padding.right, r.height - padding.top - padding.bottom};
    const float innerAlong = vertical_ ? inner.y : inner.x;
    const float innerAcross = vertical_ ? inner.x : inner.y;
    const bool controlAlong = vertical_ ? childControlHeight : childControlWidth;
    const bool controlAcross = vertical_ ? childControlWidth : childControlHeight;
    const bool expandAlong = vertical_ ? childForceExpandHeight : childForceExpandWidth;
    const bool expandAcross = vertical_ ? childForceExpandWidth : childForceExpandHeight;
    const Vector2 align = AlignmentFactors();
    const float alignAlong = vertical_ ? align.y : align.x;
    const float alignAcross = vertical_ ? align.x : align.y;

    const size_t n = children.size();
    std::vector<Vector2> sizes(n);
    float total = spacing * static_cast<float>(n - 1);
    for (size_t i = 0; i < n; ++i) {
        sizes[i] = PreferredSizeOf(children[i], childControlWidth, childControlHeight);
        total += vertical_ ? sizes[i].y : sizes[i].x;
    }
    // Force expand shares the free length: controlled children grow into it, the others keep
    // their size and are aligned inside their share.
    const float extra = expandAlong ? std::max(0.f, innerAlong - total) / static_cast<float>(n) : 0.f;
    // With 320 inner length and three children of 80 spaced by 10, total is 260, extra is 20 and
    // used is 320, so the alignment shift below becomes 0. When the children overflow, extra is 0
    // and the shift is negative for centre or end alignment, pushing the first child before the
    // padding.
    const float used = total + extra * static_cast<float>(n);
    float pos = (vertical_ ? padding.top : padding.left) + (innerAlong - used) * alignAlong;
    for (size_t i = 0; i < n; ++i) {
        float along = vertical_ ? sizes[i].y : sizes[i].x;
        float across = vertical_ ? sizes[i].x : sizes[i].y;
        float slot = along + extra;
        if (controlAlong)
            along = slot;
        // A controlled child is stretched across only with force expand; otherwise it keeps its
        // preferred size and is aligned.
        if (controlAcross && expandAcross)
            across = innerAcross;
        // A controlled child fills its slot and gets offset 0; an uncontrolled one of 80 in a slot
        // of 100, centred, moves by 10.
        const float offsetInSlot = (slot - along) * alignAlong;
        const float acrossPos =
            (vertical_ ? padding.left : padding.top) + (innerAcross - across) * alignAcross;
        const Vector2 topLeft =
            vertical_ ? Vector2{acrossPos, pos + offsetInSlot} : Vector2{pos + offsetInSlot, acrossPos};
        const Vector2 size = vertical_ ? Vector2{across, along} : Vector2{along, across};
        Place(children[i], topLeft, size);
        // Advances by the slot, not by the child's length, so the shared extra space stays with
        // its child.
        pos += slot + spacing;
    }
}

}  // namespace engine
