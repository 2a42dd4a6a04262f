/*
 * Computes, parses and prints 16-byte digests. A builder owns one OpenSSL context from
 * construction to destruction: pieces go in through Add, and a single Finish closes the digest.
 * The one-shot hash runs through the same builder, so both ways give equal results for equal
 * bytes.
 */
#include "engine/io/Hash128.h"

#include <openssl/evp.h>

#include <cstring>
#include <stdexcept>

namespace engine {

Hash128Builder::Hash128Builder() : ctx_(EVP_MD_CTX_new()) {
    if (!ctx_ || EVP_DigestInit_ex(static_cast<EVP_MD_CTX*>(ctx_), EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("cannot set up SHA-256");
}

Hash128Builder::~Hash128Builder() {
    EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(ctx_));
}

// Piece boundaries leave no trace: "ab" then "c" hashes like "a" then "bc".
void Hash128Builder::Add(std::span<const uint8_t> data) {
    if (!data.empty())
        EVP_DigestUpdate(static_cast<EVP_MD_CTX*>(ctx_), data.data(), data.size());
}

void Hash128Builder::Add(std::string_view text) {
    Add(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

Hash128 Hash128Builder::Finish() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(static_cast<EVP_MD_CTX*>(ctx_), digest, &length);
    Hash128 h;
    // SHA-256 yields 32 bytes; only the first 16 are kept.
    std::memcpy(h.bytes.data(), digest, h.bytes.size());
    return h;
}

Hash128 Hash128::Of(std::span<const uint8_t> data) {
    Hash128Builder b;
    b.Add(data);
    return b.Finish();
}

std::optional<Hash128> Hash128::Parse(std::string_view hex) {
    if (hex.size() != 32)
        return std::nullopt;
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    Hash128 h;
    for (size_t i = 0; i < 16; ++i) {
        int hi = digit(hex[2 * i]), lo = digit(hex[2 * i + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        // The digits 'a' and '7' give 10 * 16 + 7 = 167, which is 0xa7.
        h.bytes[i] = uint8_t(hi * 16 + lo);
    }
    return h;
}

std::string Hash128::ToString() const {
    static const char* digits = "0123456789abcdef";
    std::string out(32, '0');
    for (size_t i = 0; i < 16; ++i) {
        // High nibble first, the order Parse reads: 0xa7 becomes 'a', then '7'.
        out[2 * i] = digits[bytes[i] >> 4];
        out[2 * i + 1] = digits[bytes[i] & 15];
    }
    return out;
}

bool Hash128::IsZero() const {
    for (auto b : bytes)
        if (b)
            return false;
    return true;
}

}  // namespace engine
