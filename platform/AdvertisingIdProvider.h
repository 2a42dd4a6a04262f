#pragma once
// The advertising id of the device, asked for once at login. The stand-in answers after a delay
// on the frame clock (real time), or never, so that the login's time-out can be played; both are
// settings of the service. The answer always arrives on a later frame, on the main thread.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Disposable.h"

namespace engine {
class World;
}

namespace platform {

class AdvertisingIdProvider {
public:
    // id (empty when none), whether tracking is allowed, error text (empty on success).
    using Callback =
        std::function<void(const std::string& id, bool trackingEnabled, const std::string& error)>;

    explicit AdvertisingIdProvider(engine::World& world);
    ~AdvertisingIdProvider();

    // Answers `id` after `delaySeconds`; nullopt makes it never answer.
    void Configure(std::optional<float> delaySeconds, std::string id = "00000000-0000-0000-0000-000000000000",
                   bool trackingEnabled = false);
    // Asks for the id; the callback runs once, later, or never (see Configure).
    void RequestAdvertisingIdentifierAsync(Callback callback);

private:
    engine::World& _world;
    std::optional<float> _delay = 0.0f;
    std::string _id = "00000000-0000-0000-0000-000000000000";
    bool _tracking = false;
    std::vector<engine::Disposable> _pending;
};

}  // namespace platform
