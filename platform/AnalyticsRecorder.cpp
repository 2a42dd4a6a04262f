/*
 * Writes each event as one line of JSON to an optional file and keeps events in memory for reading
 * back. Record drives both: with a path it opens the file, appends what ToJsonLine builds and
 * trims events_; with an empty path it only stores. The event is moved into events_ last, because
 * the line has to be built from it first.
 */
#include "platform/AnalyticsRecorder.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

namespace platform {

const AnalyticsValue* AnalyticsEvent::Find(const std::string& key) const {
    for (const AnalyticsParam& p : params)
        if (p.key == key)
            return &p.value;
    return nullptr;
}

AnalyticsRecorder::AnalyticsRecorder(std::filesystem::path file) : file_(std::move(file)) {}

std::string AnalyticsRecorder::ToJsonLine(const AnalyticsEvent& event) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // The ordered object keeps the order of params. Two params with the same key leave one entry,
    // which holds the later value.
    for (const AnalyticsParam& p : event.params) {
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::monostate>)
                    params[p.key] = nullptr;
                else
                    params[p.key] = v;
            },
            p.value);
    }
    nlohmann::ordered_json line;
    line["sink"] = event.sink;
    line["name"] = event.name;
    line["params"] = std::move(params);
    if (event.valueToSum)
        line["valueToSum"] = *event.valueToSum;
    else
        line["valueToSum"] = nullptr;
    // Indent -1 keeps the object on a single line, and the replace handler puts U+FFFD in place of
    // invalid UTF-8 where the default handler would throw.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void AnalyticsRecorder::Record(AnalyticsEvent event) {
    if (!file_.empty()) {
        std::error_code ec;
        if (file_.has_parent_path())
            std::filesystem::create_directories(file_.parent_path(), ec);
        std::ofstream out(file_, std::ios::app | std::ios::binary);
        if (out)
            out << ToJsonLine(event) << '\n';
    }
    // With a file the file is the record; memory keeps the newest few, so that a long run (the
    // first run's play time is reported every 5 s) does not grow without end.
    if (!file_.empty() && events_.size() >= KeptWithFile)
        events_.erase(events_.begin(),
                      events_.begin() + static_cast<std::ptrdiff_t>(events_.size() - KeptWithFile + 1));
    // With 16 events held the trim removes 16 - 16 + 1 = 1, so this push brings the count back to
    // 16.
    events_.push_back(std::move(event));
}

}  // namespace platform
