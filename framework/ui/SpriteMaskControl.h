#pragma once
// Switches a sprite mask on and off (bound to scene events and animations).
#include "engine/core/Component.h"
#include "engine/render/SpriteMask.h"

namespace VexaFramework {

class SpriteMaskControl : public engine::Component {
public:
    void On() {
        if (mask)
            mask->set_enabled(true);
    }
    void Off() {
        if (mask)
            mask->set_enabled(false);
    }

    engine::WeakRef<engine::SpriteMask> mask;
};

}  // namespace VexaFramework
