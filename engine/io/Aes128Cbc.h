#pragma once
// AES-128 in CBC mode with PKCS7 padding (OpenSSL EVP). The key and the IV always come from the
// caller, who reads them from settings: no key material lives in code.
//
//   Result<std::string> b64 = Aes128Cbc::EncryptToBase64(json, key, iv);   // key, iv: 16 bytes
//
// Nothing is put around the cipher text (no IV, no length); n plain bytes give
// 16 * (n / 16 + 1) cipher bytes. Decrypt rejects a wrong length and bad padding.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

class Aes128Cbc {
public:
    static constexpr size_t kKeySize = 16;
    static constexpr size_t kBlockSize = 16;

    static Result<std::vector<uint8_t>> Encrypt(std::span<const uint8_t> plain, std::span<const uint8_t> key,
                                                std::span<const uint8_t> iv);
    static Result<std::vector<uint8_t>> Decrypt(std::span<const uint8_t> cipher, std::span<const uint8_t> key,
                                                std::span<const uint8_t> iv);

    // The UTF-8 bytes of `text` enciphered, as Base64.
    static Result<std::string> EncryptToBase64(std::string_view text, std::span<const uint8_t> key,
                                               std::span<const uint8_t> iv);
    static Result<std::string> DecryptFromBase64(std::string_view base64, std::span<const uint8_t> key,
                                                 std::span<const uint8_t> iv);

    // The bytes of a key or IV text as AES takes them (a 16-character settings text).
    static std::span<const uint8_t> Bytes(std::string_view text) {
        return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
    }
};

}  // namespace engine
