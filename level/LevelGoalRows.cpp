/*
 * Builds one hidden layout for each possible number of goals up front, then switches between them,
 * so showing goals creates no new objects. Build adds the layouts in order of size, which lets
 * LayoutIndex turn a goal count straight into a vector index. Show keeps that index in `_shown`,
 * and ShownRows reads the row texts back through it. The scene objects are held by weak references
 * and tested before use, while the texts are kept here.
 */
#include "level/LevelGoalRows.h"

#include <algorithm>

#include "board/GoalTable.h"
#include "engine/Text.h"
#include "framework/PopupLayout.h"

namespace {
constexpr float RowWidth = 150;
}  // namespace

// The smaller count less one: among 4 layouts, 2 goals give index 1 and 6 goals give index 3.
int32_t LevelGoalRows::LayoutIndex(size_t goalCount, size_t layoutCount) {
    if (goalCount == 0 || layoutCount == 0)
        return -1;
    return static_cast<int32_t>(std::min(goalCount, layoutCount)) - 1;
}

LevelGoalRows LevelGoalRows::Build(engine::GameObject& parent, size_t layoutCount, engine::Vector2 center) {
    using namespace VexaFramework::Popup;
    LevelGoalRows rows;
    for (size_t n = 1; n <= layoutCount; ++n) {
        engine::Image* layoutImage = BuildImage(parent, "GoalLayout" + std::to_string(n), "", center,
                                                {RowWidth * n, 170}, {0, 0, 0, 0});
        layoutImage->raycastTarget = false;
        engine::GameObject* layoutObject = layoutImage->gameObject();
        Layout layout{engine::WeakRef<engine::GameObject>(layoutObject), {}};
        for (size_t i = 0; i < n; ++i) {
            // Centres the icons on the layout: n = 2 puts them at -75 and 75, n = 3 at -150, 0 and
            // 150.
            const float x = (static_cast<float>(i) - static_cast<float>(n - 1) / 2) * RowWidth;
            engine::Image* icon = BuildImage(*layoutObject, "Goal" + std::to_string(i), "", {x, 20},
                                             {110, 110}, engine::Color::white());
            icon->raycastTarget = false;
            engine::Text* count = BuildText(*layoutObject, "Count" + std::to_string(i), "", {x, -60},
                                            {140, 50}, 38, {0.20f, 0.16f, 0.14f, 1});
            layout.rows.push_back({engine::WeakRef<engine::GameObject>(icon->gameObject()),
                                   engine::WeakRef<engine::Text>(count),
                                   {}});
        }
        layoutObject->SetActive(false);
        rows._layouts.push_back(std::move(layout));
    }
    return rows;
}

void LevelGoalRows::Show(const GoalTable& goals) {
    Show(std::vector<std::pair<std::string, int32_t>>(goals.begin(), goals.end()));
}

void LevelGoalRows::Show(const std::vector<std::pair<std::string, int32_t>>& goals) {
    for (Layout& layout : _layouts)
        if (engine::GameObject* object = layout.object.Get())
            object->SetActive(false);
    // Stored before the early return, so that an empty goal list also clears what ShownRows
    // reports.
    _shown = LayoutIndex(goals.size(), _layouts.size());
    if (_shown < 0)
        return;
    Layout& layout = _layouts[static_cast<size_t>(_shown)];
    // The loop runs over the rows, not the goals: the chosen layout has at most as many rows as
    // there are goals, so `goals[i]` stays in range.
    for (size_t i = 0; i < layout.rows.size(); ++i) {
        Row& row = layout.rows[i];
        const auto& [code, remaining] = goals[i];
        row.text = code + ":" + (remaining > 0 ? std::to_string(remaining) : std::string("done"));
        if (engine::GameObject* icon = row.object.Get())
            if (auto* image = icon->GetComponent<engine::Image>())
                image->sprite = code;
        if (engine::Text* count = row.count.Get())
            count->set_text(remaining > 0 ? std::to_string(remaining) : std::string("\xE2\x9C\x93"));
    }
    if (engine::GameObject* object = layout.object.Get())
        object->SetActive(true);
}

std::vector<std::string> LevelGoalRows::ShownRows() const {
    std::vector<std::string> shown;
    if (_shown >= 0)
        for (const Row& row : _layouts[static_cast<size_t>(_shown)].rows) shown.push_back(row.text);
    return shown;
}
