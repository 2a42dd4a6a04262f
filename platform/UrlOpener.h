#pragma once
// Opens a web or store address outside the game. Only "https://" addresses with a host and the
// store's own schemes ("market://", "itms-apps://") are accepted, and no address with spaces or
// control characters. No address is ever handed to a program or a shell: an accepted one is
// recorded and logged, and in the window shown to the player as a notice at the bottom of the
// screen (the device's browser or store stands in as that line). A world service.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class World;
}

namespace platform {

class UrlOpener {
public:
    explicit UrlOpener(engine::World& world) : _world(world) {}

    static bool IsAllowedUrl(std::string_view url);
    // False, and nothing opened, for an address that is not allowed.
    bool OpenURL(std::string_view url);
    // The window shows each opened address as a notice; without it addresses are only recorded.
    void SetShowInWindow(bool show) { _showInWindow = show; }
    const std::vector<std::string>& openedUrls() const { return _opened; }

private:
    engine::World& _world;
    bool _showInWindow = false;
    std::vector<std::string> _opened;
};

}  // namespace platform
