#pragma once
// The lobby button that opens the all-slot view, with an arrow hint that the room starts: shown
// for 5 s, hidden by any click of the button.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Disposable.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine
class UIEpisodeView;

class UILobbyAllSlotButton : public engine::Component {
public:
    static constexpr float ArrowSeconds = 5.f;

    // Builds the button (with its arrow) under `parent`; its click opens `view`'s all-slot view.
    static UILobbyAllSlotButton* Build(engine::GameObject& parent, UIEpisodeView* view);

    void Start() override;
    void ShowArrow();
    void OnClick();
    bool IsArrowShown() const;

    engine::WeakRef<engine::GameObject> fxArrow;
    engine::WeakRef<engine::Button> button;
    engine::WeakRef<UIEpisodeView> view;

private:
    engine::Disposable _arrowTimer;
    int64_t _lastClickFrame = -1;
};
