/*
 * Creates one goal row for each possible goal count, then switches between them by hiding and
 * showing the holder above each row. The rows live in the scene under the given parent, so only
 * weak references are kept and each use tests whether the row still exists.
 */
#include "level/flow/LevelGoalRows.h"

#include "board/content/GoalTable.h"
#include "engine/ui/RectTransform.h"
#include "level/ui/UIGoalItem.h"

LevelGoalRows LevelGoalRows::Build(engine::GameObject& parent, size_t layoutCount, engine::Vector2 center) {
    LevelGoalRows rows;
    // The layout for n goals sits at index n - 1 and is n slots wide, so four layouts serve one to
    // four goals.
    for (size_t n = 1; n <= layoutCount; ++n) {
        engine::GameObject* holder = engine::GameObject::Create("GoalLayout" + std::to_string(n), &parent);
        engine::RectTransform* rect = engine::RectTransform::Ensure(holder);
        rect->set_sizeDelta({UIGoalItem::SLOT_WIDTH * static_cast<float>(n), 170});
        rect->set_anchoredPosition(center);
        rows._layouts.emplace_back(UIGoalItem::Create(*holder, static_cast<int>(n)));
        holder->SetActive(false);
    }
    return rows;
}

void LevelGoalRows::Show(const GoalTable& goals) {
    for (const auto& layout : _layouts)
        if (UIGoalItem* row = layout.Get())
            row->transform()->parent()->gameObject()->SetActive(false);
    _shown = UIGoalItem::LayoutIndex(goals.size(), _layouts.size());
    // A negative index means there is no row to show, and all of them stay hidden.
    if (_shown < 0)
        return;
    UIGoalItem* row = _layouts[static_cast<size_t>(_shown)].Get();
    if (!row)
        return;
    row->transform()->parent()->gameObject()->SetActive(true);
    row->LevelStart(goals);
    row->UpdateDisplay(goals);
}

std::vector<std::string> LevelGoalRows::ShownCodes() const {
    if (_shown < 0)
        return {};
    const UIGoalItem* row = _layouts[static_cast<size_t>(_shown)].Get();
    return row ? row->ShownCodes() : std::vector<std::string>{};
}
