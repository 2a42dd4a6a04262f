// Outside data read through JsonReader: every fault names the source and the field path.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "data/defines/DataError.h"
#include "data/defines/JsonReader.h"

namespace {

// The DataError a call throws, or a failure when it throws none.
template <class Fn>
DataError Catch(Fn&& fn) {
    // The error is returned by value, so callers can inspect it after the handler has ended. Other
    // exception types pass through to the test framework. When nothing is thrown, the failure is
    // recorded without stopping the test, and an empty error gives the caller something to
    // compare.
    try {
        fn();
    } catch (const DataError& e) {
        return e;
    }
    ADD_FAILURE() << "no DataError";
    return DataError("", "", "");
}

class JsonReaderFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep the folders of tests running at the same time
        // apart, so one TearDown cannot delete another test's files.
        dir = std::filesystem::temp_directory_path() /
              ("nestwell-jsonreader-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path Write(const std::string& name, const std::string& text) {
        // The stream is a temporary, destroyed at the end of this statement. That flushes and
        // closes the file before its path is handed out for reading.
        std::ofstream(dir / name) << text;
        return dir / name;
    }
    std::filesystem::path dir;
};

}  // namespace

TEST_F(JsonReaderFileTest, MissingAndMalformedFilesNameTheFile) {
    const auto missing = dir / "nothing.json";
    DataError e = Catch([&] { JsonReader::ReadFile(missing); });
    EXPECT_EQ(e.source(), missing.string());
    EXPECT_NE(std::string(e.what()).find("file not found"), std::string::npos);

    const auto bad = Write("bad.json", "{\"a\": [1, 2");
    e = Catch([&] { JsonReader::ReadFile(bad); });
    EXPECT_EQ(e.source(), bad.string());
    EXPECT_NE(std::string(e.what()).find("not valid JSON"), std::string::npos);
}

TEST(JsonReaderTest, WrongTypesNameTheFullFieldPath) {
    const auto doc =
        nlohmann::json::parse(R"({"list": [{"flag": true}, {"flag": "yes"}], "n": 3.5, "big": 3000000000})");
    JsonReader root(doc, "specs.json");
    EXPECT_TRUE(root.Array("list").At(0).Bool("flag"));

    // The path grows with each step down: "list", then the zero-based "[1]", then ".flag". The
    // message joins source, path and reason with colons.
    DataError e = Catch([&] { root.Array("list").At(1).Bool("flag"); });
    EXPECT_EQ(e.source(), "specs.json");
    EXPECT_EQ(e.field(), "list[1].flag");
    EXPECT_EQ(std::string(e.what()), "specs.json: list[1].flag: expected a bool, found a text");

    // The same 3.5 is refused as an integer and accepted as a float, so a fraction is not silently
    // cut to 3.
    EXPECT_EQ(Catch([&] { root.Int("n"); }).field(), "n");
    EXPECT_FLOAT_EQ(root.Float("n"), 3.5f);
    // 3000000000 is above 2147483647, the largest 32-bit signed value. It is reported as out of
    // range rather than as a wrong type.
    EXPECT_EQ(Catch([&] { root.Int("big"); }).reason(), "integer out of range");
    EXPECT_EQ(Catch([&] { root.String("absent"); }).reason(), "missing");
    EXPECT_EQ(Catch([&] { root.Object("list"); }).reason(), "expected an object, found an array");
}

TEST(JsonReaderTest, OptionalFieldsDefaultOnlyWhenAbsent) {
    const auto doc = nlohmann::json::parse(R"({"a": 2, "b": "x"})");
    JsonReader root(doc, "f");
    EXPECT_EQ(root.Int("a", 7), 2);
    EXPECT_EQ(root.Int("z", 7), 7);
    // Present with the wrong type is still a fault, never silently the default.
    EXPECT_EQ(Catch([&] { root.Int("b", 7); }).field(), "b");
}

TEST(JsonReaderTest, UnknownKeysAreRefused) {
    const auto doc = nlohmann::json::parse(R"({"code": "b1", "IsDropEnabel": true})");
    JsonReader root(doc, "f");
    // The error names the key found in the document. The expected IsDropEnable, which is absent
    // here, is not reported, because this check looks only for extra keys.
    DataError e = Catch([&] { root.RejectUnknownKeys({"code", "IsDropEnable"}); });
    EXPECT_EQ(e.field(), "IsDropEnabel");
    EXPECT_EQ(e.reason(), "unknown field");
}
