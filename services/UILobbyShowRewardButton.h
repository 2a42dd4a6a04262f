#pragma once
// The label of the lobby's reward-video button: the reward amount of the LOBBY_REWARD ad row.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

class UILobbyShowRewardButton : public engine::Component {
public:
    // Writes the amount (plain decimal) once the button's parts are in place; nothing without a
    // row.
    void Start() override;

    engine::WeakRef<engine::Text> amountText;
};
