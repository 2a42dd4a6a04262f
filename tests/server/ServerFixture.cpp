#include "ServerFixture.h"
#include "NestwellPaths.h"

#include <sqlite3.h>

#include <random>

#include "TestPostgres.h"
#include "engine/io/Aes128Cbc.h"
#include "engine/io/Hmac.h"

namespace nestwell::server::test {

void ServerFixture::SetUp() {
    std::random_device random;
    _dir = std::filesystem::temp_directory_path() / ("nestwell-server-test-" + std::to_string(random()));
    std::filesystem::create_directories(_dir);
    _content = _dir / "content";
    std::filesystem::copy(NESTWELL_CONTENT_DIR, _content, std::filesystem::copy_options::recursive);
    // The rules are tested against fixed tables of their own, not the shipped numbers.
    std::filesystem::copy(
        NESTWELL_SERVER_TEST_CONTENT, _content,
        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    _db = _dir / "server.db";
    if (TestPostgres::Wanted()) {
        std::string whyNot;
        TestPostgres* cluster = TestPostgres::Shared(&whyNot);
        if (!cluster)
            GTEST_SKIP() << "no PostgreSQL to run against: " << whyNot;
        _dbUrl = cluster->NewDatabase();
        _db = _dbUrl;
    }
    StartServer();
}

void ServerFixture::TearDown() {
    if (_server)
        _server->Stop();
    _server.reset();
    std::error_code ec;
    std::filesystem::remove_all(_dir, ec);
}

void ServerFixture::StartServer() {
    _server = std::make_unique<LocalServer>();
    LocalServer::Options options;
    options.db = _db;
    options.content = _content;
    options.logRequests = _logRequests;
    options.limits = _limits;
    options.hostName = _hostName;
    options.clock = [this] { return _now.load(); };
    options.receiptKey = kReceiptKey;
    options.serviceKeys = {kOfferwallKey, kAdViewKey, kSocialKey};
    options.cipherKey = kCipherKey;
    options.cipherIv = kCipherIv;
    ASSERT_TRUE(_server->Start(options));
    ASSERT_GT(_server->Port(), 0);
}

std::optional<std::string> ServerFixture::QueryValue(const std::string& sql) {
    if (OnPostgres())
        return TestPostgres::Shared()->Query(_dbUrl, sql);
    sqlite3* db = nullptr;
    std::optional<std::string> value;
    if (sqlite3_open_v2(_db.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* query = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &query, nullptr) == SQLITE_OK &&
            sqlite3_step(query) == SQLITE_ROW && sqlite3_column_type(query, 0) != SQLITE_NULL)
            value = reinterpret_cast<const char*>(sqlite3_column_text(query, 0));
        sqlite3_finalize(query);
    }
    sqlite3_close(db);
    return value;
}

void ServerFixture::RestartServer() {
    _server->Stop();
    StartServer();
}

HttpReply ServerFixture::PostRaw(const std::string& path, const std::string& body,
                                 const std::string& contentType) {
    httplib::Client client("127.0.0.1", _server->Port());
    auto result = client.Post(path.c_str(), body, contentType.c_str());
    HttpReply reply;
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
    nlohmann::ordered_json record = {{"orderId", orderId},
                                     {"productId", productId},
                                     {"player", player.empty() ? session.tvUid : player},
                                     {"purchaseTime", 1'800'000'000}};
    const std::string data = record.dump();
    return {{"productID", productId},
            {"purchase_type", purchaseType},
            {"purchase_data", data},
            {"data_signature", engine::Hmac::Sha256Hex(key, data)}};
}

nlohmann::json ServerFixture::OfferwallCallback(const Session& session, const std::string& transactionId,
                                                int currency, const std::string& key,
                                                const std::string& player) {
    nlohmann::ordered_json record = {{"transactionId", transactionId},
                                     {"player", player.empty() ? session.tvUid : player},
                                     {"currency", currency},
                                     {"offerId", "offer_install_bloom_garden"},
                                     {"time", 1'800'000'000}};
    const std::string data = record.dump();
    return {{"data", data}, {"signature", engine::Hmac::Sha256Hex(key, data)}};
}

HttpReply ServerFixture::SendOfferwall(const Session& session, int currency, const nlohmann::json& callbacks,
                                       const std::string& cipherKey) {
    nlohmann::json inner = Envelope(session, "/ad/get_reward_tabjoy", 515);
    inner["messageIdx"] = 0;
    inner["currency"] = currency;
    inner["callbacks"] = callbacks;
    auto camt = engine::Aes128Cbc::EncryptToBase64(inner.dump(), engine::Aes128Cbc::Bytes(cipherKey),
                                                   engine::Aes128Cbc::Bytes(kCipherIv));
    EXPECT_TRUE(camt);
    return PostRaw("/api/ad/get_reward_tabjoy", nlohmann::json{{"camt", camt.value()}}.dump());
}

nlohmann::json ServerFixture::SignedView(const Session& session, const std::string& placement,
                                         const std::string& viewId, int64_t time, const std::string& key,
                                         const std::string& player) {
    nlohmann::ordered_json record = {{"viewId", viewId},
                                     {"player", player.empty() ? session.tvUid : player},
                                     {"placement", placement},
                                     {"adUnit", "a04e6d2c9b7f1358"},
                                     {"time", time}};
    const std::string data = record.dump();
    return {{"view_data", data}, {"view_signature", engine::Hmac::Sha256Hex(key, data)}};
}

std::string ServerFixture::SocialToken(const std::string& socialId, const std::string& deviceId,
                                       int64_t expiresAt, const std::string& key, const std::string& appId) {
    nlohmann::ordered_json record = {
        {"socialId", socialId},          {"firstName", "Sam"},    {"appId", appId}, {"deviceId", deviceId},
        {"issuedAt", expiresAt - 86400}, {"expiresAt", expiresAt}};
    const std::string data = record.dump();
    return data + "." + engine::Hmac::Sha256Hex(key, data);
}

HttpReply ServerFixture::LoginWithSocial(const Session& session, const std::string& fbUid,
                                         const std::string& token) {
    nlohmann::json body = Envelope(session, "/auth/login", 102);
    body.update(
        {{"adID", ""}, {"fb_uid", fbUid}, {"fb_name", "Sam"}, {"apple_uid", ""}, {"fb_token", token}});
    HttpReply reply = Post("/api/auth/login", body);
    EXPECT_EQ(reply.status, 200) << reply.text;
    return reply;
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
    if (!eventId.empty())
        body["eventId"] = eventId;
    if (!session.token.empty())
        body["session_token"] = session.token;
    return body;
}

Session ServerFixture::NewPlayer(const std::string& deviceId) {
    Session session;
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
    if (fields.is_object())
        body.update(fields);
    return Post("/api" + path, body);
}

nlohmann::json ServerFixture::UserRecord(const Session& session) {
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
    if (OnPostgres()) {
        TestPostgres::Shared()->Exec(_dbUrl, statements);
        return;
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(_db.string().c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, statements.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

int ServerFixture::Item(const nlohmann::json& myInfo, int iid) {
    for (const auto& item : myInfo["myItemList"])
        if (item["iid"] == iid)
            return item["item_cnt"].get<int>();
    return 0;
}

}  // namespace nestwell::server::test
