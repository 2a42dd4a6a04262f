/*
 * Turns must-send events into text for the disk and back, as two texts whose lists run in step:
 * entry i of one holds an event's JSON, entry i of the other its class name. Reading prefers the
 * class found from an entry's path and message type, skips entries it cannot use and keeps the
 * rest. Events set aside go to a separate file with their type and a reason. session_token is
 * overwritten in each event body written, on a JSON copy, so the event in memory keeps its own.
 */
#include "net/MustSendQueueData.h"

#include <utility>

#include "engine/io/Assets.h"
#include "net/NetEventRegistry.h"

namespace VexaFramework::Network {

namespace {

// Three lists in step; the same index gives an event, its class and the reason, so entries must be
// added to all three together.
struct QuarantineFile {
    std::vector<std::string> eventList;
    std::vector<std::string> typeList;
    std::vector<std::string> reasonList;
};
NESTWELL_JSON(QuarantineFile, eventList, typeList, reasonList)

std::string StoredText(const NetEvent& event) {
    nlohmann::ordered_json body = event.ToJson();
    body["session_token"] = "";
    return engine::Json::Dump(body);
}

}  // namespace

std::string MustSendQueueData::GetJSonString(const std::vector<std::shared_ptr<NetEvent>>& events,
                                             std::vector<std::string>& classNames) {
    TestJSon file;
    for (const auto& event : events) {
        // Whatever its state in memory, it is a stored event once it is on disk.
        nlohmann::ordered_json body = event->ToJson();
        body["isFromFailedCache"] = true;
        body["session_token"] = "";
        file.eventList.push_back(engine::Json::Dump(body));
        // Appended without clearing first, so the vector has to come in empty for names and events
        // to line up.
        classNames.push_back(event->ClassName());
    }
    return engine::Json::Write(file);
}

std::string MustSendQueueData::GetJSonString(const MustSendStore& store,
                                             std::vector<std::string>& classNames) {
    std::vector<std::shared_ptr<NetEvent>> events;
    for (const auto& [index, event] : store) events.push_back(event);
    return GetJSonString(events, classNames);
}

std::string MustSendQueueData::ClassNamesText(const std::vector<std::string>& classNames) {
    // Class names reuse the TestJSon layout and so sit in its eventList, where ToDic looks for
    // them.
    return engine::Json::Write(TestJSon{classNames});
}

// An events text that does not parse gives an empty store; trouble with the names or a single
// entry is just noted. `problems` may be null.
MustSendStore MustSendQueueData::ToDic(const std::string& eventsText, const std::string& classNamesText,
                                       std::vector<std::string>* problems) {
    auto note = [problems](std::string text) {
        if (problems)
            problems->push_back(std::move(text));
    };
    MustSendStore store;
    auto events = engine::Json::Parse<TestJSon>(eventsText);
    if (!events) {
        note("events file: " + events.error());
        return store;
    }
    std::vector<std::string> names;
    if (!classNamesText.empty()) {
        auto parsed = engine::Json::Parse<TestJSon>(classNamesText);
        if (parsed)
            names = std::move(parsed.value().eventList);
        else
            note("class-name file: " + parsed.error());
    }
    // Noted but not fatal: with 3 events and 2 names, entry 2 gets an empty name and depends on
    // its path and type to be identified.
    if (names.size() != events.value().eventList.size())
        note("the class-name file lists " + std::to_string(names.size()) + " entries, the events file " +
             std::to_string(events.value().eventList.size()));

    const auto& list = events.value().eventList;
    for (size_t i = 0; i < list.size(); ++i) {
        // Each entry is JSON text inside a JSON string and needs a parse of its own.
        auto value = engine::Json::ParseValue(list[i]);
        if (!value || !value.value().is_object()) {
            note("entry " + std::to_string(i) + " is not a JSON object");
            continue;
        }
        const nlohmann::json& body = value.value();
        const std::string uri = body.value("uri", std::string());
        // -1 stands for a missing or non-integer type, so the lookup still runs with the path.
        const int32_t type = body.contains("messageType") && body["messageType"].is_number_integer()
                                 ? body["messageType"].get<int32_t>()
                                 : -1;
        const std::string own = NetEventRegistry::ClassNameFor(uri, static_cast<Enum_NetMessageType>(type));
        std::string className = i < names.size() ? names[i] : std::string();
        if (!own.empty() && className != own) {
            note("entry " + std::to_string(i) + ": class name '" + className + "' does not match its path " +
                 uri + ", read as " + own);
            className = own;
        }
        std::string error;
        std::shared_ptr<NetEvent> event = NetEventRegistry::Parse(className, body, error);
        if (!event) {
            note("entry " + std::to_string(i) + " (" + className + "): " + error);
            continue;
        }
        // Set after the parse, so these two values hold whatever the stored body said.
        event->isFromFailedCache = true;
        event->isMustSend = false;
        // emplace keeps what is there: of two entries with index 7 the first stays and the second
        // is dropped with a note.
        if (!store.emplace(event->messageIdx, event).second)
            note("entry " + std::to_string(i) + ": index " + std::to_string(event->messageIdx) +
                 " appears twice");
    }
    return store;
}

engine::Result<void> MustSendQueueData::AppendToQuarantine(const std::filesystem::path& path,
                                                           const NetEvent& event, const std::string& reason) {
    QuarantineFile file;
    // A missing, unreadable or unparsable file counts as empty, and the write below then puts a
    // file with this one entry in its place.
    if (std::filesystem::exists(path)) {
        auto text = engine::Assets::ReadText(path);
        if (text) {
            auto parsed = engine::Json::Parse<QuarantineFile>(text.value());
            if (parsed)
                file = std::move(parsed.value());
        }
    }
    file.eventList.push_back(StoredText(event));
    file.typeList.push_back(event.ClassName());
    file.reasonList.push_back(reason);
    return engine::Assets::WriteTextAtomic(path, engine::Json::Write(file));
}

}  // namespace VexaFramework::Network
