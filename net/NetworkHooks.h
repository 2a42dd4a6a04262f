#pragma once
// What the network layer does to the screen and to the game's run: popups, the loading blocker,
// the restart. Each member has a default over the framework (popup library, loading blocker);
// the start-up installs the restart (scene switching lives above this layer), and tests replace
// any member to watch it.
#include <cstdint>
#include <functional>
#include <string>

namespace VexaFramework::Network {

struct NetworkHooks {
    // The connection-lost popup, queued behind the active popup, on the dark background.
    std::function<void()> showConnectionLost;
    // The connection-lost popup at once, also over another one.
    std::function<void()> showConnectionLostAtOnce;
    // The connection-lost popup unless it is the current popup already (PopUpHelper).
    std::function<void()> showNetworkError;
    // Clears every popup, shows the error popup at once with `message`, and runs `onClose`
    // when it closes.
    std::function<void(const std::string& message, std::function<void()> onClose)> showFatalError;
    std::function<void(bool hideAnimation)> showLoadingBlocker;
    std::function<void()> closeLoadingBlocker;
    // Resets the game and restarts it at the login scene. Without one the request is logged.
    std::function<void()> resetAndRestartGame;
    // Whether the login scene is the scene shown now.
    std::function<bool()> isLoginScene;

    // The framework's popups and blocker; no restart and no scene query.
    static NetworkHooks Defaults();
};

}  // namespace VexaFramework::Network
