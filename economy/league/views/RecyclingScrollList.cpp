/*
 * Shows a long list through a few row objects. Layout turns the scroll offset into a first index,
 * gives row i the index first + i and notes it in _shown, so that while scrolling a row is filled
 * again only when its index changes. SetTotalCount and Refresh force the filling, since the items
 * behind unchanged indexes may differ. _shown runs parallel to rows, and IndexOf and IsRowInView
 * answer from it, so they reflect the last layout.
 */
#include "economy/league/views/RecyclingScrollList.h"

#include <algorithm>
#include <cmath>

void RecyclingScrollList::SetTotalCount(int32_t count) {
    _totalCount = std::max(count, 0);
    if (engine::RectTransform* c = content.Get())
        c->set_sizeDelta({c->sizeDelta().x, itemPitch * static_cast<float>(_totalCount)});
    Layout(true);
}

void RecyclingScrollList::Refresh() {
    Layout(true);
}

int32_t RecyclingScrollList::IndexOf(const engine::GameObject* row) const {
    for (size_t i = 0; i < rows.size() && i < _shown.size(); ++i)
        if (rows[i].Get() == row)
            return _shown[i];
    return -1;
}

float RecyclingScrollList::ScrollY() {
    engine::RectTransform* c = content.Get();
    return c ? c->anchoredPosition().y : 0.f;
}

void RecyclingScrollList::SetScrollY(float y) {
    if (engine::RectTransform* c = content.Get())
        c->set_anchoredPosition({c->anchoredPosition().x, y});
    Layout();
}

float RecyclingScrollList::ViewHeight() {
    engine::RectTransform* v = viewport.Get();
    return v ? v->sizeDelta().y : 0.f;
}

float RecyclingScrollList::MaxScrollY() {
    // Ten items at pitch 100 in a view 400 high give 600; a list shorter than its view gives 0.
    return std::max(0.f, itemPitch * static_cast<float>(_totalCount) - ViewHeight());
}

bool RecyclingScrollList::IsRowInView(const engine::GameObject* row, float tolerance) {
    const int32_t index = IndexOf(row);
    if (index < 0)
        return false;
    // Distances down from the view's top edge.
    const float top = itemPitch * static_cast<float>(index) - ScrollY();
    const float bottom = top + itemPitch;
    return top >= -tolerance && bottom <= ViewHeight() + tolerance;
}

void RecyclingScrollList::LateUpdate() {
    Layout();
}

void RecyclingScrollList::Layout(bool force) {
    // New entries start at -2, which matches no index, so a row with an item is filled at its
    // first layout even without force.
    _shown.resize(rows.size(), -2);
    // At pitch 100 a scroll of 250 gives first = 2, so row 0 shows item 2. Pulling the content
    // past the top makes the floor negative, which is held at 0.
    const int32_t first =
        itemPitch > 0 ? std::max(0, static_cast<int32_t>(std::floor(ScrollY() / itemPitch))) : 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        engine::GameObject* row = rows[i].Get();
        if (!row)
            continue;
        const int32_t index = first + static_cast<int32_t>(i);
        if (index >= _totalCount) {
            if (row->activeSelf())
                row->SetActive(false);
            _shown[i] = -1;
            continue;
        }
        if (!row->activeSelf())
            row->SetActive(true);
        // The half pitch aims at the middle of the slot: index 2 at pitch 100 spans 200 to 300
        // down and gets y = -250.
        if (engine::RectTransform* rt = engine::RectTransform::Get(row))
            rt->set_anchoredPosition({0, -itemPitch * (static_cast<float>(index) + 0.5f)});
        if (force || _shown[i] != index) {
            // Stored before the callback, so IndexOf already gives the new index inside
            // onUpdateItem.
            _shown[i] = index;
            if (onUpdateItem)
                onUpdateItem(*row, index);
        }
    }
}
