/*
 * Passes a component's enabling, disabling and routines on to the world of its object; without an
 * object nothing is passed on.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

Component::Component() = default;
Component::~Component() = default;

Transform* Component::transform() const {
    return gameObject_ ? &gameObject_->transform() : nullptr;
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyRequested_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::set_enabled(bool value) {
    if (enabled_ == value)
        return;
    // Stored before the checks below, so the choice also sticks while the object is inactive or
    // the component has not awoken.
    enabled_ = value;
    if (!gameObject_ || destroyRequested_ || !awoken_ || !gameObject_->activeInHierarchy())
        return;
    if (value)
        gameObject_->world()->Register(this);
    else
        gameObject_->world()->Unregister(this);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    // A component that is disabled or inactive gets an empty handle, and the routine is dropped
    // without being handed to the world.
    if (!gameObject_ || !isActiveAndEnabled())
        return {};
    return gameObject_->world()->StartRoutine(this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle) {
    if (gameObject_)
        gameObject_->world()->StopRoutine(handle);
}

void Component::StopAllCoroutines() {
    if (gameObject_)
        gameObject_->world()->StopRoutinesOf(this);
}

}  // namespace engine
