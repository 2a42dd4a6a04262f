#pragma once
// An effect that removes itself: one second after its first frame its object is destroyed.
#include "engine/core/Component.h"

class FireFX : public engine::Component {
public:
    static constexpr float LifeTime = 1.f;
    void Start() override;
};
