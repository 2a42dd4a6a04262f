/*
 * Animates a turning page by moving the front page and deriving the fold from wherever that page
 * is. UIOpen and UIClose start the moves, while LateUpdate runs PlaceFold to set the angles of
 * page, mask and shading. Start stores _originPos, the place where the closing glide ends, so it
 * has to run before a close. The button and the timer both end in UIClose.
 */
#include "meta/room/UIBluePrintEffect.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reactive/Observable.h"
#include "engine/render/Tweens.h"
#include "engine/ui/Image.h"
#include "meta/lobby/LobbyScene.h"

namespace {
constexpr float kRadToDeg = 180.0f / 3.14159265358979f;

engine::Transform* T(const engine::WeakRef<engine::GameObject>& o) {
    return o.Get() ? &o.Get()->transform() : nullptr;
}
}  // namespace

void UIBluePrintEffect::Start() {
    if (engine::Transform* front = T(_Front))
        _originPos = front->position();
}

void UIBluePrintEffect::LateUpdate() {
    PlaceFold();
}

void UIBluePrintEffect::PlaceFold() {
    engine::Transform* back = T(_Back);
    engine::Transform* front = T(_Front);
    if (!back || !front)
        return;
    back->set_position({0, 0, 0});
    back->set_eulerAngles({0, 0, 0});
    const engine::Vector3 local = front->localPosition();
    const float a = std::atan2(local.y, local.x) * kRadToDeg;
    // Only a direction strictly between 0 and 90 degrees gives a fold; otherwise front, mask and
    // shade keep their last placement. A local position of (0, 0) gives an angle of 0 and stops
    // here too.
    if (a <= 0 || a >= 90)
        return;
    // A local position of (100, 100) gives a = 45 and r = -90, so the mask is set to -45 and the
    // shade to 45 degrees.
    const float r = (90 - a) * -2;
    front->set_eulerAngles({0, 0, r});
    if (engine::Transform* mask = T(_BackMask)) {
        mask->set_position((back->position() + front->position()) * 0.5f);
        mask->set_eulerAngles({0, 0, r * 0.5f});
        if (engine::Transform* shade = T(_GradOutter)) {
            shade->set_position(mask->position());
            shade->set_eulerAngles({0, 0, r * 0.5f + 90});
        }
    }
    back->set_position({0, 0, 0});
    back->set_eulerAngles({0, 0, 0});
}

void UIBluePrintEffect::UIOpen() {
    if (engine::GameObject* blocker = goBlocker.Get())
        blocker->SetActive(true);
    gameObject()->SetActive(true);
    if (engine::Transform* front = T(_Front))
        engine::Tweens::Move(front, {0, 0, 0}, OpenTweenTime);
    engine::WeakRef<UIBluePrintEffect> self(this);
    RegisterCloseButtonEvent(CloseAction(this, "UIClose", [self] {
        if (UIBluePrintEffect* effect = self.Get())
            effect->UIClose();
    }));
    // The 4 s count from the opening, so the page rests for about 2 s after its 2 s glide.
    _autoClose = engine::Observable::Timer(AutoCloseTime).Subscribe([self](int64_t) {
        if (UIBluePrintEffect* effect = self.Get())
            effect->UIClose();
    });
    _autoClose->AddTo(this);
    if (LobbyScene* lobby = LobbyScene::Find())
        lobby->HideLobbyInterface();
}

void UIBluePrintEffect::UIClose() {
    // Ends the pending timer, which would otherwise call UIClose a second time after an early
    // close by the button.
    if (_autoClose) {
        _autoClose->Dispose();
        _autoClose.reset();
    }
    RemoveCloseButtonEvent();
    engine::Transform* front = T(_Front);
    engine::WeakRef<UIBluePrintEffect> self(this);
    auto closed = [self] {
        UIBluePrintEffect* effect = self.Get();
        if (!effect)
            return;
        effect->gameObject()->SetActive(false);
        if (engine::GameObject* blocker = effect->goBlocker.Get())
            blocker->SetActive(false);
        if (LobbyScene* lobby = LobbyScene::Find())
            lobby->ShowLobbyInterface(false);
    };
    // Without a front page there is no tween whose end could run the cleanup, so it runs at once.
    if (!front) {
        closed();
        return;
    }
    // A close during the opening glide has to stop that tween first, or two moves would pull at
    // the same page.
    engine::Tweens::KillByTarget(front);
    engine::Tweens::Move(front, _originPos, CloseTweenTime).OnComplete(closed);
}

void UIBluePrintEffect::SetImage(const std::string& sprite) {
    if (engine::Image* image = imageBack.Get())
        image->sprite = sprite;
}
