#pragma once
// The device's unique identifier: made once (a random UUID text), kept in the preferences and
// answered from there on every later run. A world service.
#include <string>

namespace engine {
class World;
class Preferences;
}  // namespace engine

namespace platform {

class DeviceIdentity {
public:
    static constexpr const char* PreferenceKey = "DeviceUniqueID";

    explicit DeviceIdentity(engine::World&) {}

    // The kept identifier, made and stored on the first call of the first run.
    const std::string& DeviceUniqueID();
    // The same from a given store (tests).
    static std::string ReadOrMake(engine::Preferences& prefs);

private:
    std::string _id;
};

}  // namespace platform
