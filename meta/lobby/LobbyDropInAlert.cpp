/*
 * Drops the alert in from one and a half screen heights up and enables its colliders only on
 * landing.
 */
#include "meta/lobby/LobbyDropInAlert.h"

#include "engine/core/Screen.h"
#include "engine/render/Tweens.h"

void LobbyDropInAlert::PopupCreated() {
    const float h = static_cast<float>(engine::Screen::height());
    // A screen height of 0 falls back to 1080, which puts the start 1620 units up.
    startPos = {0, 1.5f * (h > 0 ? h : 1080.f), 0};
    DefaultPopup::PopupCreated();
}

void LobbyDropInAlert::PlayPopupInAnimation() {
    StopInAnimation();
    engine::Sequence seq = engine::Tweens::CreateSequence();
    seq.SetTarget(this);
    seq.Append(
        engine::Tweens::LocalMove(transform(), {0, 0, 0}, DropDuration).SetEase(engine::Ease::OutExpo));
    seq.AppendCallback([this] { EnableColliders(); });
    seq.OnComplete([this] { _inAnimation = {}; });
    _inAnimation = seq;
}
