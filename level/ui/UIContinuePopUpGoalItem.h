#pragma once
// The goal row of a continue offer: the i-th goal's icon and either its "done" or its "not yet"
// mark. `Show` hides every "done" mark; `SetData` fills as many slots as it has, first goals first.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class GoalTable;
namespace engine {
class GameObject;
class Image;
}  // namespace engine

class UIContinuePopUpGoalItem : public engine::Component {
public:
    std::vector<engine::WeakRef<engine::Image>> IconGoalList;
    std::vector<engine::WeakRef<engine::Image>> IconClearList;
    std::vector<engine::WeakRef<engine::Image>> IconUnClearList;

    // A row of `slots` goals centred in `parent`.
    static UIContinuePopUpGoalItem* Create(engine::GameObject& parent, int slots);

    void Show();
    void SetData(const GoalTable& collectedGoals);
};
