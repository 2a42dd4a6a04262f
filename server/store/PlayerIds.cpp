/*
 * Draws and checks player ids against one shared range; whether a new id is already taken is not
 * checked here.
 */
#include "server/store/PlayerIds.h"

#include <openssl/rand.h>

#include <stdexcept>

namespace nestwell::server {

std::string NewPlayerId() {
    uint64_t raw = 0;
    if (RAND_bytes(reinterpret_cast<unsigned char*>(&raw), sizeof raw) != 1)
        throw std::runtime_error("no random bytes");
    const uint64_t span = static_cast<uint64_t>(kLastPlayerId - kFirstPlayerId + 1);
    // The remainder is an offset of 0 to 1147483647, so both ends of the range can occur.
    return std::to_string(kFirstPlayerId + static_cast<int64_t>(raw % span));
}

bool IsPlayerId(const std::string& text) {
    // Ten digits at most also keep `value` from overflowing.
    if (text.size() != 10 || text[0] == '0')
        return false;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return value >= kFirstPlayerId && value <= kLastPlayerId;
}

int32_t PlayerIdNumber(const std::string& text) {
    return IsPlayerId(text) ? static_cast<int32_t>(std::stoll(text)) : 0;
}

}  // namespace nestwell::server
