/*
 * Keeps two flags for the board: completing a step ends play at once, while the wait flag lasts
 * until a drop settles with no step playing.
 */
#include "level/TutorialManager.h"

namespace Ingame {

void TutorialManager::CompleteCurrentTutorial(bool wait) {
    isWaitWhileDrop = wait;
    isPlaying = false;
}

void TutorialManager::DropCompleteAndCheckNextTutorial() {
    if (isPlaying)
        return;
    isWaitWhileDrop = false;
}

void TutorialManager::CheckTutorial(std::function<void()> onEnd) {
    if (onEnd)
        onEnd();
}

}  // namespace Ingame
