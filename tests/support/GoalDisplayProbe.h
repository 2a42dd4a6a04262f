#pragma once
// A component that counts the goal display's count-downs, for tests.
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "framework/events/SignalTypes.h"

namespace testsupport {

// Counts the goal display's count-downs per goal code (listen to UPDATE_GOAL_BLOCK_DISPLAY).
class GoalDisplayProbe : public engine::Component {
public:
    std::map<std::string, int> countedDown;
    void OnGoal(const GoalCollectingData& data) { countedDown[data.code] -= data.decreaseCount; }
    int CountedDown(const std::string& goal) const {
        auto it = countedDown.find(goal);
        return it == countedDown.end() ? 0 : it->second;
    }
};

}  // namespace testsupport
