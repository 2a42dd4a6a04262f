#pragma once
// One goal row of the level's popups (the start slide and the failure popups): an icon per goal,
// its count, and a tick that replaces the count once the goal is reached. A popup holds one row
// laid out per number of goals and shows the one for its level (`LayoutIndex`): none for a level
// without goals, the largest for more goals than it has layouts, which then shows the first goals.
//
//   UIGoalItem* row = UIGoalItem::Create(*parent, 3);   // a row laid out for three goals
//   row->LevelStart();                                  // the level's goals, in their order
//   row->UpdateDisplay();                               // the counts left now
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class GoalTable;
namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

class UIGoalItem : public engine::Component {
public:
    static constexpr float SLOT_WIDTH = 170;
    static constexpr float ICON_SIZE = 110;

    // Index i of the three lists belongs to the i-th goal; a tick may be missing.
    std::vector<engine::WeakRef<engine::Image>> blockIcons;
    std::vector<engine::WeakRef<engine::Image>> successCheckIcon;
    std::vector<engine::WeakRef<engine::Text>> txtGoalAmouts;

    // The layout to show for `goalCount` goals among `layoutCount` layouts (entry n-1 is laid out
    // for n goals): -1 when there is no goal or no layout, the last one for too many goals.
    static int LayoutIndex(std::size_t goalCount, std::size_t layoutCount);

    // A row of `slots` goals (icon, count, tick) centred in `parent`.
    static UIGoalItem* Create(engine::GameObject& parent, int slots);

    // The goals of the level in play (collectGoals of the in-level state), in order.
    void LevelStart();
    void LevelStart(const GoalTable& goals);
    // Every recorded goal shows its current count; a goal at 0 or less shows its tick instead.
    void UpdateDisplay();
    void UpdateDisplay(const GoalTable& goals);
    void LevelFinish() {}

    // The goals this row shows, in order (the first ones when the row has fewer slots).
    const std::vector<std::string>& ShownCodes() const { return _codes; }

private:
    std::vector<std::string> _codes;
    std::unordered_map<std::string, engine::WeakRef<engine::Image>> _dicGoalSuccessIcon;
    std::unordered_map<std::string, engine::WeakRef<engine::Text>> _dicGoalAmoundText;
};
