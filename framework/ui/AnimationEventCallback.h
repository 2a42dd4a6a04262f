#pragma once
// Relays the end of an object's animation to whoever waits for it (the loading blocker's
// level-enter animation): the animation's end calls OnAnimationFinished.
#include <functional>

#include "engine/core/Component.h"

class AnimationEventCallback : public engine::Component {
public:
    // Logs "Animation finished" and calls onAnimationFinished when set.
    void OnAnimationFinished();

    std::function<void()> onAnimationFinished;
};
