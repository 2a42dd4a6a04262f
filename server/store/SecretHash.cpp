/*
 * Hashes bytes with OpenSSL's SHA-256 and spells the digest as text, so equal inputs give equal
 * strings that can be compared or stored.
 */
#include "server/store/SecretHash.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace nestwell::server {

std::string HashSecret(std::string_view secret) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(secret.data(), secret.size(), digest, &length, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("cannot hash a secret");
    static const char* hex = "0123456789abcdef";
    std::string text;
    text.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // The high four bits come first, so the byte 0x3f becomes "3f".
        text.push_back(hex[digest[i] >> 4]);
        text.push_back(hex[digest[i] & 15]);
    }
    return text;
}

}  // namespace nestwell::server
