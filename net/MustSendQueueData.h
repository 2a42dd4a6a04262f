#pragma once
// The must-send store on disk: two files, each a JSON object with one member `eventList`, entry
// i of one belonging to entry i of the other. "MustSendMessages.dat" holds each stored event's
// request body as a JSON string, "MustSendMessagesType.dat" its request class name.
//
// Each file is written atomically, but a crash can still fall between the two writes. So the
// rebuild never trusts the pairing blindly: an event's own path and type name its class, and
// when the class-name entry disagrees (or is missing) the event's own class wins. The events
// file is the one that counts; the class-name file is a check.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/Json.h"
#include "net/NetEvent.h"

namespace VexaFramework::Network {

struct TestJSon {
    std::vector<std::string> eventList;
};
NESTWELL_JSON(TestJSon, eventList)

using MustSendStore = std::map<int32_t, std::shared_ptr<NetEvent>>;

class MustSendQueueData {
public:
    // The events file's text for `events` (ascending index order), with the class names in
    // `classNames`. The session token is never written: it is stamped when a request is sent.
    static std::string GetJSonString(const std::vector<std::shared_ptr<NetEvent>>& events,
                                     std::vector<std::string>& classNames);
    static std::string GetJSonString(const MustSendStore& store, std::vector<std::string>& classNames);
    // The class-name file's text.
    static std::string ClassNamesText(const std::vector<std::string>& classNames);

    // Rebuilds the store. `problems` (when given) gets one line per entry that could not be
    // rebuilt or whose class-name entry disagreed; rebuilt events are stored ones without
    // continuations (`isFromFailedCache` true, `isMustSend` false).
    static MustSendStore ToDic(const std::string& eventsText, const std::string& classNamesText,
                               std::vector<std::string>* problems = nullptr);

    // Adds `event` to the quarantine file at `path` (a JSON object with `eventList`, `typeList`
    // and `reasonList`, one entry per message), written atomically.
    static engine::Result<void> AppendToQuarantine(const std::filesystem::path& path, const NetEvent& event,
                                                   const std::string& reason);
};

}  // namespace VexaFramework::Network
