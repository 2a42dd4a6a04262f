#pragma once
// Message authentication for records a client could forge (store receipts): HMAC-SHA256 over
// OpenSSL, and the shared secret that signs them, kept in a file outside the source.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace engine {

class Hmac {
public:
    // HMAC-SHA256 of `data` under `key`, as 64 lower-case hex digits.
    static std::string Sha256Hex(std::string_view key, std::string_view data);
    // Compares two texts in time that depends only on their lengths.
    static bool Equal(std::string_view a, std::string_view b);
    // `bytes` random bytes from the system's generator, as lower-case hex.
    static Result<std::string> RandomHex(size_t bytes);
    // The secret in `path` (its first line, trimmed); when the file is missing or empty, a new
    // 32-byte secret is made, written there (owner read/write only) and answered. The secret is
    // never part of an error text.
    static Result<std::string> LoadOrCreateSecret(const std::filesystem::path& path);
};

}  // namespace engine
