#pragma once
// The request cipher: AES-128-CBC with PKCS7 padding over the UTF-8 bytes of a text, under one
// key and IV for the whole run, as standard Base64 with nothing around the cipher text.
//
// The key text and the IV text (16 bytes each, the same as the server's) are a setting outside
// the source that start-up hands over with UseKeys (the game keeps them in a file of its data
// folder, shared with the game server). Without that, the environment variables
// NESTWELL_CIPHER_KEY and NESTWELL_CIPHER_IV, or "cipher.key" and "cipher.iv" of the settings
// file, are read once, on first use. They are never logged.
#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace VexaFramework {

class Crypt {
public:
    // The Base64 cipher text of `plainText` under ByteKey128 and ByteIV128. Throws
    // std::runtime_error when the settings give no key or IV of 16 bytes.
    static std::string EncryptRJ128(const std::string& plainText);
    // The same under a given key and IV; throws std::runtime_error when the cipher fails (a key
    // or IV that is not 16 bytes long).
    static std::string EncryptRJ128ToByte(const std::string& plainText, std::span<const uint8_t> key,
                                          std::span<const uint8_t> iv);
    // `length` characters drawn from the 62 letters and digits by a generator seeded with
    // `seed` (the same length and seed always give the same text).
    static std::string RandomKey(int32_t length, int32_t seed);

    // The key and IV of the run from here on; false (and nothing changes) unless both are 16
    // bytes long.
    static bool UseKeys(const std::string& key, const std::string& iv);

    static const std::array<uint8_t, 16>& ByteKey128();
    static const std::array<uint8_t, 16>& ByteIV128();
};

}  // namespace VexaFramework
