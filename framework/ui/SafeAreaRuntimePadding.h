#pragma once
// On a device without a side inset (the safe area as wide as the screen) a UI element goes to
// its default anchored position; otherwise it keeps the position its scene gives it.
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace VexaFramework {

class SafeAreaRuntimePadding : public engine::Component {
public:
    void Awake() override;

    engine::WeakRef<engine::RectTransform> targetRectTransform;
    engine::Vector2 defaultAnchorPosition;
};

}  // namespace VexaFramework
