// Who may ask: the device binding of a player, the session secret on every later request, and
// the error bodies of refused requests.
#include "ServerFixture.h"

#include <fstream>
#include <iterator>

#include "server/store/PlayerStore.h"

namespace nestwell::server::test {
namespace {

using nlohmann::json;

// Logs devices in on a running server and checks which player and session they get, then which
// later requests that session may make. Most tests take a Session from NewPlayer, send requests
// with it or with an altered copy, and compare the status, the error body and the player's data.
// Works probes a session with one harmless request, and FileBytes reads the raw SQLite files so
// that a test can search them for tokens. The lifetime test moves _now instead of waiting, and the
// upgrade test stops the server before it edits the database.
class AuthTest : public ServerFixture {
protected:
    bool Works(const Session& session) { return Send(session, "/episode/info", 300).status == 200; }
    // Every byte the server has written: the database, its write-ahead log and its shared memory.
    std::string FileBytes() const {
        std::string bytes;
        // A side file that does not exist leaves the stream closed, so its iterator range is empty
        // and adds nothing. SQLite may remove both side files on a clean close.
        for (const char* suffix : {"", "-wal", "-shm"}) {
            std::ifstream in(_db.string() + suffix, std::ios::binary);
            bytes.append(std::istreambuf_iterator<char>(in), {});
        }
        return bytes;
    }
};

TEST_F(AuthTest, LoginWithoutPlayerIdMakesOnePlayerPerDevice) {
    Session first = NewPlayer("device-a");
    EXPECT_FALSE(first.tvUid.empty());
    // Only a lower bound, so the token may grow without breaking this test.
    EXPECT_GE(first.token.size(), 32u);

    Session again = NewPlayer("device-a");
    EXPECT_EQ(again.tvUid, first.tvUid);
    // Each login gives out a token of its own.
    EXPECT_NE(again.token, first.token);

    Session other = NewPlayer("device-b");
    EXPECT_NE(other.tvUid, first.tvUid);
    EXPECT_NE(other.token, first.token);
}

TEST_F(AuthTest, LoginReplyCarriesRecordGameSpecAndSecret) {
    Session session;
    session.deviceId = "device-x";
    // The login is posted by hand rather than through NewPlayer because the test looks at the
    // whole reply, not just the Session made from it.
    json body = Envelope(session, "/auth/login", 102);
    body.update({{"adID", ""}, {"fb_uid", ""}, {"fb_name", ""}, {"apple_uid", ""}});
    HttpReply reply = Post("/api/auth/login", body);
    ASSERT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body["result"], true);
    EXPECT_EQ(reply.body["messageIdx"], 7);
    EXPECT_EQ(reply.body["error"], 0);
    EXPECT_TRUE(reply.body["session_token"].is_string());
    EXPECT_EQ(reply.body["data"]["is_new"], true);
    EXPECT_EQ(reply.body["data"]["lifeData"]["life_count"], 5);
    EXPECT_TRUE(reply.body["game_spec"]["optionList"].is_array());
}

TEST_F(AuthTest, DeviceRegistrationTellsNewFromKnownDevices) {
    Session session;
    session.deviceId = "device-r";
    HttpReply first = Post("/api/auth/device", Envelope(session, "/auth/device", 101));
    ASSERT_EQ(first.status, 200) << first.text;
    EXPECT_EQ(first.body["data"]["is_new"], true);
    EXPECT_FALSE(first.body["data"]["tv_uid"].get<std::string>().empty());
    EXPECT_TRUE(first.body["data"]["version_info"]["bundle_ver"].is_number_integer());
    EXPECT_TRUE(first.body["session_token"].is_string());

    // The session still has no tvUid, so the device id is all that ties this request to the first
    // one.
    HttpReply second = Post("/api/auth/device", Envelope(session, "/auth/device", 101));
    EXPECT_EQ(second.body["data"]["is_new"], false);
    EXPECT_EQ(second.body["data"]["tv_uid"], first.body["data"]["tv_uid"]);
}

TEST_F(AuthTest, ClaimedPlayerIdFromAnotherDeviceGetsNoSession) {
    Session owner = NewPlayer("owner-device");
    Session thief;
    thief.deviceId = "thief-device";
    thief.tvUid = owner.tvUid;  // the id is shown on the title screen
    json body = Envelope(thief, "/auth/login", 102);
    body.update({{"adID", ""}, {"fb_uid", ""}, {"fb_name", ""}, {"apple_uid", ""}});
    HttpReply reply = Post("/api/auth/login", body);
    EXPECT_EQ(reply.status, 401);
    EXPECT_EQ(reply.body["result"], false);
    EXPECT_EQ(reply.body["error"], 401);
    EXPECT_EQ(reply.body["error_name"], "UnauthorizedError");
    // The raw text is searched, not a single member, so the owner's token would be found wherever
    // the reply carried it.
    EXPECT_EQ(reply.text.find(owner.token), std::string::npos);
    EXPECT_FALSE(reply.body.contains("data"));
}

TEST_F(AuthTest, ClaimedSocialIdLinksNoProgress) {
    Session owner = NewPlayer("owner-device");
    // The owner wins a level first, so there is progress that a link could hand over. Without it
    // the level check at the end would prove little.
    ASSERT_EQ(Send(owner, "/game/end", 107, {{"gid", 1}, {"game_result", true}, {"earn_coins", 10}}).status,
              200);
    Session stranger;
    stranger.deviceId = "stranger-device";
    json body = Envelope(stranger, "/auth/login", 102);
    body.update({{"adID", ""}, {"fb_uid", "fb-of-owner"}, {"fb_name", "Owner"}, {"apple_uid", ""}});
    HttpReply reply = Post("/api/auth/login", body);
    // The claimed fb_uid is no error: the login succeeds, but with a player of the stranger's own
    // that starts at level 1.
    ASSERT_EQ(reply.status, 200);
    EXPECT_NE(reply.body["data"]["myInfo"]["tv_uid"], owner.tvUid);
    EXPECT_EQ(reply.body["data"]["myInfo"]["current_game_level"], 1);
}

TEST_F(AuthTest, WrongSecretIsRefusedWith401AndChangesNothing) {
    Session owner = NewPlayer();
    json before = MyInfo(owner);
    struct Case {
        const char* name;
        std::string tvUid;
        std::string token;
    };
    // Each case spoils one part of a session that otherwise works. The wrong token keeps the right
    // length, so a length check alone cannot refuse it, and substr(1) drops one character, so that
    // a comparison over the shorter length would be noticed. The last two pair a real token with
    // an id it does not belong to.
    const Case cases[] = {
        {"wrong token", owner.tvUid, std::string(owner.token.size(), 'a')},
        {"no token", owner.tvUid, ""},
        {"token of a shorter length", owner.tvUid, owner.token.substr(1)},
        {"unknown player", "no-such-player", owner.token},
        {"empty player id", "", owner.token},
    };
    for (const Case& c : cases) {
        Session forged{c.tvUid, c.token, owner.deviceId};
        // The first element fixes the type as a pair of const char* and int, and the plain braces
        // after it are converted to that type.
        for (auto [path, type] : {std::pair{"/game/end", 107}, {"/item/buy", 305}, {"/episode/info", 300}}) {
            // One set of fields serves all three paths. They ask for coins and an item, so a
            // request let through by mistake would have something to change.
            HttpReply reply =
                Send(forged, path, type,
                     {{"gid", 1}, {"game_result", true}, {"earn_coins", 10}, {"iid", 2}, {"bundle_id", 1}});
            EXPECT_EQ(reply.status, 401) << c.name << " " << path;
            EXPECT_EQ(reply.body["error"], 401) << c.name;
            EXPECT_EQ(reply.body["error_name"], "UnauthorizedError") << c.name;
        }
    }
    // Compared once, after all 15 refused requests (5 cases on 3 paths). A difference shows that
    // one of them had an effect, but not which.
    EXPECT_EQ(MyInfo(owner), before);
}

TEST_F(AuthTest, VersionCheckNeedsNoPlayer) {
    Session nobody;
    nobody.deviceId = "device-v";
    json body = Envelope(nobody, "/auth/version", 100);
    body["locale"] = "en";
    HttpReply reply = Post("/api/auth/version", body);
    ASSERT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body["result"], true);
    for (const char* member :
         {"version", "force_update", "title", "message", "link", "lang_en_ver", "bundle_ver"})
        EXPECT_TRUE(reply.body["data"].contains(member)) << member;
}

TEST_F(AuthTest, SessionTokensEndAfterTheirLifetimeAndEachLoginGivesANewOne) {
    Session first = NewPlayer("device-s");
    // With L for kSessionSeconds, the first token starts at 0 and the second at L/2. At L the
    // first has ended and the second is half used; at 3L/2 the second has ended too. Each token
    // was used successfully half a lifetime before it was refused, so use does not extend it.
    _now += kSessionSeconds / 2;
    Session second = NewPlayer("device-s");
    // A token given out before still works within its own lifetime (a message may be on its way).
    EXPECT_TRUE(Works(first));
    EXPECT_TRUE(Works(second));
    _now += kSessionSeconds / 2;
    EXPECT_FALSE(Works(first));
    EXPECT_TRUE(Works(second));
    _now += kSessionSeconds / 2;
    EXPECT_FALSE(Works(second));
    // The login renews it.
    Session renewed = NewPlayer("device-s");
    EXPECT_EQ(renewed.tvUid, first.tvUid);
    EXPECT_TRUE(Works(renewed));

    // Only the newest few are kept.
    std::vector<Session> logins;
    // One login more than the server keeps, so the oldest of them drops out. The test does not
    // move _now here, so the count ends that session and not its age.
    for (int i = 0; i < kSessionsKept + 1; ++i) logins.push_back(NewPlayer("device-s"));
    EXPECT_FALSE(Works(logins.front()));
    EXPECT_TRUE(Works(logins.back()));
}

TEST_F(AuthTest, TheDatabaseHoldsNoSessionTokenAsItStands) {
    // A PostgreSQL database is not a file the test can read, so the tables are asked instead: no
    // token_hash may equal the token, and no player record may contain it. QueryValue gives the
    // count as text, hence the comparison with "0".
    if (OnPostgres()) {
        for (const Session& session : {NewPlayer(), NewPlayer()}) {
            EXPECT_EQ(QueryValue("SELECT COUNT(*) FROM sessions WHERE token_hash = '" + session.token + "'"),
                      "0");
            EXPECT_EQ(QueryValue("SELECT COUNT(*) FROM players WHERE user_json || state_json LIKE '%" +
                                 session.token + "%'"),
                      "0");
            EXPECT_TRUE(Works(session));
        }
        return;
    }
    std::vector<Session> sessions = {NewPlayer(), NewPlayer(), NewPlayer()};
    // A second login on the first device, so one player holds two tokens and both are searched
    // for.
    sessions.push_back(NewPlayer(sessions[0].deviceId));
    RestartServer();  // everything written out, the log folded in
    const std::string bytes = FileBytes();
    // Searching an empty string finds nothing, so without this check an unreadable file would let
    // every search below pass.
    ASSERT_FALSE(bytes.empty());
    for (const Session& session : sessions) {
        EXPECT_EQ(bytes.find(session.token), std::string::npos);
        // The sessions were made before the restart, so this also shows that they are kept in the
        // database and not only in memory.
        EXPECT_TRUE(Works(session));
    }
}

TEST_F(AuthTest, AFileWithTokensInTheClearIsUpgradedAndItsPlayersKeepTheirSessions) {
    if (OnPostgres())
        GTEST_SKIP() << "an upgrade of SQLite files written before sessions were hashed";
    Session player = NewPlayer();
    const json battery = BatteryView(player, "view-before-upgrade");
    // The view is applied once before the upgrade, under an event id that is used again at the
    // end.
    ASSERT_EQ(Send(player, "/ad/view", 518, battery, "before-upgrade").body["result"], true);
    int batteries = MyInfo(player)["battery"];
    _server->Stop();
    // The file as the server wrote it before tokens were hashed and events dated.
    Sql("UPDATE players SET session_token = '" + player.token +
        "';"
        "DROP TABLE sessions;"
        "DROP INDEX applied_events_time;"
        "ALTER TABLE applied_events DROP COLUMN request_hash;"
        "ALTER TABLE applied_events DROP COLUMN applied_at;");
    // Shows that the search does find a clear token in this file. Otherwise the opposite check
    // after the restart could pass for the wrong reason.
    ASSERT_NE(FileBytes().find(player.token), std::string::npos);
    StartServer();

    EXPECT_EQ(FileBytes().find(player.token), std::string::npos);
    EXPECT_TRUE(Works(player));
    // The same event with the same view again. Its row has lost request_hash and applied_at, yet
    // it must still count as applied, so the battery count stays the same.
    Send(player, "/ad/view", 518, battery, "before-upgrade");
    EXPECT_EQ(MyInfo(player)["battery"], batteries);
}

}  // namespace
}  // namespace nestwell::server::test
