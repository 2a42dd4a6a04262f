/*
 * Signs text with HMAC-SHA256, compares signatures, makes random hex and keeps a signing secret in
 * a file. The secret is handled as text throughout: a new one is written and returned as hex
 * digits, and a later load returns those same characters, so the key stays the same between runs.
 * Signing reports failure as an empty string, while the random and secret functions return a
 * Result.
 */
#include "engine/io/Hmac.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <system_error>
#include <vector>

#include "engine/io/Assets.h"

namespace engine {

namespace {

// Each byte gives two digits, high nibble first, so 0x0f becomes "0f".
std::string Hex(const unsigned char* bytes, size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        text.push_back(digits[bytes[i] >> 4]);
        text.push_back(digits[bytes[i] & 15]);
    }
    return text;
}

}  // namespace

std::string Hmac::Sha256Hex(std::string_view key, std::string_view data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    const unsigned char* result =
        HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
             reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest, &length);
    if (!result)
        return {};
    return Hex(digest, length);
}

bool Hmac::Equal(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    // Differences gather by OR over the whole length with no early exit, so the time does not show
    // where the first mismatch lies.
    unsigned char diff = 0;
    for (size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

Result<std::string> Hmac::RandomHex(size_t bytes) {
    std::vector<unsigned char> buffer(bytes);
    if (RAND_bytes(buffer.data(), static_cast<int>(buffer.size())) != 1)
        return Failure("the system's random generator gave no bytes");
    return Hex(buffer.data(), buffer.size());
}

Result<std::string> Hmac::LoadOrCreateSecret(const std::filesystem::path& path) {
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        auto text = Assets::ReadText(path);
        if (!text)
            return Failure("the secret file " + path.string() + " cannot be read");
        std::string secret = text.value();
        // Cutting at the first line break keeps the newline written below out of the key: "abc \n"
        // loads as "abc".
        const size_t end = secret.find_first_of("\r\n");
        if (end != std::string::npos)
            secret.resize(end);
        while (!secret.empty() && (secret.back() == ' ' || secret.back() == '\t')) secret.pop_back();
        // A blank first line falls through, and the file is replaced.
        if (!secret.empty())
            return secret;
    }
    auto made = RandomHex(32);
    if (!made)
        return made;
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), ec);
    auto written = Assets::WriteTextAtomic(path, made.value() + "\n");
    if (!written)
        return Failure("the secret file " + path.string() + " cannot be written");
    std::filesystem::permissions(path,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::replace, ec);
    return made;
}

}  // namespace engine
