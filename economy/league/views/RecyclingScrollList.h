#pragma once
// A vertical list over many items with a fixed set of row objects: the rows stand one pitch apart
// in the content of a scroll view, and as the content scrolls each row is moved to the next index
// in view and told to show it (`onUpdateItem`). Row objects keep their order: the first shows the
// first index in view. Rows past the item count are inactive.
//
//   list->onUpdateItem = [](engine::GameObject& row, int32_t index) { ... };
//   list->SetTotalCount(members.size());
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

class RecyclingScrollList : public engine::Component {
public:
    // The content (anchored at the top, pivot at its top), the visible rectangle and the pitch.
    engine::WeakRef<engine::RectTransform> content;
    engine::WeakRef<engine::RectTransform> viewport;
    float itemPitch = 100;
    // The row objects, children of the content, in their order.
    std::vector<engine::WeakRef<engine::GameObject>> rows;
    std::function<void(engine::GameObject& row, int32_t index)> onUpdateItem;

    void SetTotalCount(int32_t count);
    int32_t totalCount() const { return _totalCount; }
    // Shows every row again from its index (the items changed).
    void Refresh();
    // The index a row object shows, -1 when it is inactive.
    int32_t IndexOf(const engine::GameObject* row) const;
    // How far the content is scrolled down, in layout units (0 at the top).
    float ScrollY();
    void SetScrollY(float y);
    // The largest scroll that still fills the view.
    float MaxScrollY();
    float ViewHeight();
    // The row shows all of its item inside the view, give or take `tolerance` units.
    bool IsRowInView(const engine::GameObject* row, float tolerance);

    void LateUpdate() override;
    // Places the rows for the current scroll now (LateUpdate does it every frame).
    void Layout(bool force = false);

private:
    int32_t _totalCount = 0;
    std::vector<int32_t> _shown;
};
