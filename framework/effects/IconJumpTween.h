#pragma once
// A chain of jumps through listed destinations (the piggy bank's jewel, the coin icons of the
// level-success popup). The four lists are parallel: entry i of each belongs to jump i.
#include <deque>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

struct IconJumpTweenData {
    engine::WeakRef<engine::GameObject> destTransform;
    float delay = 0;
    float jumpPower = 0;
    float duration = 0;
};

class IconJumpTween : public engine::Component {
public:
    using Callback = std::function<void(IconJumpTween*)>;

    // Queues one jump per destination behind any still queued and plays them one after another;
    // stepCallback runs after each jump, completeCallback after the last (at once with none).
    void Do(Callback stepCallback, Callback completeCallback);

    std::vector<engine::WeakRef<engine::GameObject>> DestTransforms;
    std::vector<float> Delays;
    std::vector<float> jumpPowers;
    std::vector<float> Durations;
    Callback OnStepCallBack;
    Callback OnCompleteCallBack;
    std::deque<IconJumpTweenData> queue;

private:
    void NextStep();
};
