/*
 * Gives in-level popups their drop from above the screen, their close button and their link to the
 * board scene. PopupCreated parks the popup at the start position with its buttons off,
 * PlayPopupInAnimation moves it to the centre, and Arrive turns the buttons on.
 */
#include "level/popups/PopUpForIngame.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "level/flow/BoardSceneContext.h"

namespace {
// The reference layout's height stands in before a screen size is known (headless runs).
float ScreenHeight() {
    const float h = static_cast<float>(engine::Screen::height());
    return h > 0 ? h : 1080.f;
}
}  // namespace

engine::Vector3 PopUpForIngame::DropStartPosition() {
    // For a height of 1080 this is (0, 2160, 1).
    return {0, START_HEIGHT_SCREENS * ScreenHeight(), 1};
}

BoardSceneContext* PopUpForIngame::Scene() {
    // The flag, not the pointer, records that the scope was asked, so a null answer is kept too.
    if (!_sceneTaken) {
        _scene = BoardSceneContext::Current();
        _sceneTaken = true;
    }
    return _scene.Get();
}

void PopUpForIngame::Start() {
    // Start is reached from PopupCreated and can run again; a second listener would call Close
    // twice for one tap.
    if (_closeBound)
        return;
    if (engine::Button* close = btnClose.Get()) {
        close->onClick.AddListener(this, [this] { Close(); });
        _closeBound = true;
    }
}

void PopUpForIngame::PopupCreated() {
    DefaultPopup::PopupCreated();
    myLog = VexaFramework::TLog(PopupClassName(), true);
    FrameCreated = static_cast<int32_t>(engine::Time::frameCount());
    DisableColliders();
    if (auto* rect = gameObject()->GetComponent<engine::RectTransform>())
        _rect = rect->sizeDelta();
    startPos = DropStartPosition();
    transform()->set_localPosition(startPos);
    // The close button works from the first frame the popup takes taps.
    Start();
}

void PopUpForIngame::PlayPopupInAnimation() {
    StopInAnimation();
    // Cleared so that IsAnswerable stays false until this drop ends.
    _arrived = false;
    engine::Sequence seq = engine::Tweens::CreateSequence();
    seq.SetTarget(this);
    seq.Append(
        engine::Tweens::LocalMove(transform(), {0, 0, 0}, DROP_DURATION).SetEase(engine::Ease::OutExpo));
    seq.AppendCallback([this] { Arrive(); });
    seq.OnComplete([this] { _inAnimation = {}; });
    _inAnimation = seq;
}

void PopUpForIngame::Arrive() {
    EnableColliders();
    _arrived = true;
    OnArrived();
}
