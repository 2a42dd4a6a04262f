#pragma once
// One reward icon flying to the top bar: it flies to the target in a random time of its own
// range (positions snapped to whole units, ease out-quad), plays its arrival animation and sound
// there, and goes back to its pool 3 s after the flight began, whatever the flight time.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Animator.h"
#include "framework/util/PartRef.h"

class UIRewardCollectEffect : public engine::Component {
public:
    static constexpr float RecycleAfter = 3.f;
    static constexpr const char* ArrivalSound = "zk_sfx_ui_coin_collect";

    void Init();
    void MoveEffect(engine::Vector3 targetPos);
    void RecycleEffect();

    VexaFramework::PartRef<engine::Animator> animator;
    // The flight time drawn for the last MoveEffect.
    float lastFlightTime = 0;

protected:
    virtual engine::GameObject* Icon() const = 0;
    virtual float MinFlightTime() const = 0;
    virtual float MaxFlightTime() const = 0;
};
