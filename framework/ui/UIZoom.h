#pragma once
// Scales its object by a driving value that scene animation changes: each frame in which
// `deltaF` differs from the value last applied, zoomSpeed * deltaF is added to every axis of the
// local scale, kept between the scale it woke with and maxZoom times that.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace VexaFramework {

class UIZoom : public engine::Component {
public:
    void Awake() override;
    void Update() override;

    engine::Vector3 initialScale{1, 1, 1};
    float zoomSpeed = 0.1f;
    float maxZoom = 10;
    float deltaF = 1;
    float fFormerValue = 1;
};

}  // namespace VexaFramework
