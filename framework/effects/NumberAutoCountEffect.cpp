/*
 * Counts a text from one number to another through a tween that writes each value on the way. The
 * text is the tween's target, which is how a later Play or Skip finds the running count and kills
 * it.
 */
#include "framework/effects/NumberAutoCountEffect.h"

#include <string>

#include "engine/render/Tweens.h"

void NumberAutoCountEffect::Play(int32_t startNum, int32_t endValue, float durationSec,
                                 std::function<void()> OnComplete) {
    // Copied before the text is checked, so Skip can call it even without a text; the tween's
    // lambda later takes the argument itself.
    AllComplete = OnComplete;
    engine::Text* text = targetText.Get();
    if (!text)
        return;
    engine::Tweens::KillByTarget(text, false);
    current_ = startNum;
    Write(startNum);
    engine::Tween count = engine::Tweens::To([this] { return static_cast<int>(current_); },
                                             [this](int v) {
                                                 current_ = v;
                                                 Write(v);
                                             },
                                             static_cast<int>(endValue), durationSec);
    count.SetTarget(text);
    count.OnComplete([this, endValue, done = std::move(OnComplete)] {
        Write(endValue);
        if (done)
            done();
    });
}

void NumberAutoCountEffect::Skip() {
    if (engine::Text* text = targetText.Get())
        engine::Tweens::KillByTarget(text, false);
    // This is the public field, which Play does not set from its own argument.
    Write(endNum);
    if (AllComplete)
        AllComplete();
}

void NumberAutoCountEffect::Write(int32_t value) {
    if (engine::Text* text = targetText.Get())
        text->set_text(std::to_string(value));
}
