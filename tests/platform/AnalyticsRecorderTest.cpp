// The analytics stand-in keeps every event and writes one JSON object per line, parameters in
// the order they were added.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/io/Assets.h"
#include "platform/AnalyticsRecorder.h"

namespace {

using platform::AnalyticsEvent;
using platform::AnalyticsRecorder;

// Reads the file into lines without their line ends. A file that cannot be opened gives an empty
// list, so the callers' size checks fail cleanly. Tests call this while a recorder is still alive,
// so their counts hold only if each Record has already reached the file.
std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST(AnalyticsRecorder, WritesOneLinePerEventInTheOrderOfItsParameters) {
    std::filesystem::path dir = engine::Assets::PersistentDataPath() / "recorder-test";
    // The recorder appends, so lines left by an earlier test run would raise the counts. It also
    // has to create the folder itself, as nothing here does.
    std::filesystem::remove_all(dir);
    AnalyticsRecorder recorder(dir / "analytics.jsonl");
    // Z, A, M is deliberately not alphabetical, so a container that sorts its keys would fail. The
    // empty value of M must come out as null.
    recorder.Record(
        {"app_event", "LEVEL_STARTED", {{"Z", 1}, {"A", std::string("x")}, {"M", {}}}, std::nullopt});
    recorder.Record({"attribution", "af_ad_impression", {{"af_ad_type", std::string("Rewarded")}}, 2.5f});

    ASSERT_EQ(recorder.events().size(), 2u);
    std::vector<std::string> lines = Lines(dir / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    // Compared as raw text, because parsing into nlohmann::json sorts the keys and would hide
    // their order.
    EXPECT_EQ(
        lines[0],
        R"({"sink":"app_event","name":"LEVEL_STARTED","params":{"Z":1,"A":"x","M":null},"valueToSum":null})");
    auto second = nlohmann::json::parse(lines[1]);
    EXPECT_EQ(second["sink"], "attribution");
    EXPECT_EQ(second["params"]["af_ad_type"], "Rewarded");
    EXPECT_FLOAT_EQ(second["valueToSum"].get<float>(), 2.5f);

    // Opens the same file a second time, which stands for a later run: two lines are there and one
    // is added.
    AnalyticsRecorder again(dir / "analytics.jsonl");
    again.Record({"app_event", "X", {}, std::nullopt});
    EXPECT_EQ(Lines(dir / "analytics.jsonl").size(), 3u) << "a later run appends";
}

TEST(AnalyticsRecorder, WithAFileMemoryKeepsOnlyTheNewestEventsAndTheFileAll) {
    std::filesystem::path dir = engine::Assets::PersistentDataPath() / "recorder-bound-test";
    std::filesystem::remove_all(dir);
    AnalyticsRecorder withFile(dir / "analytics.jsonl");
    AnalyticsRecorder inMemory;
    // Three times the limit, so memory must drop events while the file keeps them. With a limit of
    // K the names run from E0 to E(3K-1), and the kept ones from E(2K) to E(3K-1).
    const size_t count = AnalyticsRecorder::KeptWithFile * 3;
    for (size_t i = 0; i < count; ++i) {
        withFile.Record({"app_event", "E" + std::to_string(i), {}, std::nullopt});
        inMemory.Record({"app_event", "E" + std::to_string(i), {}, std::nullopt});
    }
    EXPECT_EQ(Lines(dir / "analytics.jsonl").size(), count);
    // Must stop the test on failure, since front and back of an empty container are undefined.
    ASSERT_EQ(withFile.events().size(), AnalyticsRecorder::KeptWithFile);
    EXPECT_EQ(withFile.events().back().name, "E" + std::to_string(count - 1));
    EXPECT_EQ(withFile.events().front().name, "E" + std::to_string(count - AnalyticsRecorder::KeptWithFile));
    EXPECT_EQ(inMemory.events().size(), count) << "without a file every event is kept";
}

TEST(AnalyticsRecorder, AFileThatCannotBeWrittenCostsOnlyTheLine) {
    std::filesystem::path blocker = engine::Assets::PersistentDataPath() / "not-a-folder";
    // A plain file now sits where the recorder needs a folder, so its path can be neither created
    // nor opened. The temporary stream closes at the end of the statement.
    std::ofstream(blocker) << "x";
    AnalyticsRecorder recorder(blocker / "analytics.jsonl");
    recorder.Record({"app_event", "X", {{"K", 1.5}}, std::nullopt});
    ASSERT_EQ(recorder.events().size(), 1u);
    // Find gives a pointer to the value, or null for an unknown key, so this check comes before
    // the dereference below.
    ASSERT_NE(recorder.events()[0].Find("K"), nullptr);
    EXPECT_EQ(std::get<double>(*recorder.events()[0].Find("K")), 1.5);
    EXPECT_EQ(recorder.events()[0].Find("missing"), nullptr);
}

}  // namespace
