/*
 * Turns bytes or text into padded AES-128-CBC cipher text and back through OpenSSL's EVP calls.
 * Both directions share one routine, Run, which checks the sizes before it touches OpenSSL and
 * picks the direction by a flag. The text functions wrap it, with Base64 applied after enciphering
 * and undone before deciphering. No state survives a call, and failures come back as Result
 * errors.
 */
#include "engine/io/Aes128Cbc.h"

#include <openssl/evp.h>

#include <climits>
#include <memory>

#include "engine/io/Base64.h"

namespace engine {

namespace {

struct CtxDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

Result<std::vector<uint8_t>> Run(bool encrypt, std::span<const uint8_t> input, std::span<const uint8_t> key,
                                 std::span<const uint8_t> iv) {
    if (key.size() != Aes128Cbc::kKeySize)
        return Failure("AES-128 key must be 16 bytes");
    if (iv.size() != Aes128Cbc::kBlockSize)
        return Failure("AES-CBC IV must be 16 bytes");
    // EVP takes lengths as int, and the output can be one block longer than the input, so both
    // must fit.
    if (input.size() > size_t(INT_MAX) - Aes128Cbc::kBlockSize)
        return Failure("AES input too large");
    // Empty plain text is fine, since padding makes it one full block; cipher text therefore has
    // at least 16 bytes.
    if (!encrypt && (input.empty() || input.size() % Aes128Cbc::kBlockSize != 0))
        return Failure("AES cipher text length is not a whole number of blocks");
    std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter> ctx(EVP_CIPHER_CTX_new());
    if (!ctx)
        return Failure("cannot create the AES context");
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1)
        return Failure("cannot set up AES-128-CBC");
    EVP_CIPHER_CTX_set_padding(ctx.get(), 1);
    // Room for the padding block. Enciphering 20 bytes reserves 36: the update writes 16, the
    // final call 16, and the resize below leaves 32.
    std::vector<uint8_t> out(input.size() + Aes128Cbc::kBlockSize);
    int written = 0, last = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &written, input.data(), static_cast<int>(input.size())) != 1)
        return Failure("AES update failed");
    // Continues right behind what the update wrote. When deciphering, this call checks and strips
    // the padding, so the output is complete only after it succeeds.
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &last) != 1)
        return Failure(encrypt ? "AES final block failed"
                               : "AES padding is wrong (wrong key or damaged text)");
    out.resize(size_t(written) + size_t(last));
    return out;
}

}  // namespace

Result<std::vector<uint8_t>> Aes128Cbc::Encrypt(std::span<const uint8_t> plain, std::span<const uint8_t> key,
                                                std::span<const uint8_t> iv) {
    return Run(true, plain, key, iv);
}

Result<std::vector<uint8_t>> Aes128Cbc::Decrypt(std::span<const uint8_t> cipher, std::span<const uint8_t> key,
                                                std::span<const uint8_t> iv) {
    return Run(false, cipher, key, iv);
}

Result<std::string> Aes128Cbc::EncryptToBase64(std::string_view text, std::span<const uint8_t> key,
                                               std::span<const uint8_t> iv) {
    auto cipher = Encrypt(Bytes(text), key, iv);
    if (!cipher)
        return Failure(cipher.error());
    return Base64::Encode(cipher.value());
}

Result<std::string> Aes128Cbc::DecryptFromBase64(std::string_view base64, std::span<const uint8_t> key,
                                                 std::span<const uint8_t> iv) {
    auto cipher = Base64::Decode(base64);
    if (!cipher)
        return Failure(cipher.error());
    auto plain = Decrypt(cipher.value(), key, iv);
    if (!plain)
        return Failure(plain.error());
    // Copied by range, so zero bytes inside the text survive.
    return std::string(plain.value().begin(), plain.value().end());
}

}  // namespace engine
