#pragma once
// A short line of text shown at the bottom of the window for a few seconds, as the device's own
// small messages appear: the stand-ins tell the player where a shared picture went or which
// address an outside link would open. Every notice is also kept (`shown()`), so headless runs
// and tests can read what the player would have seen. A world service.
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace platform {

class ScreenNotice {
public:
    static constexpr float Seconds = 4.f;
    static constexpr int SortingOrder = 5200;

    explicit ScreenNotice(engine::World& world) : _world(world) {}
    void Show(const std::string& text);
    const std::vector<std::string>& shown() const { return _shown; }

private:
    engine::World& _world;
    std::vector<std::string> _shown;
};

}  // namespace platform
