#pragma once
// A 128-bit content hash: the first 16 bytes of SHA-256 (OpenSSL). 128 bits keep bundle names in
// the cache short while a chance collision stays out of reach; SHA-256 is used because a bundle
// comes from the network and its hash is what says it is the one the manifest names.
// Written as 32 lower-case hexadecimal digits.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

struct Hash128 {
    std::array<uint8_t, 16> bytes{};

    static Hash128 Of(std::span<const uint8_t> data);
    // 32 hexadecimal digits (either case); nullopt otherwise.
    static std::optional<Hash128> Parse(std::string_view hex);
    std::string ToString() const;
    bool IsZero() const;

    friend bool operator==(const Hash128&, const Hash128&) = default;
};

// Hashes data fed in pieces (the bundle hash covers names and contents of all entries).
class Hash128Builder {
public:
    Hash128Builder();
    ~Hash128Builder();
    Hash128Builder(const Hash128Builder&) = delete;
    Hash128Builder& operator=(const Hash128Builder&) = delete;
    void Add(std::span<const uint8_t> data);
    void Add(std::string_view text);
    Hash128 Finish();

private:
    void* ctx_;
};

}  // namespace engine
