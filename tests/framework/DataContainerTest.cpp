// Containers saved as JSON text (plain or compressed) and loaded back, atomic replacement, the
// compressed file format and its checks, and the text loader's local path.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "TestFolders.h"
#include "engine/core/World.h"
#include "engine/io/BZip2.h"
#include "framework/util/DataContainerBase.h"
#include "framework/util/ZipUtil.h"

using namespace VexaFramework;
namespace fs = std::filesystem;

namespace Sample {
// A small container with a number and a list of names is saved and loaded through DataContainer,
// and ZipUtil is tested on files the helpers build byte by byte. A compressed file is a four-byte
// length followed by a bzip2 stream, and WithHeader lets the two disagree so that the checks on
// loading can be tried one at a time. The fixture gives each test its own folders and a world; the
// world's frames carry the answers of web requests, while local paths are answered inside the
// call.
struct LevelCache : DataContainer<LevelCache> {
    explicit LevelCache(bool compressed = false) : DataContainer(compressed, "cacheLevelData.dat") {}
    int32_t level = 0;
    std::vector<std::string> names;
};
// The fields named here make up the JSON text, in this order; FileName and IsDataReady stay out of
// it.
NESTWELL_JSON(LevelCache, level, names)
}  // namespace Sample

namespace {

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Lowest byte first: 258 gives 02 01 00 00. The cast to unsigned keeps the shifts plain for
// negative lengths too, so -1 gives four bytes of FF.
std::vector<uint8_t> Header(int32_t n) {
    uint32_t u = static_cast<uint32_t>(n);
    return {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
            static_cast<uint8_t>(u >> 24)};
}

// The length is taken as given and not checked against the content, which is how the tests make
// files that contradict themselves.
std::vector<uint8_t> WithHeader(int32_t n, const std::vector<uint8_t>& content) {
    std::vector<uint8_t> file = Header(n);
    auto stream = engine::BZip2::Compress(content, 1).value();
    file.insert(file.end(), stream.begin(), stream.end());
    return file;
}

class DataContainerTest : public ::testing::Test {
protected:
    // Declared before the world, so the folders exist before it is built and are still there while
    // it is torn down.
    TestFolders folders;
    engine::World world;
};

TEST_F(DataContainerTest, PlainContainerWritesExactlyItsJsonAndTheSecondSaveReplacesTheFirst) {
    Sample::LevelCache cache;
    cache.level = 3;
    cache.names = {"first", "a much longer second name"};
    cache.SaveDataToTextFile();
    cache.level = 4;
    // The second text is shorter than the first, so an overwrite that left old bytes behind the
    // new ones would fail the exact comparison below.
    cache.names = {"x"};
    cache.SaveDataToTextFile();
    EXPECT_EQ(ReadText(folders.data / "cacheLevelData.dat"), R"({"level":4,"names":["x"]})");
    Sample::LevelCache loaded;
    ASSERT_TRUE(loaded.LoadDataFromTextFile());
    EXPECT_EQ(loaded.level, 4);
    EXPECT_EQ(loaded.names, std::vector<std::string>{"x"});
    EXPECT_EQ(loaded.FileName, "cacheLevelData.dat");
    // Loading fills the fields but does not raise this flag.
    EXPECT_FALSE(loaded.IsDataReady);
}

TEST_F(DataContainerTest, CompressedContainerRoundTripsThroughTheLengthPrefixedStream) {
    Sample::LevelCache cache(true);
    cache.level = 77;
    cache.names = {"레벨"};
    cache.SaveDataToTextFile();
    std::string raw = ReadText(folders.data / "cacheLevelData.dat");
    std::string json = cache.ToJsonText();
    // This has to stop the test, since the next check steps four bytes into the text.
    ASSERT_GE(raw.size(), 4u);
    // The length 4 is passed explicitly because the header holds zero bytes, at which a plain C
    // string would end.
    EXPECT_EQ(
        std::string(raw.begin(), raw.begin() + 4),
        std::string(reinterpret_cast<const char*>(Header(static_cast<int32_t>(json.size())).data()), 4));
    // The bzip2 signature follows the length field directly, with the block size digit after it at
    // index 7.
    EXPECT_EQ(raw.substr(4, 3), "BZh");
    EXPECT_EQ(raw[7], '1');  // block size 1
    Sample::LevelCache loaded(true);
    ASSERT_TRUE(loaded.LoadDataFromTextFile());
    EXPECT_EQ(loaded.level, 77);
    EXPECT_EQ(loaded.names, std::vector<std::string>{"레벨"});
}

TEST_F(DataContainerTest, BadFileLeavesTheFieldsAsTheyWere) {
    Sample::LevelCache cache;
    cache.level = 9;
    // This is valid JSON with a text where a number belongs, so the failure comes from converting
    // the field and not from parsing.
    std::ofstream(folders.data / "cacheLevelData.dat") << R"({"level":"not a number"})";
    auto r = cache.LoadDataFromTextFile();
    EXPECT_FALSE(r);
    EXPECT_EQ(cache.level, 9);
    std::ofstream(folders.data / "cacheLevelData.dat", std::ios::trunc) << "{ torn";
    EXPECT_FALSE(cache.LoadDataFromTextFile());
    fs::remove(folders.data / "cacheLevelData.dat");
    EXPECT_FALSE(cache.LoadDataFromTextFile());
}

TEST_F(DataContainerTest, EmptyContentCompressesToZeroLengthAndAnEmptyStream) {
    auto* zip = ZipUtil::Instance();
    std::string path = (folders.data / "empty.dat").string();
    zip->CompressBytesToFile({}, path, 1);
    std::string raw = ReadText(path);
    EXPECT_EQ(raw.substr(0, 4), std::string(4, '\0'));
    // Empty content still gets a real bzip2 stream after the four zero bytes, and that stream
    // unpacks to nothing.
    EXPECT_EQ(engine::BZip2::Decompress(std::vector<uint8_t>(raw.begin() + 4, raw.end())).value().size(), 0u);
    EXPECT_TRUE(zip->DecompressBytesFromFile(path).empty());
}

TEST_F(DataContainerTest, LengthFieldMustMatchAndBrokenFilesAreRejected) {
    const std::vector<uint8_t> four{'a', 'b', 'c', 'd'};
    auto stream = engine::BZip2::Compress(four, 1).value();
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
    } cases[] = {
        {"stream ends before the length", WithHeader(10, four)},
        {"stream holds more than the length", WithHeader(2, four)},
        {"negative length", WithHeader(-1, four)},
        {"absurd length", WithHeader(ZipUtil::MaxContentLength + 1, four)},
        {"shorter than the length field", {0x04, 0x00}},
        {"stream cut short",
         [&] {
             auto f = WithHeader(4, four);
             // A bzip2 stream ends with an end marker and a checksum, so the length field and the
             // start stay right while the stream never finishes.
             f.resize(f.size() - 6);
             return f;
         }()},
        {"damaged stream",
         [&] {
             auto f = WithHeader(4, four);
             // The index lies behind the length field, inside the stream, and XOR with a nonzero
             // value is certain to change the byte.
             f[f.size() / 2 + 2] ^= 0x5a;
             return f;
         }()},
    };
    // Unpack reports a bad file in its result, while DecompressBytesFromFile, further down, throws
    // for the same content.
    for (const Case& c : cases) EXPECT_FALSE(ZipUtil::Unpack(c.file)) << c.what;
    auto good = ZipUtil::Unpack(WithHeader(4, four));
    ASSERT_TRUE(good) << good.error();
    EXPECT_EQ(good.value(), four);

    std::string path = (folders.data / "short.dat").string();
    auto bad = WithHeader(10, four);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bad.data()), static_cast<std::streamsize>(bad.size()));
    EXPECT_THROW(ZipUtil::Instance()->DecompressBytesFromFile(path), std::runtime_error);
    EXPECT_THROW(ZipUtil::Instance()->DecompressBytesFromFile((folders.data / "missing.dat").string()),
                 std::runtime_error);
}

TEST_F(DataContainerTest, LocalTextIsHandedOverOnceWithoutItsByteOrderMark) {
    auto* zip = ZipUtil::Instance();
    EXPECT_TRUE(world.IsPersistent(zip->gameObject()));
    std::string path = (folders.data / "texts.csv").string();
    // A hex escape runs on for as long as hex digits follow; the k ends the last one here, where a
    // letter from a to f would be drawn into it.
    std::ofstream(path, std::ios::binary) << "\xEF\xBB\xBFkey,텍스트\n";
    std::vector<std::string> got;
    zip->DownloadDataFromPath(path, [&](const std::string& text) { got.push_back(text); });
    // No frame has been stepped, so the callback ran inside the call.
    EXPECT_EQ(got, std::vector<std::string>{"key,텍스트\n"});
    got.clear();
    zip->DownloadDataFromPath((folders.data / "none.csv").string(),
                              [&](const std::string& text) { got.push_back(text); });
    // A missing file still gives one answer, an empty text, so a caller waiting for the callback
    // is not left hanging.
    EXPECT_EQ(got, std::vector<std::string>{""});
}

TEST_F(DataContainerTest, AddressesGoThroughTheWebRequestAndAnswerAfterTheCall) {
    auto* zip = ZipUtil::Instance();
    std::ofstream(folders.data / "episode.csv", std::ios::binary) << "a,b\n";
    // The file exists and can be read, so its empty answer below comes from where it lies and not
    // from its absence.
    fs::path outside = folders.root / "outside.txt";
    std::ofstream(outside) << "secret";
    struct Case {
        std::string address;
        std::string expected;
    } cases[] = {
        {"file://" + (folders.data / "episode.csv").string(), "a,b\n"},
        {"file://" + outside.string(), ""},  // not one of the game's folders
        {"file://" + (folders.data / "nothing.csv").string(), ""},
        {"http://127.0.0.1:1/never", ""},  // refused
    };
    for (const Case& c : cases) {
        std::vector<std::string> got;
        zip->DownloadDataFromPath(c.address, [&](const std::string& text) { got.push_back(text); });
        EXPECT_TRUE(got.empty()) << "answered inside the call: " << c.address;
        // Up to 200 frames, 3.2 seconds of game time, are stepped, stopping at the first answer.
        // Comparing the whole list afterwards also catches a second answer given in that same
        // frame.
        for (int i = 0; i < 200 && got.empty(); ++i) world.StepFrame(0.016);
        EXPECT_EQ(got, std::vector<std::string>{c.expected}) << c.address;
    }
}

}  // namespace
