#pragma once
// The lucky wheel's pointer. While a spin runs it flicks once for every peg of the wheel that
// passes it: the wheel's pegs stand every 45 degrees (between the sectors), and the pointer counts
// the pegs between the wheel's angle of the last frame and of this one, so the flicks follow the
// wheel's turn however fast or slow a frame is. Late in a spin (after 3.3 s) the flicks slow by
// 0.1 s each way, once.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Tween.h"
#include "framework/util/PartRef.h"

class Ticker : public engine::Component {
public:
    static constexpr float PegSpacing = 45.f;
    static constexpr float FlickAngle = 35.f;
    static constexpr float SlowDownAfter = 3.3f;
    static constexpr float SparkLife = 0.3f;

    // How many pegs pass the pointer while the wheel turns from `fromAngle` to `toAngle` (degrees,
    // either direction): the multiples of 45 crossed.
    static int32_t PegContacts(float fromAngle, float toAngle);

    void Shoot(float wheelAngle);
    void Stop();
    // The wheel's angle this frame (the wheel calls it while it turns).
    void OnWheelAngle(float wheelAngle);
    void Update() override;

    float goSpeed = 0.08f;
    float backSpeed = 0.1f;
    bool isStart = false;
    bool decreaseSpeedFlag = false;
    float time = 0;
    int32_t contacts = 0;
    VexaFramework::PartRef<engine::GameObject> fireFxMount;

private:
    void Rotate();

    float _lastAngle = 0;
    engine::Tween _flick;
};
