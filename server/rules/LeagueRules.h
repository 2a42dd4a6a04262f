#pragma once
// The league: seasons on the server's clock, rooms of a fixed size per tier filled with the
// players who join and, for the places no player takes, with bots whose points grow on a seeded
// schedule; points for each won level from the league's start level on; at a season's end the
// room's final order, the tier moves and the rewards, each result claimed once.
//
// The settings are content/server/league.json, the bots' names content/server/league_bots.json.
// Every operation runs inside the caller's unit of work: the rooms it reads and writes land with
// the player's record or not at all.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/rules/ServerContent.h"
#include "server/store/PlayerStore.h"

namespace nestwell::server {

struct LeagueSettings {
    int64_t epoch = 1767571200;  // the first season's start (Unix seconds)
    int64_t seasonSeconds = 7 * 86400;
    int64_t breakSeconds = 0;  // between one season's end and the next one's start
    int32_t roomSize = 30;
    int32_t startLevel = 26;
    int32_t maxGrade = 6;  // tiers open (`league_max_grade`; 0 means 4)
    int32_t promote = 5;   // the first ranks move up a tier
    int32_t demote = 5;    // the last ranks move down a tier
    int32_t pointsPerWin = 10;
    int32_t pointsPerHardWin = 20;
    int32_t botSteps = 168;       // the bots' chances to win a level in a season
    int32_t botMinPoints = 40;    // a bot's expected points in a season of tier 0, lowest
    int32_t botMaxPoints = 400;   // and highest
    int32_t botTierPercent = 25;  // each tier above 0 makes its bots this much stronger
    uint32_t botSeed = 20260105;
    int32_t maxUserPic = 20;
    std::vector<std::string> botNames;
    // `LeagueRewardInfo` records by tier and rank.
    std::vector<nlohmann::json> rewards;

    // Reads the settings; a member missing or out of range keeps its default and is reported.
    static LeagueSettings From(const nlohmann::json& settings, const nlohmann::json& bots,
                               std::vector<std::string>& problems);
    int32_t OpenTiers() const { return maxGrade <= 0 ? 4 : std::min(maxGrade, 6); }
};

// Where the server's clock stands in the seasons.
struct LeagueSeason {
    int32_t index = 0;
    int64_t start = 0;
    int64_t end = 0;
    int64_t nextStart = 0;
    bool running = false;
};

class LeagueRules {
public:
    using Grant = std::function<void(PlayerRecord&, int32_t rewardId, int32_t count)>;

    LeagueRules(const ServerContent& content, PlayerStore& store);

    const LeagueSettings& Settings() const { return _settings; }
    const std::vector<std::string>& Problems() const { return _problems; }
    LeagueSeason SeasonAt(int64_t now) const;

    // The points a win of level `gid` would bring now (the level-start reply's `addLeaguePoint`).
    int32_t PointsFor(int32_t gid, const nlohmann::json* level, int64_t now) const;
    // The level-end reply's `leagueResult`: a won level from the start level on joins the player
    // to a room of the running season (when not yet in one) and adds its points.
    nlohmann::json LevelEnded(PlayerRecord& player, int32_t gid, const nlohmann::json* level, bool won,
                              int64_t now);

    // The replies of "/ev_league/info", "/ev_league/rank" and "/ev_league/reward" (with `result`,
    // `error` and `data`). A claim grants through `grant` and marks the result received.
    nlohmann::json Info(PlayerRecord& player, int64_t now);
    nlohmann::json Rank(PlayerRecord& player, int64_t now);
    nlohmann::json Reward(PlayerRecord& player, int64_t now, const Grant& grant);

    // The player's tier now: the tier of the last room, moved by its result once it has ended.
    int32_t TierOf(const std::string& tvUid, int64_t now);

private:
    struct Placed {
        LeagueMember member;
        int32_t points = 0;
    };

    std::optional<std::pair<LeagueRoom, LeagueMember>> CurrentPlace(const std::string& tvUid, int64_t now);
    std::optional<std::pair<LeagueRoom, LeagueMember>> PendingResult(const std::string& tvUid, int64_t now);
    std::pair<LeagueRoom, LeagueMember> Join(PlayerRecord& player, const LeagueSeason& season, int64_t now);
    // The room's members in rank order at `now` (a settled room in its final order).
    std::vector<Placed> Standing(const LeagueRoom& room, int64_t now);
    void Settle(const LeagueRoom& room, int64_t now);
    int32_t Move(int32_t rank, int32_t tier, size_t members) const;
    int32_t BotPoints(const LeagueRoom& room, int32_t slot, int64_t now) const;
    nlohmann::json MemberRow(const LeagueRoom& room, const Placed& placed, int32_t rank, size_t members,
                             bool final);
    nlohmann::json RewardsOf(int32_t tier) const;
    std::optional<nlohmann::json> RewardFor(int32_t tier, int32_t rank) const;

    LeagueSettings _settings;
    std::vector<std::string> _problems;
    PlayerStore& _store;
};

}  // namespace nestwell::server
