// The league through the real protocol: joining by a won level, points, the room's ranking with
// its bots, whole seasons with several players ending in tier moves and rewards, each result
// claimed once (duplicate sends included), and what the server does with input it must not trust.
// The test content's league (from level 5 on, its levels end at 19, which a player may win again): seasons of
// one day from 1799996400, rooms of 5, the first two ranks move up and the last two down, 10 points a win,
// bots that win a level every hour (240 points at a season's end).
#include "ServerFixture.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <set>
#include <thread>
#include <vector>

#include "server/rules/LeagueRules.h"
#include "server/store/PlayerIds.h"

namespace nestwell::server::test {
namespace {

using nlohmann::json;

constexpr int64_t kSeasonStart = 1'799'996'400;
constexpr int64_t kSeason = 86'400;
constexpr int kRoomSize = 5;
constexpr int kStart = 5;       // the league's start level
constexpr int kLastLevel = 19;  // `MaxLevel` 18 + 1: the level a player who has won them all plays

class LeagueTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        _now = kSeasonStart + 3600;
    }

    // A new player whose current level is `level` (every level before it won).
    Session PlayerAtLevel(int level) {
        Session player = NewPlayer();
        for (int gid = 1; gid < level; ++gid)
            EXPECT_EQ(EndLevel(player, gid, true).body["result"], true) << gid;
        _levels[player.tvUid] = level;
        return player;
    }
    HttpReply EndLevel(const Session& player, int gid, bool won, json extra = json::object(),
                       const std::string& eventId = "") {
        json fields = {{"gid", gid}, {"game_result", won}, {"earn_coins", 0}};
        fields.update(extra);
        return Send(player, "/game/end", 107, fields, eventId);
    }
    // Wins the player's current level; answers the reply's league part.
    json Win(const Session& player, const std::string& eventId = "") {
        int& gid = _levels[player.tvUid];
        HttpReply reply = EndLevel(player, gid, true, json::object(), eventId);
        EXPECT_EQ(reply.body["result"], true) << reply.text;
        gid = std::min(gid + 1, kLastLevel);
        return reply.body["data"]["leagueResult"];
    }
    json Info(const Session& player) { return Send(player, "/ev_league/info", 507).body["data"]; }
    json Rank(const Session& player) { return Send(player, "/ev_league/rank", 508).body; }
    HttpReply Claim(const Session& player, const std::string& eventId = "") {
        return Send(player, "/ev_league/reward", 509, {}, eventId);
    }
    static int64_t Id(const Session& player) { return std::stoll(player.tvUid); }
    std::map<std::string, int> _levels;  // each player's current level (a login would cost a session)

    static const json* RowOf(const json& rows, const Session& player) {
        for (const json& row : rows)
            if (row["tv_uid"] == Id(player))
                return &row;
        return nullptr;
    }
};

TEST_F(LeagueTest, AWonLevelJoinsTheRoomAndTheRankingCarriesItsMembers) {
    Session player = PlayerAtLevel(kStart);
    json info = Info(player);
    EXPECT_EQ(info["join_available"], true);
    EXPECT_EQ(info["joined"], false);
    EXPECT_EQ(info["reward_available"], false);
    EXPECT_EQ(info["remain_time"], kSeason - 3600);
    EXPECT_EQ(info["league_max_grade"], 6);
    EXPECT_EQ(Rank(player)["data"]["success"], false);

    HttpReply start = Send(player, "/game/start", 106, {{"gid", kStart}});
    EXPECT_EQ(start.body["data"]["addLeaguePoint"], 10);
    // An earlier level played again wins nothing in the league.
    EXPECT_EQ(Send(player, "/game/start", 106, {{"gid", kStart - 1}}).body["data"]["addLeaguePoint"], 0);
    json first = Win(player);
    EXPECT_EQ(first, json({{"reward_available", false},
                           {"remain_time", kSeason - 3600},
                           {"addedLeaguePoint", 10},
                           {"justJoin", true},
                           {"joined", true}}));
    json second = Win(player);
    EXPECT_EQ(second["justJoin"], false);
    EXPECT_EQ(second["addedLeaguePoint"], 10);
    info = Info(player);
    EXPECT_EQ(info["joined"], true);
    EXPECT_EQ(info["join_available"], false);
    EXPECT_EQ(info["league_point"], 20);

    ASSERT_EQ(Send(player, "/user/set_profile", 510, {{"user_name", "  Kim\x01  "}, {"user_pic", 99}})
                  .body["result"],
              true);
    json rank = Rank(player);
    ASSERT_EQ(rank["data"]["success"], true) << rank.dump();
    const json& rows = rank["data"]["rankInfo"];
    ASSERT_EQ(rows.size(), static_cast<size_t>(kRoomSize));
    const json* mine = RowOf(rows, player);
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ((*mine)["league_point"], 20);
    EXPECT_EQ((*mine)["user_name"], "Kim");
    EXPECT_EQ((*mine)["user_pic"], 20);
    const std::set<std::string> botNames = {"Bot Ada", "Bot Bea", "Bot Cid", "Bot Dov"};
    std::set<int64_t> ids;
    for (size_t i = 0; i < rows.size(); ++i) {
        const json& row = rows[i];
        ids.insert(row["tv_uid"].get<int64_t>());
        EXPECT_EQ(row["room_num"], (*mine)["room_num"]);
        EXPECT_EQ(row["league_type"], 0);
        EXPECT_EQ(row["fb_uid"], "");
        if (i > 0) {
            EXPECT_GE(rows[i - 1]["league_point"].get<int>(), row["league_point"].get<int>());
        }
        // Tier 0 has no tier below: only the first two ranks would move.
        EXPECT_EQ(row["expected_league_result"], i < 2 ? 1 : 0) << i;
        if (&row != mine) {
            EXPECT_LT(row["tv_uid"].get<int64_t>(), kFirstPlayerId);
            EXPECT_TRUE(botNames.contains(row["user_name"].get<std::string>())) << row["user_name"];
            // One hour into the season every bot has won one level.
            EXPECT_EQ(row["league_point"], 10);
        }
    }
    EXPECT_EQ(ids.size(), rows.size());
    const json& rewards = rank["data"]["rewardInfo"];
    ASSERT_EQ(rewards.size(), 3u);
    for (size_t i = 0; i < rewards.size(); ++i) EXPECT_EQ(rewards[i]["rank"], i + 1);
    EXPECT_EQ(rewards[0]["reward_1"], 1000);
    EXPECT_EQ(rewards[0]["reward_1_num"], 300);
}

TEST_F(LeagueTest, OnlyAcceptedWinsFromTheStartLevelBringPoints) {
    struct Case {
        const char* name;
        int level;  // the player's current level
        int gid;
        bool won;
        json extra;
        int added;  // -1: the reply carries no league part
        bool joined;
    };
    const Case cases[] = {
        {"a win below the start level", kStart - 1, kStart - 1, true, json::object(), 0, false},
        {"a lost level", kStart, kStart, false, json::object(), 0, false},
        {"a win of another level than the current one", kStart, kStart + 3, true, json::object(), -1, false},
        {"points the request names itself",
         kStart,
         kStart,
         true,
         {{"addedLeaguePoint", 100000}, {"league_point", -50}, {"room_num", 999}},
         10,
         true},
    };
    for (const Case& c : cases) {
        Session player = PlayerAtLevel(c.level);
        HttpReply reply = EndLevel(player, c.gid, c.won, c.extra);
        ASSERT_EQ(reply.status, 200) << c.name;
        const json& data = reply.body["data"];
        if (c.added < 0) {
            EXPECT_EQ(reply.body["result"], false) << c.name;
            EXPECT_FALSE(data.contains("leagueResult")) << c.name;
        } else {
            EXPECT_EQ(data["leagueResult"]["addedLeaguePoint"], c.added) << c.name;
            EXPECT_EQ(data["leagueResult"]["joined"], c.joined) << c.name;
        }
        EXPECT_EQ(Info(player)["league_point"], c.joined ? c.added : 0) << c.name;
        EXPECT_EQ(Info(player)["joined"], c.joined) << c.name;
    }
}

TEST_F(LeagueTest, WholeSeasonsEndInRanksTierMovesAndRewardsClaimedOnce) {
    Session a = PlayerAtLevel(kStart);
    Session b = PlayerAtLevel(kStart);
    Session c = PlayerAtLevel(kStart);
    for (int i = 0; i < 25; ++i) Win(a);  // 250: ahead of the bots' 240
    Win(b);
    Win(b);
    Win(c);
    json fromB = Rank(b)["data"]["rankInfo"];
    ASSERT_EQ(fromB.size(), static_cast<size_t>(kRoomSize));
    EXPECT_NE(RowOf(fromB, a), nullptr);
    EXPECT_NE(RowOf(fromB, c), nullptr);

    // Before the season's end there is nothing to claim.
    json before = MyInfo(a);
    HttpReply early = Claim(a);
    EXPECT_EQ(early.body["result"], false);
    EXPECT_EQ(early.body["data"]["success"], false);
    EXPECT_EQ(MyInfo(a), before);

    _now = kSeasonStart + kSeason + 10;
    json info = Info(a);
    EXPECT_EQ(info["reward_available"], true);
    EXPECT_EQ(info["joined"], false);
    EXPECT_EQ(info["join_available"], true);
    EXPECT_EQ(info["remain_time"], kSeason - 10);

    HttpReply claim = Claim(a);
    ASSERT_EQ(claim.body["result"], true) << claim.text;
    const json& result = claim.body["data"];
    EXPECT_EQ(result["success"], true);
    EXPECT_EQ(result["result_raise"], 1);
    EXPECT_EQ(result["reward_available"], false);
    EXPECT_EQ(result["myRewardInfo"]["rank"], 1);
    const json& standing = result["rankInfo"];
    ASSERT_EQ(standing.size(), static_cast<size_t>(kRoomSize));
    // A 250, two bots at 240 (the second moves up), B 20, C 10 (tier 0: nobody moves down).
    const int moves[] = {1, 1, 0, 0, 0};
    for (size_t i = 0; i < standing.size(); ++i) {
        EXPECT_EQ(standing[i]["league_result"], moves[i]) << i;
        EXPECT_EQ(standing[i]["ranked"], i + 1);
    }
    EXPECT_EQ(standing[0]["tv_uid"], Id(a));
    EXPECT_EQ(standing[1]["league_point"], 240);
    EXPECT_EQ(standing[3]["tv_uid"], Id(b));
    EXPECT_EQ(standing[4]["tv_uid"], Id(c));
    json after = MyInfo(a);
    EXPECT_EQ(after["coin"], before["coin"].get<int>() + 300);
    EXPECT_EQ(after["cash"], before["cash"].get<int>() + 5);
    EXPECT_EQ(Item(after, 6), Item(before, 6) + 1);

    HttpReply again = Claim(a);
    EXPECT_EQ(again.body["data"]["success"], false);
    EXPECT_EQ(MyInfo(a), after);
    EXPECT_EQ(Info(a)["reward_available"], false);

    json beforeB = MyInfo(b);
    json claimB = Claim(b).body["data"];
    EXPECT_EQ(claimB["success"], true);
    EXPECT_EQ(claimB["result_raise"], 0);
    EXPECT_FALSE(claimB.contains("myRewardInfo"));
    EXPECT_EQ(MyInfo(b)["coin"], beforeB["coin"]);

    // The second season: A plays in tier 1, B stays in tier 0; C has not claimed yet.
    EXPECT_EQ(Win(a)["justJoin"], true);
    Win(b);
    json rankA = Rank(a)["data"]["rankInfo"];
    json rankB = Rank(b)["data"]["rankInfo"];
    EXPECT_EQ(rankA[0]["league_type"], 1);
    EXPECT_EQ(rankB[0]["league_type"], 0);
    EXPECT_NE(rankA[0]["room_num"], rankB[0]["room_num"]);
    EXPECT_EQ(Rank(a)["data"]["rewardInfo"][0]["reward_1_num"], 600);

    // A's 10 points are the last of the tier-1 room: A moves down again.
    _now = kSeasonStart + 2 * kSeason + 10;
    json down = Claim(a).body["data"];
    EXPECT_EQ(down["success"], true);
    EXPECT_EQ(down["result_raise"], -1);
    EXPECT_EQ(down["rankInfo"][kRoomSize - 1]["tv_uid"], Id(a));
    Win(a);
    EXPECT_EQ(Rank(a)["data"]["rankInfo"][0]["league_type"], 0);

    // A result waits for its claim across later seasons, oldest first.
    EXPECT_EQ(Info(c)["reward_available"], true);
    json late = Claim(c).body["data"];
    EXPECT_EQ(late["success"], true);
    EXPECT_EQ(late["rankInfo"][kRoomSize - 1]["tv_uid"], Id(c));
    EXPECT_EQ(Info(c)["reward_available"], false);
}

TEST_F(LeagueTest, DuplicateSendsOfALevelEndAndOfAClaimApplyOnce) {
    Session player = PlayerAtLevel(kStart);
    HttpReply first = EndLevel(player, kStart, true, json::object(), "win-5");
    ASSERT_EQ(first.body["data"]["leagueResult"]["addedLeaguePoint"], 10);
    RestartServer();
    HttpReply second = EndLevel(player, kStart, true, json::object(), "win-5");
    EXPECT_EQ(second.body, first.body);
    EXPECT_EQ(Info(player)["league_point"], 10);
    _levels[player.tvUid] = kStart + 1;
    for (int i = 0; i < 24; ++i) Win(player);  // 250: the first rank, ahead of the bots

    _now = kSeasonStart + kSeason + 1;
    json before = MyInfo(player);
    HttpReply claim = Claim(player, "claim-1");
    ASSERT_EQ(claim.body["data"]["success"], true);
    json after = MyInfo(player);
    EXPECT_EQ(after["coin"], before["coin"].get<int>() + 300);
    RestartServer();
    EXPECT_EQ(Claim(player, "claim-1").body, claim.body);
    EXPECT_EQ(Claim(player, "claim-2").body["data"]["success"], false);
    EXPECT_EQ(MyInfo(player), after);
}

TEST_F(LeagueTest, AnUnknownRoomOrForeignMembersChangeNothing) {
    Session player = PlayerAtLevel(kStart);
    Win(player);
    json room = Rank(player)["data"]["rankInfo"];
    // The league's requests are the envelope alone: members naming a room or points are not read.
    json asked = Send(player, "/ev_league/rank", 508, {{"room_num", 999}, {"league_point", -5}}).body["data"];
    EXPECT_EQ(asked["rankInfo"], room);
    _server->Stop();
    // A place that names a room the file does not hold (a damaged file; PostgreSQL keeps its
    // references and refuses such a row).
    if (!OnPostgres())
        Sql("INSERT INTO league_members (room_num, slot, tv_uid, bot, league_point) VALUES (999, 0, '" +
            player.tvUid + "', -1, 500)");
    StartServer();
    EXPECT_EQ(Info(player)["league_point"], 10);
    EXPECT_EQ(Rank(player)["data"]["rankInfo"], room);
    _now = kSeasonStart + kSeason + 1;
    EXPECT_EQ(Claim(player).body["data"]["success"], true);
    EXPECT_EQ(Claim(player).body["data"]["success"], false);
}

// Two servers over one PostgreSQL database (as two processes would be): players whose wins reach
// both at the same moment each take exactly one place, and no place is given twice.
TEST_F(LeagueTest, PlayersJoiningThroughTwoServersAtOnceTakeOnePlaceEach) {
    if (!OnPostgres())
        GTEST_SKIP() << "two servers share a PostgreSQL database only";
    std::vector<Session> players;
    for (int i = 0; i < 12; ++i) players.push_back(PlayerAtLevel(kStart));
    LocalServer second;
    LocalServer::Options options;
    options.db = _dbUrl;
    options.content = _content;
    options.logRequests = false;
    options.clock = [this] { return _now.load(); };
    options.receiptKey = kReceiptKey;
    ASSERT_TRUE(second.Start(options));

    std::vector<std::thread> wins;
    std::atomic<int> refused{0};
    for (size_t i = 0; i < players.size(); ++i)
        wins.emplace_back([&, i] {
            json body = Envelope(players[i], "/game/end", 107);
            body.update({{"gid", kStart}, {"game_result", true}, {"earn_coins", 0}});
            httplib::Client client("127.0.0.1", i % 2 ? second.Port() : _server->Port());
            auto reply = client.Post("/api/game/end", body.dump(), "application/json");
            if (!reply || reply->status != 200 || !json::parse(reply->body).value("result", false))
                ++refused;
        });
    for (auto& win : wins) win.join();
    second.Stop();
    EXPECT_EQ(refused.load(), 0);

    for (const Session& player : players) {
        EXPECT_EQ(Info(player)["joined"], true) << player.tvUid;
        EXPECT_EQ(QueryValue("SELECT COUNT(*) FROM league_members WHERE tv_uid = '" + player.tvUid + "'"),
                  "1")
            << player.tvUid;
    }
    EXPECT_EQ(QueryValue("SELECT COUNT(*) FROM league_members WHERE tv_uid != ''"), "12");
    EXPECT_EQ(QueryValue(
                  "SELECT MAX(n) FROM (SELECT COUNT(*) AS n FROM league_members GROUP BY room_num) AS rooms"),
              std::to_string(kRoomSize));
}

TEST(LeagueSettingsTest, UnsoundSettingsKeepTheirDefaultsAndAreReported) {
    struct Case {
        const char* name;
        json settings;
        std::function<bool(const LeagueSettings&)> holds;
    };
    auto reward = [](int rank, int count) {
        return json{{"league_type", 0},
                    {"rank", rank},
                    {"reward_type", 1},
                    {"reward_1", 1000},
                    {"reward_1_num", count}};
    };
    const Case cases[] = {
        {"a season of no length",
         {{"season_seconds", 0}},
         [](const auto& s) { return s.seasonSeconds == 7 * 86400; }},
        {"a room of one", {{"room_size", 1}}, [](const auto& s) { return s.roomSize == 30; }},
        {"more moves than places",
         {{"room_size", 4}, {"promote_count", 3}, {"demote_count", 3}},
         [](const auto& s) { return s.promote == 0 && s.demote == 0; }},
        {"a negative reward count",
         {{"rewards", {reward(1, -500)}}},
         [](const auto& s) {
             return s.rewards.size() == 1 && s.rewards[0]["reward_1_num"] == 0 &&
                    s.rewards[0]["reward_1"] == 0;
         }},
        {"a reward for a rank outside the room",
         {{"rewards", {reward(31, 5)}}},
         [](const auto& s) { return s.rewards.empty(); }},
    };
    for (const Case& c : cases) {
        std::vector<std::string> problems;
        LeagueSettings settings = LeagueSettings::From(c.settings, {{"names", {"Ann"}}}, problems);
        EXPECT_TRUE(c.holds(settings)) << c.name;
        EXPECT_FALSE(problems.empty()) << c.name;
    }
}

}  // namespace
}  // namespace nestwell::server::test
