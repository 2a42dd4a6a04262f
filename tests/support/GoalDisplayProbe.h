#pragma once
// A component that counts the goal display's count-downs, for tests.
#include <map>
#include <string>

#include "board/turn/LogicDispatcher.h"
#include "engine/core/Component.h"
#include "framework/events/Signal.h"

namespace testsupport {

// Counts the goal display's count-downs per goal code: Listen() once the board scene is built
// hears its UPDATE_GOAL_BLOCK_DISPLAY.
class GoalDisplayProbe : public engine::Component {
public:
    std::map<std::string, int> countedDown;
    void Listen() {
        if (BoardSignals* signals = LogicDispatcher::Signals())
            heard = signals->UPDATE_GOAL_BLOCK_DISPLAY.Connect(
                this, [this](const GoalCollectingData& d) { OnGoal(d); });
    }
    void OnGoal(const GoalCollectingData& data) { countedDown[data.code] -= data.decreaseCount; }
    int CountedDown(const std::string& goal) const {
        auto it = countedDown.find(goal);
        return it == countedDown.end() ? 0 : it->second;
    }

private:
    VexaFramework::Connection heard;
};

}  // namespace testsupport
