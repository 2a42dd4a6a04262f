#pragma once
// On a popup canvas: when it wakes, the canvas draws with the camera marked by TempCamera.
#include "engine/core/Component.h"

class PopupCameraSetting : public engine::Component {
public:
    void Awake() override;
};
