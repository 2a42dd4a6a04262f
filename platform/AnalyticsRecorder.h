#pragma once
// The analytics and attribution stand-in: every event the game hands to an outside analytics
// service is kept in memory (tests read `events()`) and, when a file is given, appended to it as
// one JSON object per line, so that a tester can read what a level sent (with a file, memory
// keeps only the newest KeptWithFile events: the file holds them all):
//
//   {"sink":"app_event","name":"LEVEL_STARTED","params":{"LEVEL_NUMBER":12,...},"valueToSum":null}
//
// Parameters keep the order in which they were added. A file that cannot be written costs the
// line, never the game.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace platform {

// Empty (null), text, integer or a decimal.
using AnalyticsValue = std::variant<std::monostate, std::string, int32_t, double>;

struct AnalyticsParam {
    std::string key;
    AnalyticsValue value;
};

using AnalyticsParams = std::vector<AnalyticsParam>;

struct AnalyticsEvent {
    std::string sink;  // "app_event" or "attribution"
    std::string name;
    AnalyticsParams params;
    std::optional<float> valueToSum;

    // The value of `key`, or nullptr when the event has no such parameter.
    const AnalyticsValue* Find(const std::string& key) const;
};

class AnalyticsRecorder {
public:
    static constexpr const char* AppEventSink = "app_event";
    static constexpr const char* AttributionSink = "attribution";
    static constexpr const char* DefaultFileName = "analytics.jsonl";
    static constexpr size_t KeptWithFile = 16;

    // With an empty path the events stay in memory only.
    explicit AnalyticsRecorder(std::filesystem::path file = {});

    void Record(AnalyticsEvent event);
    const std::vector<AnalyticsEvent>& events() const { return events_; }
    void Clear() { events_.clear(); }
    const std::filesystem::path& file() const { return file_; }

    static std::string ToJsonLine(const AnalyticsEvent& event);

private:
    std::filesystem::path file_;
    std::vector<AnalyticsEvent> events_;
};

}  // namespace platform
