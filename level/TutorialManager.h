#pragma once
// The in-level tutorial as the board sees it: which cells a step lets the player touch, the
// completion of a step by an action, and the wait for the next drop. Until the tutorial steps
// themselves come with level play, no step is ever playing: every cell may be touched.
#include <cstdint>
#include <functional>

#include "engine/Component.h"
#include "engine/Object.h"

class TileSlot;

namespace Ingame {

struct TutorialRow {
    int32_t is_action = 0;  // 1 when the step is completed by an action such as a swap
};

class TutorialManager : public engine::Component {
public:
    static TutorialManager* Instance() { return _instance.Get(); }

    bool isWaitWhileDrop = false;
    TutorialRow currentData;
    bool isPlaying = false;

    bool CheckTouchEnableTile(const TileSlot* cell) const { return !isPlaying || cell != nullptr; }
    void CompleteCurrentTutorial(bool isWaitWhileDrop);
    void DropCompleteAndCheckNextTutorial();
    // Checks and plays the level's tutorial, then calls back (at once when there is none).
    void CheckTutorial(std::function<void()> onEnd);

    void Awake() override { _instance = this; }
    void OnDestroy() override {
        if (_instance.Get() == this)
            _instance.Reset();
    }

private:
    static inline engine::WeakRef<TutorialManager> _instance;
};

}  // namespace Ingame
