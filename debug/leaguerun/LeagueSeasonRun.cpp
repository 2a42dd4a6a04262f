// nestwell-league-run [--players N] [--db FILE] [--content DIR]: a whole league season of the
// local game server, for testers, without a window or an HTTP client. On a fresh database (a
// temporary one unless --db names one) it makes N players (3 by default) through the game's
// protocol, brings each to the league's start level, lets player i win 5 x (i + 1) levels, prints
// the room's ranking, lets the last player win on a minute before the end until it leads the
// room, moves the server's clock past the season's end, claims each player's result
// twice (the second claim finds nothing), and prints the tier each player plays in the next
// season. The clock starts at the system clock plus NESTWELL_SERVER_CLOCK_OFFSET, as the game's.
// Answers 0, or 1 when a message was refused where the run needs it to pass.
#include "NestwellPaths.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/GameProtocol.h"
#include "server/rules/LeagueRules.h"
#include "server/rules/ServerContent.h"
#include "server/store/SqlitePlayerStore.h"

namespace {

using nestwell::server::GameProtocol;
using nlohmann::json;

// One tester as the server knows it. `level` is the next level to win, not the last one won; it
// starts at 1 and moves on only in Run::Win.
struct Player {
    std::string tvUid;
    std::string token;
    std::string deviceId;
    int32_t level = 1;
};

// Speaks to the protocol for all the players. Message numbers come from one counter shared by
// them, and a failed message is remembered until the end, so that main can go on and still answer
// 1.
class Run {
public:
    Run(GameProtocol& protocol) : _protocol(protocol) {}

    // Wraps `fields` in the envelope that goes with each message. The fields are merged last, so
    // one with the same key as an envelope entry replaces it.
    json Send(const Player& player, const std::string& path, int type, json fields = json::object()) {
        json body = {{"messageIdx", ++_index},
                     {"messageType", type},
                     {"version", 1},
                     {"uri", path},
                     {"tv_uid", player.tvUid},
                     {"device_id", player.deviceId},
                     {"device", "android"},
                     {"isFromFailedCache", false},
                     {"session_token", player.token}};
        body.update(fields);
        auto reply = _protocol.Handle(path, body.dump());
        // With exceptions switched off, text that is not JSON parses to a discarded value, which
        // is_object() then rejects together with arrays and plain values.
        json answer = json::parse(reply.body, nullptr, false);
        // Only a status other than 200 or a body that is no object counts as a failure here. A
        // well-formed reply that says no, such as "result": false, goes back to the caller, who
        // decides what it means.
        if (reply.httpStatus != 200 || !answer.is_object()) {
            std::fprintf(stderr, "nestwell-league-run: %s answered %d %s\n", path.c_str(), reply.httpStatus,
                         reply.body.c_str());
            _failed = true;
            return json::object();
        }
        return answer;
    }
    // Logs in with a device id made from `n`, so player 0 is "league-run-device-0". This first
    // message carries an empty tv_uid and token; the reply supplies both for the later ones.
    Player NewPlayer(int n) {
        Player player;
        player.deviceId = "league-run-device-" + std::to_string(n);
        json reply = Send(player, "/auth/login", 102,
                          {{"adID", ""}, {"fb_uid", ""}, {"fb_name", ""}, {"apple_uid", ""}});
        player.tvUid = reply["data"]["myInfo"].value("tv_uid", "");
        player.token = reply.value("session_token", "");
        return player;
    }
    // The league part of the reply; none when the player has no level left to win.
    std::optional<json> Win(Player& player) {
        // Reports the player's current level as won with no coins earned. The level advances only
        // when the server accepts, so calling again plays the next one and a refusal leaves the
        // player where it was.
        json reply =
            Send(player, "/game/end", 107, {{"gid", player.level}, {"game_result", true}, {"earn_coins", 0}});
        if (!reply.value("result", false))
            return std::nullopt;
        ++player.level;
        // A win without a league part gives an empty object, which keeps it apart from the empty
        // optional of a refused win.
        return reply["data"].value("leagueResult", json::object());
    }
    // Logs in once more to read the player's data afresh from the server; main takes the coins
    // from it before and after a claim.
    json Balances(const Player& player) {
        json info = Send(player, "/auth/login", 102,
                         {{"adID", ""}, {"fb_uid", ""}, {"fb_name", ""}, {"apple_uid", ""}});
        return info["data"]["myInfo"];
    }
    bool Failed() const { return _failed; }

private:
    GameProtocol& _protocol;
    int32_t _index = 0;
    bool _failed = false;
};

// Lists the filled slots among reward_1 to reward_7, skipping those with id 0 or no count. For
// example reward_1 = 1001 with reward_1_num = 60 gives " 1001x60". The leading space is wanted,
// since main prints the text directly after the word "reward".
std::string Rewards(const json& bundle) {
    std::string text;
    for (int i = 1; i <= 7; ++i) {
        int id = bundle.value("reward_" + std::to_string(i), 0);
        int count = bundle.value("reward_" + std::to_string(i) + "_num", 0);
        if (id != 0 && count > 0)
            text += " " + std::to_string(id) + "x" + std::to_string(count);
    }
    return text.empty() ? " none" : text;
}

// The rank is the row's place in the array, so the rows must come in ranking order. `moveName`
// picks the field for the move, as the running ranking and the final result name it differently.
void PrintRows(const json& rows, const char* moveName) {
    int rank = 0;
    for (const json& row : rows)
        std::printf("  %2d  %-10d %-12s %5d points  move %+d\n", ++rank, row.value("tv_uid", 0),
                    row.value("user_name", "").c_str(), row.value("league_point", 0), row.value(moveName, 0));
}

}  // namespace

int main(int argc, char** argv) {
    int players = 3;
    std::filesystem::path db;
    std::filesystem::path content = NESTWELL_CONTENT_DIR;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Options come in pairs of name and value, so a name without a value shows the usage.
        // Wrong usage answers 2, apart from the 1 of a failed run.
        if (i + 1 >= argc) {
            std::cerr << "usage: nestwell-league-run [--players N] [--db FILE] [--content DIR]\n";
            return 2;
        }
        std::string value = argv[++i];
        // Text that is no number reads as 0 and becomes 1. At least one player is needed, since
        // team.front() and team.back() are used below.
        if (arg == "--players")
            players = std::clamp(std::atoi(value.c_str()), 1, 29);
        else if (arg == "--db")
            db = value;
        else if (arg == "--content")
            content = value;
        else {
            std::cerr << "usage: nestwell-league-run [--players N] [--db FILE] [--content DIR]\n";
            return 2;
        }
    }
    spdlog::set_level(spdlog::level::err);
    std::filesystem::path scratch;
    if (db.empty()) {
        // The steady clock's count in the folder name gives runs started at different moments
        // their own database.
        scratch = std::filesystem::temp_directory_path() /
                  ("nestwell-league-run-" +
                   std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        std::filesystem::create_directories(scratch);
        db = scratch / "server.db";
    }
    int64_t offset = 0;
    if (const char* text = std::getenv("NESTWELL_SERVER_CLOCK_OFFSET"))
        offset = std::atoll(text);
    // Server time in whole seconds. The protocol reads this variable through the lambda below, so
    // assigning to it later moves the server's clock without any waiting.
    std::atomic<int64_t> now{
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count() +
        offset};
    int code = 0;
    {
        nestwell::server::ServerContent serverContent;
        serverContent.Load(content);
        nestwell::server::SqlitePlayerStore store(db, now.load());
        GameProtocol protocol(store, serverContent, [&now] { return now.load(); });
        // A second view of the league rules on the same content and store, used here only for the
        // season's bounds and the settings; the messages go through the protocol.
        nestwell::server::LeagueRules rules(serverContent, store);
        Run run(protocol);

        // The season is looked up once, before any clock move, and its `end` is the fixed point
        // for both moves below.
        const auto season = rules.SeasonAt(now.load());
        std::printf("season %d: %lld s left, rooms of %d, tiers open %d, league from level %d\n",
                    season.index, static_cast<long long>(season.end - now.load()), rules.Settings().roomSize,
                    rules.Settings().OpenTiers(), rules.Settings().startLevel);
        std::vector<Player> team;
        for (int i = 0; i < players; ++i) {
            Player player = run.NewPlayer(i);
            run.Send(player, "/user/set_profile", 510,
                     {{"user_name", "Tester " + std::to_string(i + 1)}, {"user_pic", -1}});
            // These wins only lift the player to the league's start level and are left out of the
            // points. A start level of 20, for instance, takes 19 wins from level 1.
            while (player.level < rules.Settings().startLevel)
                if (!run.Win(player))
                    return 1;
            int points = 0;
            bool joined = false;
            for (int w = 0; w < 5 * (i + 1); ++w) {
                json result = run.Win(player).value_or(json::object());
                points += result.value("addedLeaguePoint", 0);
                // Kept once seen, so that a join reported by one win is not lost with the next
                // reply.
                joined = joined || result.value("justJoin", false);
            }
            std::printf("player %s (Tester %d): joined %s, %d points from %d wins\n", player.tvUid.c_str(),
                        i + 1, joined ? "yes" : "no", points, 5 * (i + 1));
            // The player is copied only after its wins, so the copy in `team` carries the level
            // reached.
            team.push_back(player);
        }
        json rank = run.Send(team.front(), "/ev_league/rank", 508);
        std::printf("ranking of room %d now:\n",
                    rank["data"]["rankInfo"].empty() ? 0 : rank["data"]["rankInfo"][0].value("room_num", 0));
        PrintRows(rank["data"].value("rankInfo", json::array()), "expected_league_result");
        json early = run.Send(team.front(), "/ev_league/reward", 509);
        std::printf("claim before the end: success %s\n",
                    early["data"].value("success", false) ? "true" : "false");

        // Still inside the season, so the wins that follow are played before its end.
        now = season.end - 60;
        Player& last = team.back();
        int extra = 0;
        // The ranking is asked before each win, so the loop stops as soon as the last player is in
        // the first row, with `extra` at 0 if it leads already. The limit of 500 ends a chase that
        // never gets there.
        for (; extra < 500; ++extra) {
            json rows = run.Send(last, "/ev_league/rank", 508)["data"].value("rankInfo", json::array());
            // The ranking gives tv_uid as a number while the login gave it as text, hence the
            // conversion before comparing.
            if (!rows.empty() && std::to_string(rows[0].value("tv_uid", 0)) == last.tvUid)
                break;
            if (!run.Win(last))
                break;
        }
        std::printf("a minute before the end, player %s won %d more levels (level %d now)\n",
                    last.tvUid.c_str(), extra, last.level);
        now = season.end + 1;
        std::printf("clock moved to the season's end + 1 s\n");
        for (size_t i = 0; i < team.size(); ++i) {
            // The coins are read right before and right after the claim, so the two printed
            // figures show what it paid.
            int coins = run.Balances(team[i]).value("coin", 0);
            json claim = run.Send(team[i], "/ev_league/reward", 509)["data"];
            if (!claim.value("success", false)) {
                std::printf("player %s: no result\n", team[i].tvUid.c_str());
                // A missing result makes the run answer 1, but the remaining players still make
                // their claims.
                code = 1;
                continue;
            }
            if (i == 0) {
                std::printf("final standing:\n");
                PrintRows(claim.value("rankInfo", json::array()), "league_result");
            }
            int after = run.Balances(team[i]).value("coin", 0);
            // This answer is only printed; a second success would show in the output and not in
            // the exit code.
            json again = run.Send(team[i], "/ev_league/reward", 509)["data"];
            std::printf("player %s: move %+d, reward%s, coins %d -> %d; claimed again: success %s\n",
                        team[i].tvUid.c_str(), claim.value("result_raise", 0),
                        Rewards(claim.value("myRewardInfo", json::object())).c_str(), coins, after,
                        again.value("success", false) ? "true" : "false");
        }
        for (Player& player : team) {
            // The player wins a level under the new clock first, because joining the league comes
            // with a win, as justJoin shows above. The ranking asked afterwards then tells the
            // tier, or -1 when it has no rows.
            if (!run.Win(player)) {
                std::printf("player %s has no level left to win\n", player.tvUid.c_str());
                continue;
            }
            json next = run.Send(player, "/ev_league/rank", 508)["data"];
            int tier = next["rankInfo"].empty() ? -1 : next["rankInfo"][0].value("league_type", -1);
            std::printf("player %s plays the next season in tier %d\n", player.tvUid.c_str(), tier);
        }
        if (run.Failed())
            code = 1;
    }
    // Only the temporary folder is removed; a database named with --db stays. The store has gone
    // out of scope by now, and the error code keeps a failed removal from throwing.
    if (!scratch.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(scratch, ec);
    }
    return code;
}
