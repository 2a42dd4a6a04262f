/*
 * Runs a real server for each test on a temporary content folder and database, and plays the
 * device that talks to it. NewPlayer logs in and keeps the uid and token in a Session, Envelope
 * builds the members common to the messages, and Send adds a message's own fields and posts it.
 * The host name, limits and logging flag are handed over at start, so a change needs
 * RestartServer; _now is read live. The database and content files outlast a restart, but not
 * TearDown.
 */
#include "ServerFixture.h"
#include "NestwellPaths.h"

#include <sqlite3.h>

#include <random>

#include "engine/io/Hmac.h"

namespace nestwell::server::test {

void ServerFixture::SetUp() {
    std::random_device random;
    // A random name keeps tests that run in parallel apart.
    _dir = std::filesystem::temp_directory_path() / ("nestwell-server-test-" + std::to_string(random()));
    std::filesystem::create_directories(_dir);
    _content = _dir / "content";
    // The full content goes in first and the test tables are laid over it, so a file without a
    // test version keeps its normal contents. The other order would overwrite the test tables or
    // fail on them.
    std::filesystem::copy(NESTWELL_CONTENT_DIR, _content, std::filesystem::copy_options::recursive);
    // The rules are tested against fixed tables of their own, not the shipped numbers.
    std::filesystem::copy(
        NESTWELL_SERVER_TEST_CONTENT, _content,
        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    _db = _dir / "server.db";
    StartServer();
}

void ServerFixture::TearDown() {
    // The server may be missing if SetUp failed early. It is stopped and destroyed before its
    // folder goes, and the error code keeps a failed delete from throwing.
    if (_server)
        _server->Stop();
    _server.reset();
    std::error_code ec;
    std::filesystem::remove_all(_dir, ec);
}

void ServerFixture::StartServer() {
    // A new object each time, so what a test still finds after a restart was read from disk.
    _server = std::make_unique<LocalServer>();
    LocalServer::Options options;
    options.db = _db;
    options.content = _content;
    options.logRequests = _logRequests;
    options.limits = _limits;
    options.hostName = _hostName;
    // Called by the server while the test may be changing _now, hence the atomic load. It captures
    // the fixture, which must therefore outlive the server.
    options.clock = [this] { return _now.load(); };
    options.receiptKey = kReceiptKey;
    ASSERT_TRUE(_server->Start(options));
    ASSERT_GT(_server->Port(), 0);
}

void ServerFixture::RestartServer() {
    // The old server is stopped before the new one opens the same database.
    _server->Stop();
    StartServer();
}

HttpReply ServerFixture::PostRaw(const std::string& path, const std::string& body,
                                 const std::string& contentType) {
    httplib::Client client("127.0.0.1", _server->Port());
    auto result = client.Post(path.c_str(), body, contentType.c_str());
    HttpReply reply;
    // Without an answer the reply keeps its default values. A body that is not JSON does not throw
    // either: `body` is then a discarded value and `text` still holds what came.
    if (!result)
        return reply;
    reply.status = result->status;
    reply.text = result->body;
    reply.body = nlohmann::json::parse(result->body, nullptr, false);
    return reply;
}

nlohmann::json ServerFixture::SignedPurchase(const Session& session, const std::string& productId,
                                             const std::string& orderId, const std::string& purchaseType,
                                             const std::string& key, const std::string& player) {
    // ordered_json keeps the members in the order written here, where plain json would sort them
    // by name.
    nlohmann::ordered_json record = {{"orderId", orderId},
                                     {"productId", productId},
                                     {"player", player.empty() ? session.tvUid : player},
                                     {"purchaseTime", 1'800'000'000}};
    // Dumped once, and the same string is both signed and sent, because the signature covers exact
    // bytes. Another `key` or `player` lets a test make a receipt that does not match.
    const std::string data = record.dump();
    return {{"productID", productId},
            {"purchase_type", purchaseType},
            {"purchase_data", data},
            {"data_signature", engine::Hmac::Sha256Hex(key, data)}};
}

HttpReply ServerFixture::Get(const std::string& path) {
    httplib::Client client("127.0.0.1", _server->Port());
    auto result = client.Get(path.c_str());
    HttpReply reply;
    if (!result)
        return reply;
    reply.status = result->status;
    reply.text = result->body;
    reply.body = nlohmann::json::parse(result->body, nullptr, false);
    return reply;
}

nlohmann::json ServerFixture::Envelope(const Session& session, const std::string& path, int type,
                                       const std::string& eventId) {
    nlohmann::json body = {{"messageIdx", 7},         {"messageType", type},
                           {"version", 100},          {"uri", path},
                           {"tv_uid", session.tvUid}, {"device_id", session.deviceId},
                           {"device", "android"},     {"isFromFailedCache", false}};
    // The event id and token are left out when empty, not sent as "". A first login has no token
    // yet.
    if (!eventId.empty())
        body["eventId"] = eventId;
    if (!session.token.empty())
        body["session_token"] = session.token;
    return body;
}

Session ServerFixture::NewPlayer(const std::string& deviceId) {
    Session session;
    // Without a given id each call is a new device: device-1, device-2 and so on. Passing the same
    // id again logs in from the same device.
    session.deviceId = deviceId.empty() ? "device-" + std::to_string(++_devices) : deviceId;
    nlohmann::json body = Envelope(session, "/auth/login", 102);
    body.update({{"adID", ""}, {"fb_uid", ""}, {"fb_name", ""}, {"apple_uid", ""}});
    HttpReply reply = Post("/api/auth/login", body);
    EXPECT_EQ(reply.status, 200) << reply.text;
    session.tvUid = reply.body["data"]["myInfo"]["tv_uid"].get<std::string>();
    session.token = reply.body["session_token"].get<std::string>();
    return session;
}

HttpReply ServerFixture::Send(const Session& session, const std::string& path, int type,
                              nlohmann::json fields, const std::string& eventId) {
    nlohmann::json body = Envelope(session, path, type, eventId);
    // The fields go in last, so one named like an envelope member replaces it. Null fields are
    // skipped because `update` throws on anything but an object.
    if (fields.is_object())
        body.update(fields);
    // The "/api" prefix is only in the posted address; the "uri" member holds the path without it.
    return Post("/api" + path, body);
}

nlohmann::json ServerFixture::UserRecord(const Session& session) {
    // The record comes with the login reply, so this logs the player in again. The session passed
    // in is not changed.
    nlohmann::json body = Envelope(session, "/auth/login", 102);
    body.update({{"adID", ""}, {"fb_uid", ""}, {"fb_name", ""}, {"apple_uid", ""}});
    HttpReply reply = Post("/api/auth/login", body);
    EXPECT_EQ(reply.status, 200) << reply.text;
    return reply.body["data"];
}

nlohmann::json ServerFixture::Career(const Session& session) {
    HttpReply reply = Send(session, "/episode/info", 300, {{"slot_version", 0}});
    EXPECT_EQ(reply.status, 200) << reply.text;
    return reply.body["data"];
}

void ServerFixture::Sql(const std::string& statements) const {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(_db.string().c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    // EXPECT and not ASSERT, so a failed statement still reaches the lines that free the message
    // and close the database.
    EXPECT_EQ(sqlite3_exec(db, statements.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

int ServerFixture::Item(const nlohmann::json& myInfo, int iid) {
    for (const auto& item : myInfo["myItemList"])
        if (item["iid"] == iid)
            return item["item_cnt"].get<int>();
    // An item that is not listed counts as none held.
    return 0;
}

}  // namespace nestwell::server::test
