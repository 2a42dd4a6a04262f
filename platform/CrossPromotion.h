#pragma once
// The cross-promotion service. This build has none to show: it always reports "not ready", on a
// later call of the frame loop like a real service would.
#include <functional>
#include <string>

namespace engine {
class World;
}

namespace platform {

class CrossPromotion {
public:
    using ShowCallback = std::function<void(bool shown, const std::string& reason)>;

    explicit CrossPromotion(engine::World& world) : _world(world) {}

    bool IsReady() const { return false; }
    // Answers (false, "not ready") on the next frame.
    void Show(ShowCallback done);

private:
    engine::World& _world;
};

}  // namespace platform
