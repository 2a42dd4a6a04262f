#pragma once
// The test level service as the testers' screens use it: one question, "the level record of gid
// N", sent as an HTTP form POST (field "commands", a JSON command) to the service's host at
// "/saltmere/api.php". The answer is a JSON list whose first entry holds the record's JSON text in
// "result". A record that arrives is handed to the level cache as its last download, which then
// answers for that level; a failed or malformed answer changes nothing and says why.
//
//   TestLevelService::Instance()->Fetch(12, [](const TestLevelService::Reply& reply) {
//       if (reply.level) StartIt(*reply.level); else ShowError(reply.error);
//   });
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "data/records/LevelData.h"
#include "framework/services/Singleton.h"

class TestLevelService : public Singleton<TestLevelService> {
public:
    static constexpr const char* kPath = "/saltmere/api.php";

    struct Reply {
        std::optional<LevelData> level;  // the record, when one came for the asked level
        std::string error;               // otherwise why not
    };
    using Done = std::function<void(const Reply&)>;

    // The service's base address ("http://host:port"); the debug tools set it at start.
    std::string host;

    // The command text of the question for `gid` (with "sandbox": true for the old test lobby).
    static std::string CommandsText(int32_t gid, bool sandbox = false);
    // Reads an answer to the question for `gid`: the record, or what is wrong with the answer (not
    // a list, no "result" text, a record that does not parse or is of another level).
    static Reply ParseReply(const std::string& body, int32_t gid);

    // Asks for level `gid`; `done` runs once, on the main thread, after the record (if any) is in
    // the level cache. Without a host it answers an error on the next frame.
    void Fetch(int32_t gid, Done done, bool sandbox = false);
    int32_t requestsSent() const { return _sent; }
    // Answers (records or errors) that have come back from the service.
    int32_t answersReceived() const { return _answered; }

private:
    int32_t _sent = 0;
    int32_t _answered = 0;
};
