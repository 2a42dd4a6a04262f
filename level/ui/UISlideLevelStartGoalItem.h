#pragma once
// A goal row that only shows: the i-th goal's icon (at the sprite's own size) and its count.
// Templates may embed it; `SetData` fills as many slots as it has, first goals first.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class GoalTable;
namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

class UISlideLevelStartGoalItem : public engine::Component {
public:
    std::vector<engine::WeakRef<engine::Image>> IconGoalList;
    std::vector<engine::WeakRef<engine::Text>> txtGoalAmouts;

    // A row of `slots` goals centred in `parent`.
    static UISlideLevelStartGoalItem* Create(engine::GameObject& parent, int slots);

    void SetData(const GoalTable& collectedGoals);
};
