#pragma once
// The auto-test panel of the auto-test lobby: the tester sets the first and last level of a run,
// how many times the range is played, the game speed and the first run's seed (0: none), and
// starts it. The settings live in the cross-scene level store, so that they stay as set between
// runs. A text that is not a whole number in the setting's range is refused and the field shows
// the setting again.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}
class NumberField;
class AutoTestRun;

class AutoTestPanel : public engine::Component {
public:
    static AutoTestPanel* Build(engine::GameObject& parent);

    void Start() override;

    // Each stores its text as the setting when it is a whole number in range; false otherwise.
    bool OnInputStartLevel(const std::string& text);
    bool OnInputEndLevel(const std::string& text);
    bool OnInputRepeatCount(const std::string& text);
    bool OnInputTimeScale(const std::string& text);
    bool OnInputSeed(const std::string& text);
    // Sets the game speed and begins the run of the settings (null when the range is refused);
    // the run fetches its first level and starts it once the record has come.
    AutoTestRun* StartAutoPlay();

    engine::WeakRef<NumberField> txtStartLevel, txtEndLevel, txtRepeatCount, inputTimeScale, inputSeed;

private:
    void ShowSettings();
};
