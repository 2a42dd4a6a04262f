// Input the server must survive: every case gets the protocol's error body and leaves the
// player's state as it was.
#include "ServerFixture.h"

namespace nestwell::server::test {
namespace {

using nlohmann::json;

// Sends requests that the server must refuse, and checks both the error reply and that the player
// stays as before. One table of raw bodies covers broken JSON, wrong types, numbers out of range
// and unknown paths, with the player's records taken before the first case and compared after the
// last. The other tests cover a body over the size limit, an HTTP method the API does not take,
// and content files damaged while the server is stopped.
class BadInputTest : public ServerFixture {};

TEST_F(BadInputTest, MalformedRequestsGetAnErrorBodyAndChangeNothing) {
    Session player = NewPlayer();
    json before = UserRecord(player);
    json careerBefore = Career(player);

    // Starts from a complete envelope and lays the case's fields over it. Members of the same name
    // are replaced, so {"messageType", nullptr} turns the type into null while the rest stays
    // valid.
    auto with = [&](const std::string& path, int type, json fields) {
        json body = Envelope(player, path, type);
        // Plain {} arrives here as a null json, and update throws on anything but an object. The
        // check lets a case send the envelope unchanged.
        if (fields.is_object())
            body.update(fields);
        return body.dump();
    };
    struct Case {
        const char* name;
        std::string path;
        std::string body;
        int status;
    };
    // The slot_version cases sit right at the edges: 2147483648 is one above the largest signed
    // 32-bit number and -2147483649 one below the smallest. 2^63 does not fit a signed 64-bit
    // number either, so the parser holds it as unsigned, which a check on signed values alone
    // could misread. Type 106 is a real one, but it belongs to /game/start. The 100000 brackets
    // would exhaust the stack of code that calls itself once per level.
    const Case cases[] = {
        {"not JSON", "/api/game/end", "{\"gid\": 1, ", 400},
        {"JSON array", "/api/game/end", "[1, 2, 3]", 400},
        {"JSON text", "/api/game/end", "\"hello\"", 400},
        {"empty body", "/api/game/end", "", 400},
        {"no messageType", "/api/game/end", with("/game/end", 107, {{"messageType", nullptr}}), 400},
        {"messageType of another path", "/api/game/end", with("/game/end", 106, {{"gid", 1}}), 400},
        {"messageType as text", "/api/game/end", with("/game/end", 107, {{"messageType", "107"}}), 400},
        {"gid as text", "/api/game/end", with("/game/end", 107, {{"gid", "1"}, {"game_result", true}}), 400},
        {"game_result as number", "/api/game/end", with("/game/end", 107, {{"gid", 1}, {"game_result", 1}}),
         400},
        {"earn_coins beyond 32 bits", "/api/game/end",
         with("/game/end", 107, {{"gid", 1}, {"game_result", true}, {"earn_coins", 5000000000LL}}), 400},
        {"earn_coins fractional", "/api/game/end",
         with("/game/end", 107, {{"gid", 1}, {"game_result", true}, {"earn_coins", 2.5}}), 400},
        {"remain_items not a list", "/api/game/end",
         with("/game/end", 107, {{"gid", 1}, {"game_result", true}, {"remain_items", 3}}), 400},
        {"eventId as number", "/api/game/end", with("/game/end", 107, {{"gid", 1}, {"eventId", 5}}), 400},
        {"eventId too long", "/api/game/end", with("/game/end", 107, {{"eventId", std::string(65, 'e')}}),
         400},
        {"itemID as flag", "/api/episode/save", with("/episode/save", 302, {{"itemID", true}}), 400},
        {"isPurchase as text", "/api/episode/save",
         with("/episode/save", 302, {{"itemID", 100110111}, {"isPurchase", "yes"}}), 400},
        {"slot_version one past 32 bits", "/api/episode/save",
         with("/episode/save", 302, {{"itemID", 10011011}, {"slot_version", 2147483648LL}}), 400},
        {"slot_version one below 32 bits", "/api/episode/save",
         with("/episode/save", 302, {{"itemID", 10011011}, {"slot_version", -2147483649LL}}), 400},
        {"slot_version of 2^63", "/api/episode/save",
         with("/episode/save", 302, {{"itemID", 10011011}, {"slot_version", 9223372036854775808ULL}}), 400},
        {"unknown path", "/api/game/cheat", with("/game/cheat", 107, {}), 404},
        {"path outside the API", "/somewhere/else", with("/game/end", 107, {}), 404},
        {"offerwall body in the clear", "/api/ad/get_reward_tabjoy",
         with("/ad/get_reward_tabjoy", 515, {{"currency", 100}}), 400},
        {"offerwall body not Base64", "/api/ad/get_reward_tabjoy", json{{"camt", "!!!not base64!!!"}}.dump(),
         400},
        {"text of 5000 bytes", "/api/user/set_profile",
         with("/user/set_profile", 510, {{"user_name", std::string(5000, 'n')}}), 400},
        {"deep nesting", "/api/game/end", std::string(100000, '[') + std::string(100000, ']'), 400},
    };
    for (const Case& c : cases) {
        HttpReply reply = PostRaw(c.path, c.body);
        EXPECT_EQ(reply.status, c.status) << c.name;
        // Stops the test here, because looking up a member by name in an array or a text would
        // throw.
        ASSERT_TRUE(reply.body.is_object()) << c.name << ": " << reply.text;
        EXPECT_EQ(reply.body["result"], false) << c.name;
        EXPECT_TRUE(reply.body["error"].is_number_integer()) << c.name;
        EXPECT_TRUE(reply.body["error_name"].is_string()) << c.name;
        EXPECT_TRUE(reply.body["error_message"].is_string()) << c.name;
    }
    // Compared after all cases, so a failure here says that some case changed the player, not
    // which one.
    EXPECT_EQ(UserRecord(player)["myInfo"], before["myInfo"]);
    EXPECT_EQ(Career(player), careerBefore);
}

TEST_F(BadInputTest, OversizedBodyIsRefusedWithAnErrorBody) {
    Session player = NewPlayer();
    json body = Envelope(player, "/game/end", 107);
    // This member alone is longer than the limit, so the body is too large whatever the envelope
    // adds.
    body["bigQuery"] = std::string(LocalServer::kMaxBody + 10, 'x');
    HttpReply reply = Post("/api/game/end", body);
    EXPECT_EQ(reply.status, 413);
    EXPECT_EQ(reply.body["result"], false);
    EXPECT_EQ(reply.body["error_name"], "FatalError");
    EXPECT_EQ(MyInfo(player)["current_game_level"], 1);
}

TEST_F(BadInputTest, OtherMethodsGetAnErrorBody) {
    httplib::Client client("127.0.0.1", _server->Port());
    auto reply = client.Put("/api/game/end", "{}", "application/json");
    ASSERT_TRUE(reply);
    // The exact status is left open; what counts is that it is an error and has a JSON body.
    EXPECT_GE(reply->status, 400);
    // With exceptions off, text that is not JSON gives a discarded value, which fails the object
    // check below instead of throwing.
    json body = json::parse(reply->body, nullptr, false);
    ASSERT_TRUE(body.is_object());
    EXPECT_EQ(body["result"], false);
}

TEST_F(BadInputTest, BrokenContentFilesStillStartTheServer) {
    _server->Stop();
    // Three kinds of damage: a file that does not parse, a level file whose gid disagrees with its
    // name, and a file that is gone.
    std::ofstream(_content / "gamedata" / "game_info.json") << "{ not json";
    std::ofstream(_content / "levels" / "level_0002.json") << "{\"gid\": 3}";
    std::filesystem::remove(_content / "gamedata" / "new_user.json");
    StartServer();
    Session player = NewPlayer();
    json info = MyInfo(player);
    EXPECT_EQ(info["current_game_level"], 1);
    // Asks for the level whose file now says gid 3. The request itself is in order, so the status
    // is 200 and only result reports the failure.
    HttpReply level = Send(player, "/game/get_game_data", 503, {{"gid", 2}});
    EXPECT_EQ(level.status, 200);
    EXPECT_EQ(level.body["result"], false);
}

}  // namespace
}  // namespace nestwell::server::test
