/*
 * Logs the animation's end before calling the handler, which stays set for later ends.
 */
#include "framework/ui/AnimationEventCallback.h"

#include "framework/services/SharedLog.h"

void AnimationEventCallback::OnAnimationFinished() {
    VexaFramework::SharedLog::Info("Animation finished");
    if (onAnimationFinished)
        onAnimationFinished();
}
