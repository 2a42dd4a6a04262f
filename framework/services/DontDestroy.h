#pragma once
// Scene marker: on its first frame, marks its object to survive scene loads.
#include "engine/core/World.h"

class DontDestroy : public engine::Component {
public:
    void Start() override { gameObject()->world()->DontDestroyOnLoad(gameObject()); }
};
