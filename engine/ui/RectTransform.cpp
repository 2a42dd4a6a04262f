/*
 * Computes an element's rectangle from its parent's rectangle, its anchors, pivot and size delta,
 * and writes the resulting position to the Transform. Resolve works from the top of the hierarchy
 * down, letting a parent's layout group place the element before ResolveFrom does the arithmetic.
 * A position can come from anchored_ or from code moving the Transform directly; anchoredSet_,
 * written_ and lastWritten_ decide which one wins. Most setters therefore take over a pending
 * Transform move, change their field and resolve again, while Place only records values for the
 * next resolve.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

namespace {
Vector2 Mul(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}

// A nested canvas yields null, so its rectangle is resolved from its parent like that of an
// ordinary element.
Canvas* RootCanvasOn(const GameObject* go) {
    for (auto& c : go->components())
        if (c->uiRole() == UIRole::Canvas && !c->destroyed() && c->enabled())
            return static_cast<Canvas*>(c.get())->isRootCanvas() ? static_cast<Canvas*>(c.get()) : nullptr;
    return nullptr;
}
}  // namespace

// Found by role: the UI asks this of every element several times a frame.
RectTransform* RectTransform::Get(const GameObject* go) {
    if (!go)
        return nullptr;
    for (auto& c : go->components())
        if (c->uiRole() == UIRole::RectTransform && !c->destroyed())
            return static_cast<RectTransform*>(c.get());
    return nullptr;
}

RectTransform* RectTransform::Ensure(GameObject* go) {
    if (!go)
        return nullptr;
    if (auto* rt = Get(go))
        return rt;
    return go->AddComponent<RectTransform>();
}

RectTransform* RectTransform::parentRectTransform() {
    Transform* p = transform() ? transform()->parent() : nullptr;
    if (!p)
        return nullptr;
    if (auto* rt = Get(p->gameObject()))
        return rt;
    // A plain object inside a canvas still takes part in the layout, as an element of its own.
    if (p->gameObject()->GetComponentInParent<Canvas>())
        return Ensure(p->gameObject());
    return nullptr;
}

void RectTransform::Resolve() {
    if (!gameObject())
        return;
    if (Canvas* root = RootCanvasOn(gameObject())) {
        root->ResolveRoot();
        return;
    }
    Rect parentRect{};
    if (RectTransform* p = parentRectTransform()) {
        // The order matters: the parent needs its rectangle before its group can lay out, and the
        // group may rewrite this element's anchors and size as well as the parent's own rectangle.
        // Only then is rect_ copied.
        p->Resolve();
        if (LayoutGroup* group = LayoutGroup::ActiveOn(p->gameObject()))
            group->ApplyLayout();
        parentRect = p->rect_;
    }
    ResolveFrom(parentRect);
    // A group sized by its content must have laid it out to know its own size.
    if (LayoutGroup* own = LayoutGroup::ActiveOn(gameObject());
        own && (own->resizeToContentWidth || own->resizeToContentHeight))
        own->ApplyLayout();
}

void RectTransform::ResolveFrom(const Rect& parent) {
    Transform* t = transform();
    if (!t)
        return;
    const Vector2 pmin{parent.x, parent.y}, psize{parent.width, parent.height};
    // Parent rectangles are relative to the parent's pivot, as local positions are. For a parent
    // at x -100 with width 200, an anchor of 0.5 falls at 0. The reference point lies between the
    // two anchors in proportion to the pivot.
    const Vector2 amin = pmin + Mul(psize, anchorMin_);
    const Vector2 amax = pmin + Mul(psize, anchorMax_);
    const Vector2 ref = amin + Mul(amax - amin, pivot_);
    const Vector3 local = t->localPosition();
    // An explicitly set anchored position wins. Otherwise a local position differing from the last
    // one written means outside code moved the Transform, and the anchored position is derived
    // back from it.
    if (!anchoredSet_) {
        if (written_) {
            if (local.x != lastWritten_.x || local.y != lastWritten_.y)
                anchored_ = Vector2{local.x, local.y} - ref;
        } else if (local.x != 0 || local.y != 0) {
            // Placed before it had a rectangle: keep it where it is.
            anchored_ = Vector2{local.x, local.y} - ref;
        }
    }
    // Anchors 0 to 1 in a parent 200 wide with a size delta of -20 give width 180; with pivot 0.5
    // the rectangle starts at x -90.
    const Vector2 size = amax - amin + sizeDelta_;
    rect_ = {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
    const Vector3 next{ref.x + anchored_.x, ref.y + anchored_.y, local.z};
    t->set_localPosition(next);
    // Remembered so that the next resolve can tell an outside move from this write.
    lastWritten_ = next;
    written_ = true;
    anchoredSet_ = false;
}

void RectTransform::ResolveAsRootCanvas(Vector2 canvasSize, Vector2 screen, float scale) {
    Transform* t = transform();
    anchorMin_ = anchorMax_ = Vector2{};
    pivot_ = {0.5f, 0.5f};
    sizeDelta_ = canvasSize;
    anchored_ = {};
    rect_ = {-canvasSize.x * 0.5f, -canvasSize.y * 0.5f, canvasSize.x, canvasSize.y};
    // The centred pivot goes to the middle of the screen and the scale turns canvas units into
    // pixels, so world coordinates below the root are screen pixels.
    t->set_position({screen.x * 0.5f, screen.y * 0.5f, t->position().z});
    t->set_localScale({scale, scale, 1});
    lastWritten_ = t->localPosition();
    written_ = true;
    anchoredSet_ = false;
}

void RectTransform::Place(Vector2 topLeft, Vector2 size) {
    anchorMin_ = anchorMax_ = {0, 1};
    sizeDelta_ = size;
    // topLeft.y grows downwards while anchored y grows upwards, hence the minus. Top left (10, 20)
    // with size (100, 40) and a centred pivot gives (60, -40).
    anchored_ = {topLeft.x + pivot_.x * size.x, -(topLeft.y + (1 - pivot_.y) * size.y)};
    anchoredSet_ = true;
}

Vector2 RectTransform::anchoredPosition() {
    Transform* t = transform();
    // Resolves only when the Transform was moved or never written; otherwise anchored_ is already
    // current.
    if (t && !anchoredSet_ &&
        (!written_ || t->localPosition().x != lastWritten_.x || t->localPosition().y != lastWritten_.y))
        Resolve();
    return anchored_;
}

void RectTransform::set_anchorMin(Vector2 v) {
    anchoredPosition();  // take over a pending move of the Transform first
    anchorMin_ = v;
    Resolve();
}
void RectTransform::set_anchorMax(Vector2 v) {
    anchoredPosition();
    anchorMax_ = v;
    Resolve();
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    anchoredPosition();
    anchorMin_ = min;
    anchorMax_ = max;
    Resolve();
}
void RectTransform::set_pivot(Vector2 v) {
    anchoredPosition();
    pivot_ = v;
    Resolve();
}
void RectTransform::set_sizeDelta(Vector2 v) {
    anchoredPosition();
    sizeDelta_ = v;
    Resolve();
}
void RectTransform::set_anchoredPosition(Vector2 v) {
    anchored_ = v;
    anchoredSet_ = true;
    Resolve();
}

Vector2 RectTransform::offsetMin() {
    // The anchor span cancels out here, leaving the distance from the lower-left anchor to the
    // rectangle's lower-left corner.
    return anchoredPosition() - Mul(sizeDelta_, pivot_);
}
Vector2 RectTransform::offsetMax() {
    return anchoredPosition() + Mul(sizeDelta_, Vector2{1, 1} - pivot_);
}

void RectTransform::set_offsetMin(Vector2 v) {
    // Moves one corner and keeps the opposite one. With pivot 0.5, size delta 100 and anchored 0,
    // changing offsetMin from -50 to -30 gives size delta 80 and anchored 10, so offsetMax stays
    // 50.
    Vector2 offset = v - offsetMin();
    sizeDelta_ -= offset;
    anchored_ += Mul(offset, Vector2{1, 1} - pivot_);
    anchoredSet_ = true;
    Resolve();
}
void RectTransform::set_offsetMax(Vector2 v) {
    Vector2 offset = v - offsetMax();
    sizeDelta_ += offset;
    anchored_ += Mul(offset, pivot_);
    anchoredSet_ = true;
    Resolve();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Rect parent{};
    if (RectTransform* p = parentRectTransform())
        parent = p->rect();
    anchoredPosition();
    // The anchors already contribute their share of the parent: for 150 wide in a parent of 200
    // with anchors 0 to 1, the size delta is -50. Without a parent it equals the size.
    if (axis == Axis::Horizontal)
        sizeDelta_.x = size - parent.width * (anchorMax_.x - anchorMin_.x);
    else
        sizeDelta_.y = size - parent.height * (anchorMax_.y - anchorMin_.y);
    Resolve();
}

Rect RectTransform::rect() {
    // Each call walks up through the parents and may run their layouts.
    Resolve();
    return rect_;
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) {
    Resolve();
    const Transform* t = transform();
    const Rect r = rect_;
    // Corners go lower left, upper left, upper right, lower right; TransformPoint applies rotation
    // and scale.
    corners[0] = t->TransformPoint({r.xMin(), r.yMin(), 0});
    corners[1] = t->TransformPoint({r.xMin(), r.yMax(), 0});
    corners[2] = t->TransformPoint({r.xMax(), r.yMax(), 0});
    corners[3] = t->TransformPoint({r.xMax(), r.yMin(), 0});
}

namespace {
Rect Bounds(const Vector3 c[4]) {
    // Starts from the first corner and grows, so a rotated element gets its enclosing upright box.
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x);
        x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y);
        y1 = std::max(y1, c[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

Rect RectTransform::GetScreenRect() {
    Vector3 c[4];
    GetWorldCorners(c);
    return Bounds(c);
}

Rect RectTransform::GetCanvasRect() {
    Vector3 c[4];
    GetWorldCorners(c);
    Canvas* canvas = gameObject()->GetComponentInParent<Canvas>();
    Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
    if (!root)
        return Bounds(c);
    auto* rootRt = Ensure(root->gameObject());
    rootRt->Resolve();
    const Transform& rt = root->gameObject()->transform();
    const Vector2 half{rootRt->rect_.width * 0.5f, rootRt->rect_.height * 0.5f};
    // The root's origin is its centre; adding half its size moves the origin to the lower-left
    // corner, so in an 800 wide canvas x -400 becomes 0.
    for (auto& p : c) p = rt.InverseTransformPoint(p) + Vector3(half);
    return Bounds(c);
}

bool RectTransform::ContainsScreenPoint(Vector2 p) {
    Resolve();
    // Testing in local space makes the hit follow the rotated rectangle itself, not its larger
    // screen box.
    return rect_.Contains(ScreenToLocalPoint(p));
}

Vector2 RectTransform::ScreenToLocalPoint(Vector2 p) {
    Resolve();
    Vector3 local = transform()->InverseTransformPoint({p.x, p.y, 0});
    return {local.x, local.y};
}

}  // namespace engine
