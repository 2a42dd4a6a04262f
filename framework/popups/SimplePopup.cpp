/*
 * Moves a popup between its resting points with one tween each way and keeps its buttons off until
 * it has arrived. PopupCreated parks it at startPos, PlayPopupInAnimation brings it to the local
 * origin, and either way out first stops a slide-in that is still running. _inAnimation holds that
 * running slide-in, and StopInAnimation ends it so that two tweens do not drive the same
 * transform.
 */
#include "framework/popups/SimplePopup.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/Tweens.h"
#include "framework/util/TypeName.h"

namespace VexaFramework::Popup {

namespace {
// Below the screen whatever its size; the reference layout's height stands in before a screen
// size is known (headless runs).
float ScreenHeightForOutPos() {
    float h = static_cast<float>(engine::Screen::height());
    return h > 0 ? h : 1080.f;
}
}  // namespace

// Worked out once, at construction: a 1080 high screen gives y = -1620, and a later change of
// screen size does not alter it.
SimplePopup::SimplePopup() : outPos(0, -1.5f * ScreenHeightForOutPos(), 0) {}

void SimplePopup::Awake() {
    myLog = TLog(DottedTypeName(typeid(*this)), true);
}

void SimplePopup::PopupCreated() {
    PopupBase::PopupCreated();
    FrameCreated = static_cast<int32_t>(engine::Time::frameCount());
    DisableColliders();
    transform()->set_localPosition(startPos);
}

void SimplePopup::PlayPopupInAnimation() {
    StopInAnimation();
    engine::Sequence seq = engine::Tweens::CreateSequence();
    seq.SetTarget(this);
    seq.Append(
        engine::Tweens::LocalMove(transform(), {0, 0, 0}, EffectDuration).SetEase(engine::Ease::OutExpo));
    // Runs after the move has ended, so even a popup whose startPos is already the centre waits
    // EffectDuration for its buttons.
    seq.AppendCallback([this] { EnableColliders(); });
    seq.OnComplete([this] { _inAnimation = {}; });
    _inAnimation = seq;
}

PopupSequence SimplePopup::PlayPopupOutAnimation() {
    StopInAnimation();
    DisableColliders();
    engine::Sequence seq = engine::Tweens::CreateSequence();
    // This sequence goes to the caller and is not stored in _inAnimation, so StopInAnimation does
    // not reach it.
    seq.SetTarget(this);
    seq.Append(engine::Tweens::LocalMove(transform(), outPos, EffectDuration).SetEase(engine::kDefaultEase));
    return seq;
}

void SimplePopup::PlayPopupOutFast() {
    StopInAnimation();
    DisableColliders();
    transform()->set_localPosition(startPos);
}

void SimplePopup::EnableColliders() {
    for (auto& b : buttons)
        if (engine::Button* button = b.Get())
            button->set_enabled(true);
}

void SimplePopup::DisableColliders() {
    for (auto& b : buttons)
        if (engine::Button* button = b.Get())
            button->set_enabled(false);
}

void SimplePopup::StopInAnimation() {
    if (_inAnimation.IsActive())
        _inAnimation.Kill(false);
    _inAnimation = {};
}

}  // namespace VexaFramework::Popup
