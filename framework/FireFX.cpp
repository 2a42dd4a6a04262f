/*
 * Destroys its own object LifeTime after Start, with the timer tied to that object.
 */
#include "framework/FireFX.h"

#include "engine/Observable.h"
#include "engine/World.h"

void FireFX::Start() {
    engine::GameObject* self = gameObject();
    engine::Observable::Timer(LifeTime).Subscribe([self] { engine::Destroy(self); }).AddTo(self);
}
