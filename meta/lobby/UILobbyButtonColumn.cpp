#include "meta/lobby/UILobbyButtonColumn.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"

namespace {

constexpr int kMaxColumns = 6;

engine::Rect Union(const engine::Rect& a, const engine::Rect& b) {
    if (a.width <= 0 || a.height <= 0)
        return b;
    if (b.width <= 0 || b.height <= 0)
        return a;
    const float x = std::min(a.x, b.x);
    const float y = std::min(a.y, b.y);
    return {x, y, std::max(a.xMax(), b.xMax()) - x, std::max(a.yMax(), b.yMax()) - y};
}

engine::Rect Offset(const engine::Rect& r, engine::Vector3 by) {
    return {r.x + by.x, r.y + by.y, r.width, r.height};
}

// What an item covers in its own space (unscaled, origin at its pivot): its rectangle and the
// name pill below it. A holder without a size of its own (the party-time gauge's) covers what
// its shown children cover; empty when nothing of it is shown.
engine::Rect Footprint(engine::RectTransform* item) {
    engine::Rect own = item->rect();
    const bool hasSize = own.width > 0 && own.height > 0;
    engine::Rect covered = hasSize ? own : engine::Rect{};
    engine::Transform* parent = item->transform();
    for (int i = 0; i < parent->childCount(); ++i) {
        engine::Transform* t = parent->GetChild(i);
        engine::GameObject* child = t->gameObject();
        if (!child->activeSelf())
            continue;
        if (hasSize && child->name() != "LabelBack")
            continue;
        engine::RectTransform* rt = engine::RectTransform::Get(child);
        if (!rt)
            continue;
        rt->Resolve();
        covered = Union(covered, Offset(rt->rect(), t->localPosition()));
    }
    return covered;
}

// FNV-1a over the bytes of the values that go in.
class Digest {
public:
    template <class T>
    void Add(const T& value) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
        for (size_t i = 0; i < sizeof(T); ++i) _hash = (_hash ^ bytes[i]) * 1099511628211ull;
    }
    uint64_t value() const { return _hash; }

private:
    uint64_t _hash = 14695981039346656037ull;
};

}  // namespace

uint64_t UILobbyButtonColumn::Inputs() {
    Digest digest;
    engine::RectTransform* self = engine::RectTransform::Get(gameObject());
    // The column's height follows the screen (it spans the canvas between the bars).
    digest.Add(engine::Screen::width());
    digest.Add(engine::Screen::height());
    digest.Add(self->sizeDelta());
    // The shown children and what of them is shown: their footprints follow from these.
    engine::Transform* column = transform();
    for (int c = 0; c < column->childCount(); ++c) {
        engine::Transform* t = column->GetChild(c);
        digest.Add(t);
        digest.Add(t->gameObject()->activeSelf());
        if (!t->gameObject()->activeSelf())
            continue;
        for (int g = 0; g < t->childCount(); ++g) digest.Add(t->GetChild(g)->gameObject()->activeSelf());
    }
    // The obstacles where they stand on the screen (the column's own slide moves none of them).
    for (auto& ref : keepClear) {
        engine::RectTransform* rt = ref.Get();
        const bool shown = rt && rt->gameObject()->activeInHierarchy();
        digest.Add(shown);
        if (shown)
            digest.Add(rt->GetScreenRect());
    }
    // The columns beside this one share the smallest scale (they are made together with it).
    if (!_siblingsFound) {
        _siblingsFound = true;
        if (engine::Transform* parent = column->parent())
            for (int c = 0; c < parent->childCount(); ++c)
                if (auto* layout = parent->GetChild(c)->gameObject()->GetComponent<UILobbyButtonColumn>())
                    if (layout != this)
                        _siblings.emplace_back(layout);
    }
    for (auto& ref : _siblings)
        if (UILobbyButtonColumn* other = ref.Get(); other && other->gameObject()->activeInHierarchy())
            digest.Add(other->_preferredScale);
    return digest.value();
}

void UILobbyButtonColumn::LateUpdate() {
    if (!engine::RectTransform::Get(gameObject()))
        return;
    const uint64_t inputs = Inputs();
    if (_laidOut && inputs == _laidOutFor)
        return;
    Arrange();
    // What the layout was made for, with this column's own scale as it came out of it.
    _laidOutFor = Inputs();
    _laidOut = true;
}

std::vector<engine::Vector2> UILobbyButtonColumn::Plan(size_t count, float scale,
                                                       const std::vector<engine::Rect>& obstacles,
                                                       int* columns) {
    std::vector<engine::Vector2> places;
    engine::RectTransform* self = engine::RectTransform::Get(gameObject());
    const engine::Rect area = self->rect();
    const float cellWidth = CellWidth * scale;
    const float cellHeight = CellHeight * scale;
    *columns = 1;
    for (int k = 0; k < kMaxColumns && places.size() < count; ++k) {
        const float x = inward * static_cast<float>(k) * cellWidth;
        float top = area.yMax();
        float bottom = area.yMin();
        // An obstacle in the upper half pushes the column's top down, one in the lower half its
        // bottom up.
        for (const engine::Rect& o : obstacles) {
            if (o.xMax() <= x - cellWidth / 2 || o.x >= x + cellWidth / 2 || o.yMax() <= bottom || o.y >= top)
                continue;
            if (o.center().y >= (top + bottom) / 2)
                top = std::min(top, o.y - ClearGap);
            else
                bottom = std::max(bottom, o.yMax() + ClearGap);
        }
        const size_t left = count - places.size();
        size_t fit = top > bottom ? static_cast<size_t>(std::floor((top - bottom) / cellHeight)) : 0;
        // The last column there may be takes what is left, fitting or not.
        if (k == kMaxColumns - 1)
            fit = std::max<size_t>(fit, left);
        if (fit == 0)
            continue;
        const float share = (top - bottom) / static_cast<float>(fit);
        for (size_t i = 0; i < std::min(fit, left); ++i)
            places.push_back({x, top - (static_cast<float>(i) + 0.5f) * share});
        *columns = k + 1;
    }
    return places;
}

void UILobbyButtonColumn::Arrange() {
    engine::RectTransform* self = engine::RectTransform::Get(gameObject());
    if (!self)
        return;
    self->Resolve();
    std::vector<engine::RectTransform*> items;
    std::vector<engine::Rect> footprints;
    engine::Transform* column = transform();
    for (int c = 0; c < column->childCount(); ++c) {
        engine::Transform* t = column->GetChild(c);
        if (!t->gameObject()->activeSelf())
            continue;
        engine::RectTransform* rt = engine::RectTransform::Get(t->gameObject());
        if (!rt)
            continue;
        const engine::Rect covered = Footprint(rt);
        if (covered.width <= 0 || covered.height <= 0)
            continue;
        items.push_back(rt);
        footprints.push_back(covered);
    }
    // The obstacles in the column's space as it stands at rest.
    std::vector<engine::Rect> obstacles;
    const float slid = self->anchoredPosition().x - restX;
    for (auto& ref : keepClear) {
        engine::RectTransform* rt = ref.Get();
        if (!rt || !rt->gameObject()->activeInHierarchy())
            continue;
        const engine::Rect screen = rt->GetScreenRect();
        const engine::Vector2 a = self->ScreenToLocalPoint({screen.x, screen.y});
        const engine::Vector2 b = self->ScreenToLocalPoint({screen.xMax(), screen.yMax()});
        obstacles.push_back(
            {std::min(a.x, b.x) + slid, std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)});
    }
    // The largest scale that needs the fewest columns; the columns beside this one (the other
    // side of the screen) share the smallest of theirs, so that every button has one size.
    int fewest = kMaxColumns + 1;
    _preferredScale = 1;
    for (float scale = 1.f; scale >= minScale - 0.001f; scale -= 0.1f) {
        int columns = 1;
        Plan(items.size(), scale, obstacles, &columns);
        if (columns < fewest) {
            fewest = columns;
            _preferredScale = scale;
        }
    }
    float shared = _preferredScale;
    if (engine::Transform* parent = column->parent())
        for (int c = 0; c < parent->childCount(); ++c)
            if (auto* other = parent->GetChild(c)->gameObject()->GetComponent<UILobbyButtonColumn>())
                if (other != this && other->gameObject()->activeInHierarchy())
                    shared = std::min(shared, other->_preferredScale);
    int columns = 1;
    const std::vector<engine::Vector2> best = Plan(items.size(), shared, obstacles, &columns);
    _columns = columns;
    _scale = shared;
    const float bestScale = shared;
    for (size_t i = 0; i < items.size() && i < best.size(); ++i) {
        engine::RectTransform* rt = items[i];
        const engine::Vector2 centre = footprints[i].center();
        rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt->transform()->set_localScale({bestScale, bestScale, 1});
        rt->set_anchoredPosition({best[i].x - centre.x * bestScale, best[i].y - centre.y * bestScale});
    }
}
