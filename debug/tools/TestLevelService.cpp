/*
 * Fetches one level record over HTTP and turns the answer into a LevelData or an error text. Fetch
 * posts the text from CommandsText to the host, passes the body to ParseReply, and hands a good
 * record to the level cache before the caller's callback runs. The host must be set beforehand, or
 * Fetch reports an error without sending anything.
 */
#include "debug/tools/TestLevelService.h"

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/io/HttpClient.h"
#include "framework/services/SharedLog.h"
#include "level/flow/LevelCache.h"

// For gid 12 without sandbox the text is
// {"cmd":"get_data","id":0,"params":{"from":"spec_game","op":"select","where":{"gid":12}}}; the
// library writes the keys in alphabetical order.
std::string TestLevelService::CommandsText(int32_t gid, bool sandbox) {
    nlohmann::json command = {{"cmd", "get_data"}, {"id", 0}};
    if (sandbox)
        command["sandbox"] = true;
    command["params"] = {{"op", "select"}, {"from", "spec_game"}, {"where", {{"gid", gid}}}};
    return command.dump();
}

TestLevelService::Reply TestLevelService::ParseReply(const std::string& body, int32_t gid) {
    Reply reply;
    const nlohmann::json answer = nlohmann::json::parse(body, nullptr, false);
    if (answer.is_discarded() || !answer.is_array() || answer.empty() || !answer[0].is_object()) {
        reply.error =
            "the test level service's answer for level " + std::to_string(gid) + " is not a list of rows";
        return reply;
    }
    const auto result = answer[0].find("result");
    if (result == answer[0].end() || !result->is_string()) {
        reply.error = "the test level service has no record text for level " + std::to_string(gid);
        return reply;
    }
    // "result" is a string that itself contains JSON, hence the second parse.
    const nlohmann::json record = nlohmann::json::parse(result->get<std::string>(), nullptr, false);
    if (record.is_discarded()) {
        reply.error =
            "the record of level " + std::to_string(gid) + " from the test level service is not JSON";
        return reply;
    }
    // A std::exception thrown while the record is read becomes the reply's error, so Fetch still
    // reaches its callback.
    try {
        LevelData level = LevelData::FromJson(record, "test level service, level " + std::to_string(gid));
        // Checked before reply.level is filled, so a record of level 13 sent for level 12 ends as
        // an error and stays out of the cache.
        if (level.gid != gid) {
            reply.error = "the test level service answered level " + std::to_string(level.gid) +
                          " for level " + std::to_string(gid);
            return reply;
        }
        reply.level = std::move(level);
    } catch (const std::exception& e) {
        reply.error = e.what();
    }
    return reply;
}

void TestLevelService::Fetch(int32_t gid, Done done, bool sandbox) {
    auto http = engine::World::Current().GetService<engine::HttpClient>();
    if (host.empty() || !http) {
        // With a client the error is deferred, so the callback does not run inside the caller's
        // own call. Without one there is nothing to defer on and `done` runs before Fetch returns,
        // so callers must have their state ready first.
        Reply reply{std::nullopt, "no test level service is set"};
        if (http)
            http->Defer([done = std::move(done), reply] {
                if (done)
                    done(reply);
            });
        else if (done)
            done(reply);
        return;
    }
    ++_sent;
    http->PostForm(host + kPath, {{"commands", CommandsText(gid, sandbox)}},
                   {.headers = {}, .connectTimeout = 5, .timeout = 10},
                   [self = engine::WeakRef<TestLevelService>(this), gid,
                    done = std::move(done)](const engine::HttpResponse& response) {
                       // Counted before the outcome is looked at, so failed requests count too. If
                       // the service object is gone, the counting is skipped and the caller still
                       // gets the reply.
                       if (TestLevelService* service = self.Get())
                           ++service->_answered;
                       Reply reply;
                       // The client's own error text comes first; when it is empty the body is
                       // quoted, which is where TestLevelServer puts its reason, such as
                       // {"error":"no level 152"}.
                       if (!response.ok())
                           reply.error = "the test level service did not answer level " +
                                         std::to_string(gid) + ": " +
                                         (response.error.empty() ? response.body : response.error);
                       else
                           reply = ParseReply(response.body, gid);
                       if (reply.level)
                           LevelCache::UpdateLevelData(*reply.level);
                       else
                           VexaFramework::SharedLog::Error("[TestLevelService] " + reply.error);
                       if (done)
                           done(reply);
                   });
}
