#pragma once
// Counts a number text from one value to another over a time (the top bar's counters, the
// coins of the level-success popup). One count runs per text: a new Play or a Skip ends the
// running one without its completion.
#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "framework/util/PartRef.h"

class NumberAutoCountEffect : public engine::Component {
public:
    // Counts `targetText` from startNum to endNum (plain decimal digits) with the tweens' default
    // ease, then calls OnComplete.
    void Play(int32_t startNum, int32_t endNum, float durationSec, std::function<void()> OnComplete);
    // Ends the running count at once: shows the field `endNum` and calls the last Play's
    // completion.
    void Skip();

    VexaFramework::PartRef<engine::Text> targetText;
    int32_t endNum = 0;
    std::function<void()> AllComplete;

private:
    void Write(int32_t value);
    int32_t current_ = 0;
};
