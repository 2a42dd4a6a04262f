/*
 * Encrypts texts with a key and IV held in one process-wide store behind a mutex. UseKeys fills or
 * replaces the pair; if it is still absent when first needed, Material reads it from the settings.
 * A successful UseKeys before the first encryption therefore means the settings are not consulted.
 * Errors from the settings or the cipher come out as std::runtime_error, while UseKeys reports a
 * wrong length by its return value.
 */
#include "framework/util/Crypt.h"

#include <algorithm>
#include <mutex>
#include <random>
#include <stdexcept>

#include "engine/io/Aes128Cbc.h"
#include "framework/services/Settings.h"

namespace VexaFramework {

namespace {

// The order matters: changing it changes what RandomKey returns for a given seed.
constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

struct KeyMaterial {
    std::array<uint8_t, 16> key{};
    std::array<uint8_t, 16> iv{};
};

std::array<uint8_t, 16> FromSetting(const std::string& path, const std::string& envVar) {
    std::optional<std::string> text = Settings::GetText(path, envVar);
    if (!text)
        throw std::runtime_error("Crypt: the setting " + path + " is missing");
    // Counts bytes, not characters, so a UTF-8 letter such as é takes two of the 16.
    if (text->size() != 16)
        throw std::runtime_error("Crypt: the setting " + path + " is not 16 bytes long");
    std::array<uint8_t, 16> bytes{};
    std::copy(text->begin(), text->end(), bytes.begin());
    return bytes;
}

struct MaterialStore {
    std::mutex mutex;
    std::optional<KeyMaterial> material;
};

MaterialStore& Store() {
    static MaterialStore store;
    return store;
}

const KeyMaterial& Material() {
    // Built once; a failure is thrown to every caller until the settings are fixed.
    MaterialStore& store = Store();
    std::lock_guard lock(store.mutex);
    std::optional<KeyMaterial>& material = store.material;
    if (!material) {
        // Both halves are read into a local first: if the IV fails, the store stays empty and the
        // next call reads the settings again, instead of finding a half-filled pair.
        KeyMaterial m;
        m.key = FromSetting("cipher.key", "NESTWELL_CIPHER_KEY");
        m.iv = FromSetting("cipher.iv", "NESTWELL_CIPHER_IV");
        material = m;
    }
    return *material;
}

}  // namespace

bool Crypt::UseKeys(const std::string& key, const std::string& iv) {
    if (key.size() != 16 || iv.size() != 16)
        return false;
    KeyMaterial m;
    std::copy(key.begin(), key.end(), m.key.begin());
    std::copy(iv.begin(), iv.end(), m.iv.begin());
    MaterialStore& store = Store();
    std::lock_guard lock(store.mutex);
    store.material = m;
    return true;
}

const std::array<uint8_t, 16>& Crypt::ByteKey128() {
    return Material().key;
}
const std::array<uint8_t, 16>& Crypt::ByteIV128() {
    return Material().iv;
}

std::string Crypt::EncryptRJ128(const std::string& plainText) {
    const KeyMaterial& m = Material();
    return EncryptRJ128ToByte(plainText, m.key, m.iv);
}

std::string Crypt::EncryptRJ128ToByte(const std::string& plainText, std::span<const uint8_t> key,
                                      std::span<const uint8_t> iv) {
    auto result = engine::Aes128Cbc::EncryptToBase64(plainText, key, iv);
    if (!result)
        throw std::runtime_error("Crypt: " + result.error());
    return std::move(result).value();
}

std::string Crypt::RandomKey(int32_t length, int32_t seed) {
    std::mt19937 generator(static_cast<uint32_t>(seed));
    std::string out;
    // The remainder by 62 covers the characters of kAlphabet without its closing zero byte; a
    // length of zero or less gives an empty text.
    for (int32_t i = 0; i < length; ++i) out += kAlphabet[generator() % 62];
    return out;
}

}  // namespace VexaFramework
