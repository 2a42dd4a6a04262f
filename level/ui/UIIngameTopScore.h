#pragma once
// The score of the top bar: the total score with grouped digits and a bar whose end is 1.2 times
// the level's third star points.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Disposable.h"
#include "engine/core/Object.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

class UIIngameTopScore : public engine::Component {
public:
    engine::WeakRef<engine::Slider> scoreSlider;
    engine::WeakRef<engine::Text> txtScore;
    int32_t _score1 = 0, _score2 = 0, _score3 = 0;
    int32_t _currentScore = 0;

    void LevelStart();
    void UpdateDisplay(int32_t score);

private:
    engine::Disposable _subscription;
};
