#pragma once
// The page-curl rig: after all updates of a frame it turns the front page by the angle of its own
// position and puts the mask and the outer gradient on the fold line between the rig and the page.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "framework/util/PartRef.h"

class CurlEf : public engine::Component {
public:
    void LateUpdate() override;

    VexaFramework::PartRef<engine::GameObject> _Front;
    VexaFramework::PartRef<engine::GameObject> _Mask;
    VexaFramework::PartRef<engine::GameObject> _GradOutter;
    engine::Vector3 _Pos{-240 * 0.01f, -470 * 0.01f, 0};
};
