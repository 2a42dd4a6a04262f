#include "framework/ui/Follower.h"

#include <limits>

void Follower::SetTarget(engine::Transform* start, engine::Transform* target, float duration_,
                         float distanceRate, std::function<void()> onArrive) {
    startTarget = start ? start->gameObject() : nullptr;
    followTarget = target ? target->gameObject() : nullptr;
    duration = duration_;
    _distanceRate = distanceRate;
    OnArrive = std::move(onArrive);
    // A zero duration makes the step infinite: the object reaches the target on the second frame.
    _durationInterval = duration_ > 0 ? 0.016f / duration_ : std::numeric_limits<float>::infinity();
    if (start)
        lastStartPosition_ = start->position();
}

void Follower::Update() {
    engine::GameObject* target = followTarget.Get();
    if (!target)
        return;
    // A start object that went away keeps its last place, so the follow still ends at the target.
    if (engine::GameObject* start = startTarget.Get())
        lastStartPosition_ = start->transform().position();
    float t = engine::Mathf::Clamp01(_currentDuration);
    transform()->set_position(engine::Vector3::Lerp(lastStartPosition_, target->transform().position(), t));
    if (_currentDuration < 1) {
        _currentDuration += _durationInterval;
    } else if (OnArrive) {
        auto arrive = std::move(OnArrive);
        OnArrive = nullptr;
        arrive();
    }
}

void Follower::OnDisable() {
    _currentDuration = 0;
    followTarget.Reset();
}
