#pragma once
// Opens a web or store address outside the game. Only "https://" addresses with a host and the
// store's own schemes ("market://", "itms-apps://") are accepted, and no address with spaces or
// control characters. The desktop hands an accepted address to the system's opener as one
// argument of a direct process start, never through a shell; tests and headless runs only record
// it. A world service.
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
    explicit UrlOpener(engine::World&) {}

    static bool IsAllowedUrl(std::string_view url);
    // False, and nothing opened, for an address that is not allowed.
    bool OpenURL(std::string_view url);
    // The window build switches the system opener on; without it addresses are only recorded.
    void SetSystemOpenerEnabled(bool enabled) { _systemOpener = enabled; }
    const std::vector<std::string>& openedUrls() const { return _opened; }

private:
    bool _systemOpener = false;
    std::vector<std::string> _opened;
};

}  // namespace platform
