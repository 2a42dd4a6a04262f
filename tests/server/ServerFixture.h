#pragma once
// A local server on a free loopback port over a copy of content/ and a fresh database in a
// temporary folder, with a clock the test moves, and raw HTTP requests as the game sends them.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "server/LocalServer.h"

namespace nestwell::server::test {

struct HttpReply {
    int status = 0;
    nlohmann::json body;
    std::string text;
};

struct Session {
    std::string tvUid;
    std::string token;
    std::string deviceId;
};

class ServerFixture : public ::testing::Test {
protected:
    // The key the test server checks purchase records with, as the platform store shares it.
    static constexpr const char* kReceiptKey = "test-receipt-key-0123456789abcdef";

    void SetUp() override;
    void TearDown() override;

    void StartServer();
    void RestartServer();

    HttpReply PostRaw(const std::string& path, const std::string& body,
                      const std::string& contentType = "application/json");
    HttpReply Post(const std::string& path, const nlohmann::json& body) { return PostRaw(path, body.dump()); }
    HttpReply Get(const std::string& path);

    // The envelope of the protocol for one message, with the session's ids and secret.
    static nlohmann::json Envelope(const Session& session, const std::string& path, int type,
                                   const std::string& eventId = "");
    // Logs a new device in with an empty player id.
    Session NewPlayer(const std::string& deviceId = "");
    HttpReply Send(const Session& session, const std::string& path, int type, nlohmann::json fields = {},
                   const std::string& eventId = "");
    // The player's record as a new login returns it.
    nlohmann::json UserRecord(const Session& session);
    nlohmann::json MyInfo(const Session& session) { return UserRecord(session)["myInfo"]; }
    nlohmann::json Career(const Session& session);
    static int Item(const nlohmann::json& myInfo, int iid);
    // Runs SQL on the database file directly (the server stopped), as an older version or a
    // damaged file would have it.
    void Sql(const std::string& statements) const;
    // The members of a purchase confirmation for a record the platform store would sign: the
    // order for `player` (the session's own player when empty), signed under `key`.
    static nlohmann::json SignedPurchase(const Session& session, const std::string& productId,
                                         const std::string& orderId, const std::string& purchaseType,
                                         const std::string& key = kReceiptKey,
                                         const std::string& player = "");

    std::filesystem::path _dir;
    std::filesystem::path _content;
    std::filesystem::path _db;
    std::atomic<int64_t> _now{1'800'000'000};
    // What the next StartServer passes on (a test sets them, then restarts).
    HttpFront::Limits _limits;
    std::string _hostName;
    bool _logRequests = false;
    std::unique_ptr<LocalServer> _server;
    int _devices = 0;
};

}  // namespace nestwell::server::test
