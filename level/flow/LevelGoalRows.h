#pragma once
// The goal rows of the restart and continue popups: one `UIGoalItem` laid out for each number of
// goals, all hidden but the one for the level's goals (none for a level without goals, the
// largest, with the first goals, for more goals than layouts).
//
//   LevelGoalRows rows = LevelGoalRows::Build(*panel, 4, {0, -40});
//   rows.Show(storage->collectGoals);
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class GoalTable;
class UIGoalItem;

class LevelGoalRows {
public:
    // Makes `layoutCount` layouts under `parent`, all hidden, centred on `center`.
    static LevelGoalRows Build(engine::GameObject& parent, size_t layoutCount, engine::Vector2 center);

    // Hides every layout, then shows the one for the goals' count with its counts and ticks.
    void Show(const GoalTable& goals);
    // The layout shown now, -1 for none.
    int32_t ShownLayout() const { return _shown; }
    // The goal codes the shown layout holds.
    std::vector<std::string> ShownCodes() const;

private:
    std::vector<engine::WeakRef<UIGoalItem>> _layouts;
    int32_t _shown = -1;
};
