/*
 * Removes its object LifeTime after Start; the timer is bound to the same object.
 */
#include "framework/effects/FireFX.h"

#include "engine/core/World.h"
#include "engine/reactive/Observable.h"

void FireFX::Start() {
    engine::GameObject* self = gameObject();
    engine::Observable::Timer(LifeTime).Subscribe([self] { engine::Destroy(self); }).AddTo(self);
}
