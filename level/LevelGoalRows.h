#pragma once
// The goal-row layouts of the in-level popups: layout n-1 shows n goals (icon and the count still
// to collect, a tick at 0). A level with no goals shows no layout; one with more goals than
// layouts shows the largest layout with its first goals, so that no count indexes outside the
// layouts.
//
//   LevelGoalRows rows = LevelGoalRows::Build(*panel, 4, {0, -40});
//   rows.Show(storage->collectGoals);
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"

class GoalTable;
namespace engine {
class Text;
}

class LevelGoalRows {
public:
    // The layout that shows `goalCount` goals among `layoutCount`: -1 for none.
    static int32_t LayoutIndex(size_t goalCount, size_t layoutCount);

    // Makes `layoutCount` layouts under `parent`, all hidden, centred on `center`.
    static LevelGoalRows Build(engine::GameObject& parent, size_t layoutCount, engine::Vector2 center);

    // Hides every layout, then shows the one for the goals' count with the first goals.
    void Show(const std::vector<std::pair<std::string, int32_t>>& goals);
    void Show(const GoalTable& goals);
    // The layout shown now, -1 for none.
    int32_t ShownLayout() const { return _shown; }
    // The goals the shown layout holds, as "code:count" (a tick shows "code:done").
    std::vector<std::string> ShownRows() const;

private:
    struct Row {
        engine::WeakRef<engine::GameObject> object;
        engine::WeakRef<engine::Text> count;
        std::string text;
    };
    struct Layout {
        engine::WeakRef<engine::GameObject> object;
        std::vector<Row> rows;
    };
    std::vector<Layout> _layouts;
    int32_t _shown = -1;
};
