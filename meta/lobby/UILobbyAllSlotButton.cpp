/*
 * Builds the lobby button that has the episode view show its progress slots, and runs the arrow
 * that hints at it. Build makes the objects and fills in the references; Start then reads `button`
 * to attach the click handler, so the reference has to be set by that time. ShowArrow and OnClick
 * share one timer handle, and each of them ends a pending hide before it goes on.
 */
#include "meta/lobby/UILobbyAllSlotButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/reactive/Observable.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/popups/PopupLayout.h"
#include "meta/room/UIEpisodeView.h"

UILobbyAllSlotButton* UILobbyAllSlotButton::Build(engine::GameObject& parent, UIEpisodeView* episodeView) {
    using namespace VexaFramework::Popup;
    engine::Button* allSlots = BuildLabelButton(parent, "UILobbyAllSlotButton", "", {0, 0}, {150, 150},
                                                {0.98f, 0.8f, 0.4f, 1}, "ui_lobby_all_slot_button");
    // Held to the bottom-right corner, just above the lobby's bottom bar (220 units), on every
    // screen shape: centred, it would sink into the bar on a screen wider than 16:9.
    engine::RectTransform* rect = engine::RectTransform::Ensure(allSlots->gameObject());
    rect->SetAnchors({1, 0}, {1, 0});
    rect->set_anchoredPosition({-140, 320});
    engine::Image* arrow = BuildImage(*allSlots->gameObject(), "FxArrow", "fx_tuto_arrow", {0, 130}, {90, 90},
                                      {1, 0.9f, 0.3f, 1});
    // The arrow takes no pointer input, so it cannot catch a click meant for what lies under it.
    arrow->raycastTarget = false;
    auto* all = allSlots->gameObject()->AddComponent<UILobbyAllSlotButton>();
    all->fxArrow = arrow->gameObject();
    all->button = allSlots;
    all->view = episodeView;
    arrow->gameObject()->SetActive(false);
    return all;
}

void UILobbyAllSlotButton::Start() {
    if (engine::GameObject* arrow = fxArrow.Get())
        arrow->SetActive(false);
    // At most one click per 5 frames is taken.
    if (engine::Button* b = button.Get())
        b->onClick.AddListener(this, [this] {
            const int64_t frame = engine::Time::frameCount();
            // After a click in frame 100, one in frame 104 is dropped and one in frame 105 counts.
            // The test for a negative value lets the first click through: in frame 3 the start
            // value -1 would otherwise give a distance of 4.
            if (_lastClickFrame >= 0 && frame - _lastClickFrame < 5)
                return;
            _lastClickFrame = frame;
            OnClick();
        });
}

void UILobbyAllSlotButton::OnClick() {
    _arrowTimer.Dispose();
    if (engine::GameObject* arrow = fxArrow.Get())
        arrow->SetActive(false);
    if (UIEpisodeView* v = view.Get())
        v->OnShowAllProgressSlots();
}

void UILobbyAllSlotButton::ShowArrow() {
    if (engine::GameObject* arrow = fxArrow.Get())
        arrow->SetActive(true);
    // Ending the earlier timer gives a repeated call its full time: shown at 0 s and again at 3 s,
    // the arrow hides at 8 s, not at 5 s.
    _arrowTimer.Dispose();
    engine::WeakRef<UILobbyAllSlotButton> self = this;
    _arrowTimer = engine::Observable::Timer(ArrowSeconds).Subscribe([self](int64_t) {
        if (UILobbyAllSlotButton* s = self.Get())
            if (engine::GameObject* arrow = s->fxArrow.Get())
                arrow->SetActive(false);
    });
    _arrowTimer.AddTo(this);
}

bool UILobbyAllSlotButton::IsArrowShown() const {
    const engine::GameObject* arrow = fxArrow.Get();
    return arrow && arrow->activeSelf();
}
