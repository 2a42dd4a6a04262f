#pragma once
// Scene marker: as soon as it wakes, marks its object to survive scene loads. A game reset
// destroys every such object unless its name begins with "DoNotDestroyObjects_Init".
#include "engine/core/World.h"

class DoNotDestroyObjects : public engine::Component {
public:
    void Awake() override { gameObject()->world()->DontDestroyOnLoad(gameObject()); }
};
