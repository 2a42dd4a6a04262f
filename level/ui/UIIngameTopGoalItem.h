#pragma once
// One goal of the in-level goal display: the goal's icon, the count still to collect and the done
// mark that replaces the count when the goal is reached. The display's `goalICons` maps every goal
// code of the level to its icon (filled at level start); goal pieces fly to the board point under
// the icon.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class FX_GoalCollect;

class UIIngameTopGoalItem : public engine::Component {
public:
    std::string code;
    int32_t count = 0;
    engine::WeakRef<engine::Image> icon;
    engine::WeakRef<FX_GoalCollect> collectEffect;  // the pulse on the icon
    engine::WeakRef<engine::Text> txtCount;
    engine::WeakRef<engine::GameObject> doneMark;

    void SetGoal(const std::string& goalCode, int32_t remaining);
    // Adds `delta` to the shown count and plays the collect pulse; the first time it reaches 0
    // or less the done mark shows, the number hides and the goal-complete sound plays (later
    // arrivals only pulse).
    void AddCount(int32_t delta);
    bool IsDone() const { return count <= 0; }

private:
    void Refresh();
};
