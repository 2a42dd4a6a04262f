#pragma once
// What the sales' popups and buttons reach outside themselves, handed to each when it is made:
// the device's reachability, the connection-lost popup, the popup stack, the loading blocker,
// the purchase facade, the player's level and the clock. `Live()` is the running game's; a test
// hands its own.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class GameObject;
}
class IAPManager;

struct SalesContext {
    std::function<bool()> isOffline;
    std::function<void()> showConnectionLost;
    // Shows a popup by template; null when none was made.
    std::function<engine::GameObject*(const std::string& popupTemplate, bool showAfterActiveIsClosed)>
        showPopup;
    std::function<void()> showBlocker;
    std::function<void()> closeBlocker;
    std::function<IAPManager*()> store;
    std::function<int32_t()> playerLevel;
    // Unix seconds.
    std::function<int64_t()> now;

    // The running game's context, made on first use.
    static std::shared_ptr<SalesContext> Live();

    bool Offline() const { return isOffline && isOffline(); }
    void ConnectionLost() const {
        if (showConnectionLost)
            showConnectionLost();
    }
    engine::GameObject* Show(const std::string& popupTemplate, bool afterActive = false) const {
        return showPopup ? showPopup(popupTemplate, afterActive) : nullptr;
    }
    int32_t Level() const { return playerLevel ? playerLevel() : 0; }
    int64_t Now() const { return now ? now() : 0; }
};
