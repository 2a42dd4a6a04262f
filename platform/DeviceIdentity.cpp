/*
 * Reads the device's id from the preferences, or makes a random UUID and stores it when the kept
 * text is empty. DeviceUniqueID caches the answer in _id, so later calls don't go back to the
 * shared preferences.
 */
#include "platform/DeviceIdentity.h"

#include <cstdio>
#include <random>

#include "engine/io/Preferences.h"

namespace platform {

namespace {

// A version 4 UUID from the system's entropy source; the id only has to be unique, not secret.
std::string MakeUuid() {
    std::random_device entropy;
    uint8_t bytes[16];
    for (auto& b : bytes) b = static_cast<uint8_t>(entropy() & 0xFF);
    // The high four bits carry the version: 0xAB becomes 0x4B.
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);
    // The top two bits must be binary 10, so 0xFF becomes 0xBF.
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);
    // 32 hex digits, 4 hyphens and the terminating null.
    char text[37];
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                  bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8],
                  bytes[9], bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return text;
}

}  // namespace

std::string DeviceIdentity::ReadOrMake(engine::Preferences& prefs) {
    std::string id = prefs.GetString(PreferenceKey);
    if (id.empty()) {
        id = MakeUuid();
        prefs.SetString(PreferenceKey, id);
    }
    return id;
}

const std::string& DeviceIdentity::DeviceUniqueID() {
    if (_id.empty())
        _id = ReadOrMake(engine::Preferences::Shared());
    return _id;
}

}  // namespace platform
