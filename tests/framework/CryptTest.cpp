// The request cipher: lengths of the Base64 cipher text, a known answer, the round trip under
// the settings' key and IV, wrong key lengths, and the settings lookup with its overrides.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>

#include "TestFolders.h"
#include "engine/io/Aes128Cbc.h"
#include "framework/services/Settings.h"
#include "framework/util/Crypt.h"

using namespace VexaFramework;

namespace {

// The tests drive Crypt's static functions with keys whose answers can be worked out or checked by
// a second route, then the Settings lookup. UseKeys puts a key and IV in place for the calls to
// EncryptRJ128 that follow, so a test installs its own pair before it encrypts. EncryptRJ128ToByte
// takes both as arguments and needs no such step. The settings test works on process-wide state,
// the environment and the loaded file, and puts both back before it ends.
std::span<const uint8_t> Bytes(const std::string& s) {
    return engine::Aes128Cbc::Bytes(s);
}

TEST(CryptTest, CipherTextLengthFollowsThePaddedBlocks) {
    struct Case {
        std::string text;
        size_t base64Length;
    } cases[] = {
        {"", 24},                                  // one block of padding only
        {"0123456789abcdef", 44},                  // 16 bytes: a whole padding block follows
        {"0123456789abcde", 24},                   // 15 bytes fit one block
        {"가나다라마바사아자차카타파하가나", 88},  // 16 characters, 48 UTF-8 bytes: four blocks
    };
    ASSERT_TRUE(Crypt::UseKeys("keyofthisrun0016", "ivofthisrun00016"));
    // Padding adds 1 to 16 bytes, so n bytes become (n / 16 + 1) * 16, and Base64 turns each
    // started group of 3 into 4 characters. For 48 bytes that is 64 of cipher text, 22 groups, 88
    // characters.
    for (const Case& c : cases) {
        std::string out = Crypt::EncryptRJ128(c.text);
        EXPECT_EQ(out.size(), c.base64Length) << c.text;
        EXPECT_EQ(out.find('\n'), std::string::npos);
    }
    // One block of 16 bytes is five groups of three and one byte over; that byte takes two
    // characters and two padding signs, at index 22.
    EXPECT_EQ(Crypt::EncryptRJ128("").substr(22), "==");
}

TEST(CryptTest, KnownAnswerUnderAGivenKeyAndIv) {
    EXPECT_EQ(Crypt::EncryptRJ128ToByte(R"({"uid":42,"reward":100})", Bytes("0123456789abcdef"),
                                        Bytes("fedcba9876543210")),
              "L3PgRBjSL9hTUN32FoEy5vgAvMynt3+RZtK5QNLLzp4=");
}

TEST(CryptTest, SameTextSameOutputAndItDeciphersUnderTheKeysInUse) {
    const std::string text = R"({"camt":"보상","n":1})";
    const std::string key = "keyofthisrun0016";
    const std::string iv = "ivofthisrun00016";
    // A wrong length is refused here by the return value, whereas EncryptRJ128ToByte throws for
    // it.
    EXPECT_FALSE(Crypt::UseKeys("short", iv));
    ASSERT_TRUE(Crypt::UseKeys(key, iv));
    std::string once = Crypt::EncryptRJ128(text);
    EXPECT_EQ(Crypt::EncryptRJ128(text), once);
    auto back = engine::Aes128Cbc::DecryptFromBase64(once, Bytes(key), Bytes(iv));
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(std::string(back.value().begin(), back.value().end()), text);
    EXPECT_TRUE(std::equal(key.begin(), key.end(), Crypt::ByteKey128().begin()));
}

TEST(CryptTest, KeyOrIvOfTheWrongLengthThrows) {
    EXPECT_THROW(Crypt::EncryptRJ128ToByte("x", Bytes("short"), Bytes("fedcba9876543210")),
                 std::runtime_error);
    EXPECT_THROW(Crypt::EncryptRJ128ToByte("x", Bytes("0123456789abcdef"), Bytes("0123456789abcdef0")),
                 std::runtime_error);
}

TEST(CryptTest, RandomKeyDependsOnLengthAndSeedAloneAndUsesLettersAndDigits) {
    std::string a = Crypt::RandomKey(16, 1234);
    // A call with another length and seed in between would shift the next result if the generator
    // kept state across calls.
    Crypt::RandomKey(5, 99);
    EXPECT_EQ(Crypt::RandomKey(16, 1234), a);
    EXPECT_NE(Crypt::RandomKey(16, 1235), a);
    EXPECT_EQ(a.size(), 16u);
    for (char c : Crypt::RandomKey(500, 7)) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << c;
    EXPECT_EQ(Crypt::RandomKey(0, 7), "");
}

TEST(CryptTest, SettingsComeFromTheNamedFileAndTheEnvironmentWins) {
    TestFolders folders;
    auto file = folders.root / "settings.json";
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // Reload reads it.
    std::ofstream(file) << R"({"cipher": {"key": "fromthefile00000", "iv": 12}})";
    ::setenv("NESTWELL_SETTINGS", file.c_str(), 1);
    Settings::Reload();
    EXPECT_EQ(Settings::GetText("cipher.key", "NESTWELL_TEST_KEY_UNSET"), "fromthefile00000");
    EXPECT_EQ(Settings::GetText("cipher.iv"), std::nullopt);  // not a text
    EXPECT_EQ(Settings::GetText("cipher.missing"), std::nullopt);
    ::setenv("NESTWELL_TEST_KEY", "fromtheenv000000", 1);
    // The variable was set after Reload and is still seen, so the lookup reads the environment on
    // the call itself.
    EXPECT_EQ(Settings::GetText("cipher.key", "NESTWELL_TEST_KEY"), "fromtheenv000000");
    ::unsetenv("NESTWELL_TEST_KEY");
    ::unsetenv("NESTWELL_SETTINGS");
    // Without this second load, later tests would still see the values of this test's file.
    Settings::Reload();
}

}  // namespace
