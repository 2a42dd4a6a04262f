/*
 * Logs that an animation finished, then calls onAnimationFinished if one is set.
 */
#include "framework/AnimationEventCallback.h"

#include "framework/SharedLog.h"

void AnimationEventCallback::OnAnimationFinished() {
    VexaFramework::SharedLog::Info("Animation finished");
    if (onAnimationFinished)
        onAnimationFinished();
}
