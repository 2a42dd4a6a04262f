#pragma once
// The season pass as the server runs it, from content/server/season_pass.json: seasons follow one
// another on a fixed schedule (a season runs `season_seconds` from `first_season_start`, then a
// break of `break_seconds` until the next), each with the same step table of free and VIP
// rewards. A player's season lives in the player's state under "season_pass": the season's id,
// its points, the VIP pass and the steps claimed on either track. A record of an earlier season
// is replaced by a fresh one when the player is next seen in a later season.
//
// Points come only from won levels of at least `start_level` while a season runs, by the try
// count of the level (`points_by_try`, the last entry for later tries). Rewards are claimed once
// per step and track, by players whose points reach the step (the VIP track only with the VIP
// pass); the rewards of an ended season can be claimed during the break that follows it.
#include <cstdint>
#include <functional>
#include <optional>

#include <nlohmann/json.hpp>

#include "server/rules/ServerContent.h"
#include "server/store/PlayerStore.h"

namespace nestwell::server {

class SeasonPassRules {
public:
    // Grants one reward of a claim (reward id, count) on the player: the game rules' grant.
    using Grant = std::function<void(PlayerRecord&, int32_t rewardId, int32_t count)>;

    // The season of a moment: the last one started at or before it.
    struct Season {
        int32_t id = 0;
        int64_t start = 0;
        int64_t end = 0;
        int64_t nextStart = 0;
        bool running = false;
    };

    explicit SeasonPassRules(const ServerContent& content) : _content(content) {}

    // No season before the first start, or without a step table.
    std::optional<Season> At(int64_t now) const;

    // The `data` of "/ev_season/info" (SeasonPassInfoData), or none when no season exists.
    std::optional<nlohmann::json> Info(PlayerRecord& player, int64_t now) const;
    // "/ev_season/reward": the claim of `step` on the free or the VIP track. Answers the reply
    // (result, error, data SeasonPassRewardData); a refused claim changes nothing.
    nlohmann::json Reward(PlayerRecord& player, int32_t step, bool isVip, int64_t now,
                          const Grant& grant) const;

    // The points a win of level `gid` at try `tryCount` gives now (0 outside a running season or
    // below the start level).
    int32_t PointsForWin(int32_t gid, int32_t tryCount, int64_t now) const;
    // A won level: adds its points to the player's season and answers the level-end reply's
    // `seasonResult` (SeasonPassGameEndData); none when the level gives no points.
    std::optional<nlohmann::json> LevelWon(PlayerRecord& player, int32_t gid, int32_t tryCount,
                                           int64_t now) const;

    // The VIP pass bought now: it belongs to the season of this moment (the ended one during a
    // break). Nothing when there is no season.
    void GrantVip(PlayerRecord& player, int64_t now) const;
    // Whether the player holds the VIP pass of the season of this moment.
    bool IsVip(PlayerRecord& player, int64_t now) const;

private:
    const nlohmann::json& Table() const { return _content.SeasonPass(); }
    // The player's record of `season` (made fresh when it holds another season).
    nlohmann::json& Record(PlayerRecord& player, const Season& season) const;

    const ServerContent& _content;
};

}  // namespace nestwell::server
