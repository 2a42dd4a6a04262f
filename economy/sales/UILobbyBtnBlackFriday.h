#pragma once
// The lobby's Black Friday button: shown while the server's Black Friday switch is on, the player
// is at its start level and the device is online. A click opens the Black Friday popup (offline,
// or with the store not ready, the connection-lost popup; the store is asked to start).
#include <memory>

#include "engine/core/Component.h"

struct SalesContext;

class UILobbyBtnBlackFriday : public engine::Component {
public:
    void Setup();
    void OnClick();
    // Black Friday is on for a player at `level`.
    static bool IsOn(int32_t level);

    std::shared_ptr<SalesContext> context;
};
