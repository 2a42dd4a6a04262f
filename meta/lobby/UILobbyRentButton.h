#pragma once
// The lobby's rent button: its alert mark follows whether the rent can be collected, and a click
// (at most one per 5 frames) opens the rent popup in front of any active popup.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "framework/util/PartRef.h"
#include "meta/lobby/LobbyContext.h"

class UILobbyRentButton : public engine::Component {
public:
    static constexpr int ClickFrames = 5;

    // Makes the button under `parent` (the lobby's left column) at `position`.
    static UILobbyRentButton* Build(engine::GameObject& parent, engine::Vector2 position);

    void Start() override;
    void OnClick();
    void ControlAlert(bool show);

    VexaFramework::PartRef<engine::Button> btnMain;
    VexaFramework::PartRef<engine::GameObject> iconAlert;

    // The lobby this object is part of, handed in by whoever sets it up.
    LobbyContextRef lobby;

private:
    int64_t _lastClickFrame = -1000;
};
