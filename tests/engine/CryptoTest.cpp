// AES-128-CBC with PKCS7, Base64 and BZip2 against known vectors and the command-line tools.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/Aes128Cbc.h"
#include "engine/io/BZip2.h"
#include "engine/io/Base64.h"

using namespace engine;

namespace {

// Takes two digits per byte, so "2b7e" gives 0x2b and 0x7e. A last digit without a partner is
// dropped, and a pair that does not start as a hex number makes std::stoi throw.
std::vector<uint8_t> Hex(std::string_view hex) {
    std::vector<uint8_t> out;
    // Written as i + 1 < size() because size() - 1 would wrap round to a huge value for an empty
    // text.
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(uint8_t(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

// Copies the raw chars with no terminator. Each converts to uint8_t, so UTF-8 bytes above 0x7F
// arrive as 128 to 255.
std::vector<uint8_t> Bytes(std::string_view s) {
    return {s.begin(), s.end()};
}

// Test-only key material (the game's own comes from its settings file).
constexpr std::string_view kKeyText = "Nw7kQ2pX9vR4tL1m";
// Both texts are exactly 16 characters, the size of an AES-128 key and of one block. A change of
// length would make the calls below fail.
constexpr std::string_view kIvText = "a8Zc3Fh6Jq0Ws5Ye";

}  // namespace

TEST(Aes128CbcTest, MatchesTheStandardCbcVectorThenAddsAFullPaddingBlock) {
    // NIST SP 800-38A, F.2.1 (CBC-AES128.Encrypt), first two blocks.
    auto key = Hex("2b7e151628aed2a6abf7158809cf4f3c");
    auto iv = Hex("000102030405060708090a0b0c0d0e0f");
    auto plain = Hex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51");
    auto cipher = Aes128Cbc::Encrypt(plain, key, iv);
    // ASSERT leaves the test here on failure, since the lines below read value().
    ASSERT_TRUE(cipher) << cipher.error();
    ASSERT_EQ(cipher.value().size(), 48u);  // 32 bytes in, a whole block of padding follows
    // The published vector has no padding, so only the first two of the three blocks can be
    // compared with it. The third is checked through Decrypt, which must recognise it and strip it
    // to give back 32 bytes.
    EXPECT_EQ(std::vector<uint8_t>(cipher.value().begin(), cipher.value().begin() + 32),
              Hex("7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"));
    auto back = Aes128Cbc::Decrypt(cipher.value(), key, iv);
    ASSERT_TRUE(back);
    EXPECT_EQ(back.value(), plain);
}

TEST(Aes128CbcTest, AgreesWithOpensslEncOnTextKeys) {
    // printf '%s' TEXT | openssl enc -aes-128-cbc -K <hex of key text> -iv <hex of iv text> -base64 -A
    struct Case {
        std::string plain;
        std::string base64;
    };
    // The lengths cover the padding cases. 0 bytes still become one 16-byte block (24 Base64
    // characters), 16 become 32 (44 characters), and the JSON text, 36 bytes with three per Korean
    // syllable, becomes 48 (64 characters).
    const Case cases[] = {
        {"", "/JE3Mh0Ysh49+MHAnJ154Q=="},
        {"0123456789abcdef", "PTy6FG4pl0jalJ6QlonZzr2Je6MIG5qD4aoHTJB0z0c="},
        {"{\"tv_uid\":\"u-17\",\"camt\":\"보상 15\"}",
         "TRoGYTm6so3AWKrTMZ+V5zUe1nga8kFq2KxoJQALdeGrIZucnOt26iVmA7rE35VZ"},
    };
    auto key = Aes128Cbc::Bytes(kKeyText);
    auto iv = Aes128Cbc::Bytes(kIvText);
    for (const auto& c : cases) {
        auto out = Aes128Cbc::EncryptToBase64(c.plain, key, iv);
        ASSERT_TRUE(out) << out.error();
        EXPECT_EQ(out.value(), c.base64) << c.plain;
        // Decrypts the expected text rather than out, so a mistake shared by both directions
        // cannot cancel itself out.
        auto back = Aes128Cbc::DecryptFromBase64(c.base64, key, iv);
        ASSERT_TRUE(back) << back.error();
        EXPECT_EQ(back.value(), c.plain);
    }
}

TEST(Aes128CbcTest, RefusesBadKeysAndDamagedCipherText) {
    auto key = Aes128Cbc::Bytes(kKeyText);
    auto iv = Aes128Cbc::Bytes(kIvText);
    EXPECT_FALSE(Aes128Cbc::Encrypt(Bytes("x"), Aes128Cbc::Bytes("short"), iv));
    // This iv has 17 characters: one too many is refused just as too few are.
    EXPECT_FALSE(Aes128Cbc::Encrypt(Bytes("x"), key, Aes128Cbc::Bytes("0123456789abcdefX")));
    // Five bytes are padded to one 16-byte block, so the first 15 bytes taken below are one short
    // of a block.
    auto cipher = Aes128Cbc::Encrypt(Bytes("hello"), key, iv).value();
    EXPECT_FALSE(Aes128Cbc::Decrypt(std::span(cipher).first(15), key, iv));  // not whole blocks
    // Still 16 characters, with only the last one changed, so it passes the length check and the
    // mismatch can only show in the decrypted result.
    auto wrongKey = Aes128Cbc::Bytes("Nw7kQ2pX9vR4tL1n");
    auto wrong = Aes128Cbc::Decrypt(cipher, wrongKey, iv);
    // A wrong key almost always breaks the padding; if it happens to look valid, the text differs.
    EXPECT_TRUE(!wrong || wrong.value() != Bytes("hello"));
}

TEST(Base64Test, EncodesAndDecodesTheStandardVectors) {
    // RFC 4648, section 10.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    // The plain lengths 0 to 6 go twice through each remainder modulo 3, and so through no, two
    // and one padding characters.
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(Base64::Encode(plain), encoded);
        auto back = Base64::Decode(encoded);
        ASSERT_TRUE(back) << encoded;
        EXPECT_EQ(std::string(back.value().begin(), back.value().end()), plain);
    }
    // The bits of fb ff split into 62, 63 and 60, which are '+', '/' and '8'. This covers the two
    // symbols that the words above never produce.
    EXPECT_EQ(Base64::Encode(Hex("fbff")), "+/8=");
}

TEST(Base64Test, RefusesTextOutsideTheAlphabetOrBadlyPadded) {
    // In turn: a length that is no multiple of four, a line break, a space, a single digit holding
    // only 6 bits, padding in front, the URL alphabet's '-' and '_', and data after padding.
    for (std::string_view bad : {"Zg=", "Zm9v\n", "Zm 9v", "Z===", "=Zm9", "Zm9v-_==", "Zg==Zg=="})
        EXPECT_FALSE(Base64::Decode(bad)) << bad;
}

TEST(BZip2Test, RoundTripsEmptySmallAndLargeContent) {
    std::vector<uint8_t> large;
    // The product reaches about 2.38 billion, which overflows a signed int but fits uint32_t. The
    // 300000 bytes exceed the 100k block of level 1, so the stream needs several blocks.
    for (int i = 0; i < 300000; ++i) large.push_back(uint8_t((uint32_t(i) * 7919u) % 251u));
    for (const auto& data : {std::vector<uint8_t>{}, Bytes("{\"coin\":1200,\"name\":\"나무\"}"), large}) {
        auto packed = BZip2::Compress(data, 1);
        ASSERT_TRUE(packed) << packed.error();
        // Guards the reads of the first four bytes below.
        ASSERT_GE(packed.value().size(), 4u);
        EXPECT_EQ(std::string(packed.value().begin(), packed.value().begin() + 3), "BZh");
        EXPECT_EQ(packed.value()[3], '1');  // block size 1
        auto back = BZip2::Decompress(packed.value());
        ASSERT_TRUE(back) << back.error();
        EXPECT_EQ(back.value(), data);
    }
}

TEST(BZip2Test, RefusesTruncatedDamagedAndOversizedStreams) {
    std::vector<uint8_t> data;
    for (int i = 0; i < 5000; ++i) data.push_back(uint8_t(uint32_t(i) * 31u));
    auto packed = BZip2::Compress(data, 9).value();

    // The cuts leave nothing, part of the four-byte header, a start without its data, half the
    // stream, and all but the last byte.
    for (size_t cut : {size_t(0), size_t(3), size_t(10), packed.size() / 2, packed.size() - 1})
        EXPECT_FALSE(BZip2::Decompress(std::span(packed).first(cut))) << "cut at " << cut;

    auto damaged = packed;
    // XOR with a nonzero value is certain to change the byte while the length stays the same. It
    // works on a copy because packed is needed intact below.
    damaged[damaged.size() / 2] ^= 0x55;
    EXPECT_FALSE(BZip2::Decompress(damaged));

    auto trailing = packed;
    // The stream before this byte is complete, so the refusal is for the leftover byte alone.
    trailing.push_back(0);
    EXPECT_FALSE(BZip2::Decompress(trailing));

    // The second argument limits the unpacked size and is inclusive: the 5000 bytes of data fail
    // at 4999 and pass at 5000.
    EXPECT_FALSE(BZip2::Decompress(packed, 4999));
    EXPECT_TRUE(BZip2::Decompress(packed, 5000));
    // bzip2 block sizes run from 1 to 9, so 0 is refused.
    EXPECT_FALSE(BZip2::Compress(data, 0));
}
