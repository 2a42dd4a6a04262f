/*
 * Answers advertising id requests from configured values through a one-shot timer, so the callback
 * runs after the request has returned. Configure affects later requests only.
 */
#include "platform/AdvertisingIdProvider.h"

#include "engine/core/World.h"
#include "engine/reactive/Observable.h"

namespace platform {

AdvertisingIdProvider::AdvertisingIdProvider(engine::World& world) : _world(world) {}

AdvertisingIdProvider::~AdvertisingIdProvider() {
    // Cancels unanswered timers, so no callback runs once the provider is gone.
    for (auto& pending : _pending) pending.Dispose();
}

void AdvertisingIdProvider::Configure(std::optional<float> delaySeconds, std::string id,
                                      bool trackingEnabled) {
    _delay = delaySeconds;
    _id = std::move(id);
    _tracking = trackingEnabled;
}

void AdvertisingIdProvider::RequestAdvertisingIdentifierAsync(Callback callback) {
    // Without a delay the request is dropped and its callback never runs, so the caller needs its
    // own time-out.
    if (!_delay || !callback)
        return;
    // Copied now, so a later Configure cannot change an answer already under way.
    std::string id = _id;
    const bool tracking = _tracking;
    // A delay of 0 still answers on a later frame: the caller never hears back inside its call.
    auto answer = [callback = std::move(callback), id, tracking](int64_t) { callback(id, tracking, ""); };
    if (*_delay <= 0.0f)
        _pending.push_back(engine::Observable::TimerFrame(1).Subscribe(std::move(answer)));
    else
        _pending.push_back(
            engine::Observable::Timer(*_delay, engine::TimeSource::Real).Subscribe(std::move(answer)));
}

}  // namespace platform
