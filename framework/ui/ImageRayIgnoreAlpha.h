#pragma once
// On its first frame, lets touches on the pixels of its image whose alpha is below `threshold`
// pass through to what lies beneath.
#include "engine/core/Component.h"
#include "engine/ui/Image.h"

namespace VexaFramework {

class ImageRayIgnoreAlpha : public engine::Component {
public:
    void Start() override {
        if (auto* image = GetComponent<engine::Image>())
            image->alphaHitTestMinimumThreshold = threshold;
    }

    float threshold = 0.5f;
};

}  // namespace VexaFramework
