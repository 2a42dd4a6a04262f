#pragma once
// Scene marker: destroys its own object as soon as it wakes, so that the object never shows.
#include "engine/core/World.h"

class DestroyOnReal : public engine::Component {
public:
    void Awake() override { gameObject()->world()->Destroy(gameObject()); }
};
