#pragma once
// Slides its object from one object to another, frame by frame: each frame the object is placed
// on the straight line between the two ends (both read anew, so moving ends are followed) at the
// current progress, and the progress grows by 0.016 / duration. The progress counts frames, not
// seconds: at 60 frames per second a follow lasts about `duration` seconds.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

class Follower : public engine::Component {
public:
    // Starts following; `OnArrive` fires once, on the first frame after the progress reached 1.
    void SetTarget(engine::Transform* startTarget, engine::Transform* target, float duration,
                   float distanceRate, std::function<void()> OnArrive);

    void Update() override;
    void OnDisable() override;

    engine::WeakRef<engine::GameObject> followTarget;
    engine::WeakRef<engine::GameObject> startTarget;
    float duration = 0;
    float _currentDuration = 0;
    float _durationInterval = 0;
    float _distanceRate = 0;
    std::function<void()> OnArrive;

private:
    engine::Vector3 lastStartPosition_;
};
