/*
 * Turns the wheel's angle into flicks of the pointer, with a short-lived spark when a mount is
 * set. Shoot opens a run and records the starting angle. While the run lasts, OnWheelAngle
 * compares the new angle with the last one and flicks when a peg was crossed, and Update keeps the
 * time for the late slow-down. Stop ends the run and resets the clock.
 */
#include "economy/spin/Ticker.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/reactive/Observable.h"
#include "engine/render/Ease.h"
#include "engine/render/Tweens.h"
#include "framework/popups/PopupLayout.h"

// Numbers the 45-degree slots and takes the distance between them: 40 to 100 goes from slot 0 to
// slot 2, so two pegs. Floor keeps this right below zero, where -10 is slot -1.
int32_t Ticker::PegContacts(float fromAngle, float toAngle) {
    const auto from = static_cast<int64_t>(std::floor(fromAngle / PegSpacing));
    const auto to = static_cast<int64_t>(std::floor(toAngle / PegSpacing));
    return static_cast<int32_t>(from > to ? from - to : to - from);
}

void Ticker::Shoot(float wheelAngle) {
    isStart = true;
    _lastAngle = wheelAngle;
}

void Ticker::Stop() {
    time = 0;
    isStart = false;
    decreaseSpeedFlag = false;
    goSpeed = 0.05f;
    backSpeed = 0.08f;
}

void Ticker::Update() {
    if (!isStart)
        return;
    time += engine::Time::deltaTime();
    if (!decreaseSpeedFlag && time > SlowDownAfter) {
        decreaseSpeedFlag = true;
        goSpeed += 0.1f;
        backSpeed += 0.1f;
    }
}

void Ticker::OnWheelAngle(float wheelAngle) {
    if (!isStart)
        return;
    const int32_t passed = PegContacts(_lastAngle, wheelAngle);
    _lastAngle = wheelAngle;
    // Several pegs in one frame flick once: the pointer cannot move faster than its flick.
    if (passed > 0) {
        contacts += passed;
        Rotate();
    }
}

void Ticker::Rotate() {
    if (engine::GameObject* mount = fireFxMount.Get()) {
        engine::Image* spark = VexaFramework::Popup::BuildImage(*mount, "Spark", "fx_spin_spark", {0, 0},
                                                                {40, 40}, {1, 0.9f, 0.4f, 1});
        spark->raycastTarget = false;
        // Held weakly, since the spark can go with its mount before the timer fires.
        engine::WeakRef<engine::GameObject> shown(spark->gameObject());
        engine::Observable::Timer(SparkLife)
            .Subscribe([shown] {
                if (engine::GameObject* go = shown.Get())
                    engine::Destroy(go);
            })
            .AddTo(this);
    }
    if (_flick.IsActive())
        _flick.Kill(false);
    engine::Transform* pointer = transform();
    // Copied, so this flick returns at the speed it started with even if Update changes backSpeed
    // meanwhile.
    const float back = backSpeed;
    _flick = engine::Tweens::LocalRotate(pointer, {0, 0, FlickAngle}, goSpeed)
                 .SetEase(engine::Ease::OutQuad)
                 .OnComplete([pointer, back] {
                     engine::Tweens::LocalRotate(pointer, {0, 0, 0}, back).SetEase(engine::Ease::OutQuad);
                 });
}
