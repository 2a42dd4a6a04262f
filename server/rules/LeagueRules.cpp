/*
 * Places players in timed league rooms filled up with bots, ranks each room by points and pays out
 * rewards once its season is over. The season is worked out from the time passed in, and Join and
 * Reward settle a finished room when they meet one. A won level goes through LevelEnded, which
 * joins a room if needed and adds points; Rank shows the live standing, and Reward claims one
 * finished result. Bot points are recomputed from the room's seed until settlement stores them
 * with the final ranks. Places and rooms live in the store, while the settings are read once at
 * construction.
 */
#include "server/rules/LeagueRules.h"

#include <algorithm>
#include <limits>

#include "server/request/ProtocolError.h"
#include "server/store/PlayerIds.h"

namespace nestwell::server {

namespace {

using nlohmann::json;

constexpr int32_t kMaxInt = std::numeric_limits<int32_t>::max();

// Points and times are computed in 64 bits and pass through here before they go into 32-bit
// fields, so a large value stops at the limit instead of wrapping.
int32_t ClampInt(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), kMaxInt));
}

// A well-mixed 64-bit value of the inputs: the bots' schedule is a pure function of the room's
// seed, so every read of a room sees the same bots with the same points.
uint64_t Mix(uint64_t a, uint64_t b = 0, uint64_t c = 0) {
    // Each input gets its own multiplier, so swapping slot and step gives another value, and the
    // added constants let an input of 0 contribute too.
    uint64_t x = a * 0x9E3779B97F4A7C15ULL ^ (b + 0x632BE59BD9B4E019ULL) * 0xBF58476D1CE4E5B9ULL ^
                 (c + 0x94D049BB133111EBULL) * 0x2545F4914F6CDD1DULL;
    // The shifts carry high bits down into the low ones, which matters because callers take the
    // result modulo small numbers. Changing a constant here changes the bots of rooms already
    // running.
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ULL;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBULL;
    x ^= x >> 31;
    return x;
}

// The error code follows from `result`, so the two cannot disagree; a refusal still carries
// `data`, letting callers send the full set of fields.
json Reply(bool result, json data) {
    return {{"result", result},
            {"error", static_cast<int>(result ? NetErrorCode::Ok : NetErrorCode::IndexError)},
            {"data", std::move(data)}};
}

// A missing name, a non-integer value or a non-object all give the fallback, so callers can pass
// unchecked rows from the settings.
int32_t IntOf(const json& object, const char* name, int32_t fallback = 0) {
    if (!object.is_object())
        return fallback;
    auto it = object.find(name);
    return it != object.end() && it->is_number_integer() ? it->get<int32_t>() : fallback;
}

// Returns a reference into the record, or to a shared empty object when there is no usable
// `myInfo`. The record must outlive the reference.
const json& InfoOf(const PlayerRecord& player) {
    static const json empty = json::object();
    auto it = player.user.find("myInfo");
    return it != player.user.end() && it->is_object() ? *it : empty;
}

// All seven places are present with 0, so a reply has the same fields whether or not a reward is
// configured for the rank.
json EmptyBundle(int32_t tier, int32_t rank) {
    json bundle = {{"league_type", tier}, {"rank", rank}, {"reward_type", 0}};
    for (int i = 1; i <= 7; ++i) {
        bundle["reward_" + std::to_string(i)] = 0;
        bundle["reward_" + std::to_string(i) + "_num"] = 0;
    }
    return bundle;
}

// A place counts only with both a non-zero id and a positive count: id 1000 with count 0 is no
// reward.
bool HoldsReward(const json& bundle) {
    for (int i = 1; i <= 7; ++i)
        if (IntOf(bundle, ("reward_" + std::to_string(i) + "_num").c_str()) > 0 &&
            IntOf(bundle, ("reward_" + std::to_string(i)).c_str()) != 0)
            return true;
    return false;
}

}  // namespace

// Builds the settings from defaults overlaid with the values that pass their checks. Nothing here
// stops on a bad value: it is left out or corrected, and most such cases add a line to `problems`.
LeagueSettings LeagueSettings::From(const json& settings, const json& bots,
                                    std::vector<std::string>& problems) {
    LeagueSettings out;
    // An absent name keeps the default silently; a wrong type or a value out of range keeps it and
    // reports a problem. The type is tested first because reading a number from a string would
    // throw.
    auto read = [&](const char* name, auto& field, int64_t low, int64_t high) {
        if (!settings.is_object() || !settings.contains(name))
            return;
        const json& value = settings[name];
        if (!value.is_number_integer() || value.get<int64_t>() < low || value.get<int64_t>() > high) {
            problems.push_back(std::string("league.json: ") + name + " is not an integer from " +
                               std::to_string(low) + " to " + std::to_string(high));
            return;
        }
        field = static_cast<std::remove_reference_t<decltype(field)>>(value.get<int64_t>());
    };
    read("season_epoch", out.epoch, 0, 4'000'000'000LL);
    read("season_seconds", out.seasonSeconds, 60, 365LL * 86400);
    read("break_seconds", out.breakSeconds, 0, 365LL * 86400);
    read("room_size", out.roomSize, 2, 100);
    read("start_level", out.startLevel, 1, 100000);
    read("league_max_grade", out.maxGrade, 0, 6);
    read("promote_count", out.promote, 0, 50);
    read("demote_count", out.demote, 0, 50);
    read("points_per_win", out.pointsPerWin, 0, 100000);
    read("points_per_hard_win", out.pointsPerHardWin, 0, 100000);
    read("bot_steps", out.botSteps, 1, 10000);
    read("bot_min_points", out.botMinPoints, 0, 10'000'000);
    read("bot_max_points", out.botMaxPoints, 0, 10'000'000);
    read("bot_tier_percent", out.botTierPercent, 0, 1000);
    read("bot_seed", out.botSeed, 0, 0xFFFFFFFFLL);
    read("max_user_pic", out.maxUserPic, 0, 1000);
    // Keeps the span in BotPoints at 1 or more, which its modulo needs.
    if (out.botMaxPoints < out.botMinPoints)
        out.botMaxPoints = out.botMinPoints;
    // Overlapping zones would make a rank qualify for both moves. With a room of 10, promote 6 and
    // demote 5, rank 6 would be in each, so both counts drop to 0 and nobody moves.
    if (out.promote + out.demote > out.roomSize) {
        problems.push_back("league.json: promote_count and demote_count exceed room_size");
        out.promote = out.demote = 0;
    }
    // Comes after the room size is read and checked, since that size bounds the ranks accepted
    // below.
    if (settings.is_object() && settings.contains("rewards")) {
        if (!settings["rewards"].is_array())
            problems.push_back("league.json: rewards is not a list");
        else
            for (const json& row : settings["rewards"]) {
                // The fallbacks -1 and 0 lie outside the accepted ranges, so a row without a tier
                // or rank is refused instead of landing in tier 0.
                int32_t tier = IntOf(row, "league_type", -1);
                int32_t rank = IntOf(row, "rank", 0);
                if (tier < 0 || tier > 5 || rank < 1 || rank > out.roomSize) {
                    problems.push_back(
                        "league.json: a reward with a tier outside 0-5 or a rank outside the room");
                    continue;
                }
                json bundle = EmptyBundle(tier, rank);
                bundle["reward_type"] = std::max(0, IntOf(row, "reward_type"));
                for (int i = 1; i <= 7; ++i) {
                    std::string id = "reward_" + std::to_string(i);
                    // A negative count would take from the player: it counts as an empty place.
                    int32_t count = IntOf(row, (id + "_num").c_str());
                    if (count < 0)
                        problems.push_back("league.json: a reward with a negative count is left empty");
                    // The id is kept only beside a positive count, so a place is either wholly
                    // filled or wholly empty.
                    bundle[id] = count > 0 ? IntOf(row, id.c_str()) : 0;
                    bundle[id + "_num"] = std::max(0, count);
                }
                out.rewards.push_back(bundle);
            }
    }
    if (bots.is_object() && bots.contains("names") && bots["names"].is_array())
        for (const json& name : bots["names"])
            if (name.is_string() && !name.get<std::string>().empty() && name.get<std::string>().size() <= 24)
                out.botNames.push_back(name.get<std::string>());
    // Join and MemberRow take a name index modulo the length of this list, so it must hold at
    // least one entry.
    if (out.botNames.empty()) {
        problems.push_back("league_bots.json: no names; bots are named \"Player\"");
        out.botNames.push_back("Player");
    }
    return out;
}

// From writes into `_problems` while `_settings` is being built, so `_problems` has to be declared
// before `_settings` in the class.
LeagueRules::LeagueRules(const ServerContent& content, PlayerStore& store)
    : _settings(LeagueSettings::From(content.League(), content.LeagueBots(), _problems)), _store(store) {}

// Seasons repeat every season plus break, counted from the epoch. With epoch 1000, season 60 and
// break 40, time 1130 gives index 1, start 1100, end 1160 and next start 1200; from 1160 on the
// break runs and `running` is false.
LeagueSeason LeagueRules::SeasonAt(int64_t now) const {
    const int64_t period = _settings.seasonSeconds + _settings.breakSeconds;
    int64_t offset = now - _settings.epoch;
    // Integer division rounds toward zero, so times before the epoch need their own rounding down:
    // an offset of -50 with a period of 100 gives -1, not 0.
    int64_t index = offset >= 0 ? offset / period : -((-offset + period - 1) / period);
    LeagueSeason season;
    season.index = ClampInt(index);
    season.start = _settings.epoch + index * period;
    season.end = season.start + _settings.seasonSeconds;
    season.nextStart = season.start + period;
    season.running = now >= season.start && now < season.end;
    return season;
}

// Levels below the start level and wins during a break earn 0. A null level, or one without the
// hard flag, earns the ordinary points.
int32_t LeagueRules::PointsFor(int32_t gid, const json* level, int64_t now) const {
    if (gid < _settings.startLevel || !SeasonAt(now).running)
        return 0;
    bool hard = level && level->is_object() && level->value("isHardLevel", false);
    return hard ? _settings.pointsPerHardWin : _settings.pointsPerWin;
}

// Gives 1 for a rise, -1 for a fall and 0 for staying. With 10 members and both counts at 3, ranks
// 1-3 rise and 8-10 fall; the top open tier has no rise and tier 0 no fall.
int32_t LeagueRules::Move(int32_t rank, int32_t tier, size_t members) const {
    if (rank <= _settings.promote && tier < _settings.OpenTiers() - 1)
        return 1;
    if (rank > static_cast<int32_t>(members) - _settings.demote && tier > 0)
        return -1;
    return 0;
}

// Replays the bot's season from its start up to `now`. With points from 100 to 200, a draw of 150,
// 20 percent per tier and tier 2, the target is 150 * 140 / 100 = 210. At 10 points a win and 50
// steps that gives a chance of 4200 in 10000 per step.
int32_t LeagueRules::BotPoints(const LeagueRoom& room, int32_t slot, int64_t now) const {
    // The season of the room is the one that ends at its end, whatever the settings say now.
    const int64_t start = room.endsAt - _settings.seasonSeconds;
    // Outside the season the time is held at its nearer edge, so a bot has 0 points before the
    // start and gains none after the end.
    const int64_t elapsed = std::clamp<int64_t>(now, start, room.endsAt) - start;
    // Rounds down to whole steps: 255 seconds into a season of 1000 with 100 steps gives 25.
    // Earlier steps draw the same result on each read, so points do not fall as time passes.
    const int64_t steps = elapsed * _settings.botSteps / _settings.seasonSeconds;
    const uint64_t span = static_cast<uint64_t>(_settings.botMaxPoints - _settings.botMinPoints) + 1;
    // The last argument of Mix separates the draws: 1 is the target here, 2 the names, 3 the
    // picture, and steps begin at 1000. A new kind of draw needs a number of its own.
    int64_t target = _settings.botMinPoints + static_cast<int64_t>(Mix(room.seed, slot, 1) % span);
    target = target * (100 + static_cast<int64_t>(_settings.botTierPercent) * room.leagueType) / 100;
    // Must stand before the chance is computed, which divides by the points per win.
    if (_settings.pointsPerWin <= 0)
        return 0;
    // Each step the bot wins a level with the chance that brings it to its target by the end.
    const int64_t chance = std::min<int64_t>(
        10000, target * 10000 / (static_cast<int64_t>(_settings.pointsPerWin) * _settings.botSteps));
    int64_t points = 0;
    for (int64_t step = 0; step < steps; ++step)
        if (static_cast<int64_t>(Mix(room.seed, slot, 1000 + static_cast<uint64_t>(step)) % 10000) < chance)
            points += _settings.pointsPerWin;
    return ClampInt(points);
}

// Returns the members in rank order, so index i is rank i + 1. Players use their stored points;
// bots are computed for `now` until the room is settled.
std::vector<LeagueRules::Placed> LeagueRules::Standing(const LeagueRoom& room, int64_t now) {
    std::vector<Placed> placed;
    for (LeagueMember& member : _store.LeagueMembers(room.roomNum)) {
        int32_t points =
            member.bot >= 0 && !room.settled ? BotPoints(room, member.slot, now) : member.leaguePoint;
        placed.push_back({std::move(member), points});
    }
    // A settled room is ordered by its stored ranks, not by points, so later changes to the
    // settings cannot alter a result.
    if (room.settled) {
        std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
            return a.member.finalRank < b.member.finalRank;
        });
        return placed;
    }
    // More points first; among equals the earlier place (a tie never reorders between reads).
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        if (a.points != b.points)
            return a.points > b.points;
        return a.member.slot < b.member.slot;
    });
    return placed;
}

// Fixes points, rank and tier move for each member. Does nothing while the season runs or once the
// room is settled, so callers may call it freely.
void LeagueRules::Settle(const LeagueRoom& room, int64_t now) {
    if (room.settled || now < room.endsAt)
        return;
    // Ranks at the room's end, not at `now`, so the result does not depend on how late somebody
    // triggers it.
    std::vector<Placed> standing = Standing(room, room.endsAt);
    for (size_t i = 0; i < standing.size(); ++i) {
        LeagueMember member = standing[i].member;
        member.leaguePoint = standing[i].points;
        member.finalRank = static_cast<int32_t>(i + 1);
        member.leagueResult = Move(member.finalRank, room.leagueType, standing.size());
        _store.PutLeagueMember(member);
    }
    // The mark comes last: until it is set, Settle works out the same ranks again from the seed
    // and the players' points.
    _store.MarkLeagueRoomSettled(room.roomNum);
}

// The first membership whose room is found decides, and the store lists the newest first. A
// running room gives its own tier, a finished one its tier plus the move; a player with no room
// starts at 0.
int32_t LeagueRules::TierOf(const std::string& tvUid, int64_t now) {
    for (const LeagueMember& member : _store.LeagueMembershipsOf(tvUid)) {
        std::optional<LeagueRoom> room = _store.FindLeagueRoom(member.roomNum);
        if (!room)
            continue;
        int32_t tier = room->leagueType;
        if (now >= room->endsAt) {
            Settle(*room, now);
            // Reads the members again because `member` was fetched before Settle and may lack the
            // result.
            for (const LeagueMember& settled : _store.LeagueMembers(room->roomNum))
                if (settled.slot == member.slot)
                    tier += settled.leagueResult;
        }
        return std::clamp(tier, 0, _settings.OpenTiers() - 1);
    }
    return 0;
}

// Finds the player's place in the running season, or nothing during a break. The pair holds
// copies, so a caller that changes the member has to store it.
std::optional<std::pair<LeagueRoom, LeagueMember>> LeagueRules::CurrentPlace(const std::string& tvUid,
                                                                             int64_t now) {
    const LeagueSeason season = SeasonAt(now);
    if (!season.running)
        return std::nullopt;
    for (const LeagueMember& member : _store.LeagueMembershipsOf(tvUid)) {
        std::optional<LeagueRoom> room = _store.FindLeagueRoom(member.roomNum);
        if (room && room->season == season.index && now < room->endsAt)
            return std::make_pair(*room, member);
    }
    return std::nullopt;
}

// Finds a finished room whose result is unclaimed. The room need not be settled yet; Reward does
// that before it reads the ranks.
std::optional<std::pair<LeagueRoom, LeagueMember>> LeagueRules::PendingResult(const std::string& tvUid,
                                                                              int64_t now) {
    std::vector<LeagueMember> places = _store.LeagueMembershipsOf(tvUid);
    // The oldest result first: each claim shows one, and the next claim the one after.
    for (auto it = places.rbegin(); it != places.rend(); ++it) {
        if (it->received)
            continue;
        std::optional<LeagueRoom> room = _store.FindLeagueRoom(it->roomNum);
        if (room && now >= room->endsAt)
            return std::make_pair(*room, *it);
    }
    return std::nullopt;
}

std::pair<LeagueRoom, LeagueMember> LeagueRules::Join(PlayerRecord& player, const LeagueSeason& season,
                                                      int64_t now) {
    // Runs first because it may settle the player's last room, and its result decides which tier
    // to join.
    const int32_t tier = TierOf(player.tvUid, now);
    std::optional<LeagueRoom> room = _store.OpenLeagueRoom(season.index, tier);
    if (!room) {
        // Mixing in `now` lets further rooms of the same season and tier get other bots. The seed
        // is passed to the new room, which keeps its bots repeatable.
        uint32_t seed = static_cast<uint32_t>(
            Mix(_settings.botSeed, static_cast<uint64_t>(season.index), tier) ^ static_cast<uint64_t>(now));
        room = _store.CreateLeagueRoom(season.index, tier, season.end, seed);
        // A new room starts full of bots, and each player who joins replaces one, so its size
        // stays the same all season.
        for (int32_t slot = 0; slot < _settings.roomSize; ++slot) {
            LeagueMember bot;
            bot.roomNum = room->roomNum;
            bot.slot = slot;
            // Consecutive names from a seeded start: no two bots of a room share one while the
            // list is as long as the room.
            bot.bot = static_cast<int32_t>((Mix(seed, 0, 2) + static_cast<uint64_t>(slot)) %
                                           _settings.botNames.size());
            _store.PutLeagueMember(bot);
        }
    }
    // The player takes the place of the bot that is last now, so no bot ahead of anyone leaves.
    std::vector<Placed> standing = Standing(*room, now);
    LeagueMember place;
    // Walks up from last place and skips players, so the lowest-ranked bot gives way even when
    // players stand below it.
    for (auto it = standing.rbegin(); it != standing.rend(); ++it)
        if (it->member.bot >= 0) {
            place = it->member;
            break;
        }
    // Room number and slot stay those of the bot, while its points are dropped: the player starts
    // from 0 and the level reached so far.
    place.tvUid = player.tvUid;
    place.bot = -1;
    place.leaguePoint = 0;
    place.atLevel = IntOf(InfoOf(player), "current_game_level");
    place.endLevel = place.atLevel;
    _store.PutLeagueMember(place);
    return {*room, place};
}

// Called for wins and losses alike, but only a win at or above the start level during a season
// joins a room or adds points. The first such win does both, so it already counts.
json LeagueRules::LevelEnded(PlayerRecord& player, int32_t gid, const json* level, bool won, int64_t now) {
    const LeagueSeason season = SeasonAt(now);
    auto place = CurrentPlace(player.tvUid, now);
    bool justJoin = false;
    int32_t added = 0;
    if (won && season.running && gid >= _settings.startLevel) {
        if (!place) {
            place = Join(player, season, now);
            justJoin = true;
        }
        added = PointsFor(gid, level, now);
        // Adds in 64 bits, since the sum of two 32-bit values could overflow before the clamp.
        place->second.leaguePoint = ClampInt(static_cast<int64_t>(place->second.leaguePoint) + added);
        place->second.endLevel = gid;
        _store.PutLeagueMember(place->second);
    }
    return {{"reward_available", PendingResult(player.tvUid, now).has_value()},
            {"remain_time", season.running ? ClampInt(season.end - now) : 0},
            {"addedLeaguePoint", added},
            {"justJoin", justJoin},
            {"joined", place.has_value()}};
}

// Only reports and joins nobody: `join_available` means that the next counting win would join.
// With a season of 60 and a break of 40, 70 seconds in gives 0 remaining and 30 until the next
// league.
json LeagueRules::Info(PlayerRecord& player, int64_t now) {
    const LeagueSeason season = SeasonAt(now);
    auto place = CurrentPlace(player.tvUid, now);
    const bool reached = IntOf(InfoOf(player), "current_game_level") >= _settings.startLevel;
    return Reply(true, {{"join_available", season.running && reached && !place},
                        {"reward_available", PendingResult(player.tvUid, now).has_value()},
                        {"league_point", place ? place->second.leaguePoint : 0},
                        {"remain_time", season.running ? ClampInt(season.end - now) : 0},
                        {"league_max_grade", _settings.maxGrade},
                        {"next_league_remain_time", ClampInt(season.nextStart - now)},
                        {"joined", place.has_value()}});
}

// Builds one member's row for both Rank and Reward. `final` selects the stored move and real rank
// of a settled room; otherwise the move is what the current rank would bring and `ranked` is 0.
json LeagueRules::MemberRow(const LeagueRoom& room, const Placed& placed, int32_t rank, size_t members,
                            bool final) {
    const LeagueMember& member = placed.member;
    std::string name;
    int32_t picture = -1;
    int32_t id = 0;
    if (member.bot >= 0) {
        // The modulo keeps a stored index valid if the name list has become shorter since the room
        // was made.
        name = _settings.botNames[static_cast<size_t>(member.bot) % _settings.botNames.size()];
        picture = static_cast<int32_t>(Mix(room.seed, member.slot, 3) % (_settings.maxUserPic + 1));
        // Bots' ids lie below the players' range, one per place of every room.
        id = static_cast<int32_t>((room.roomNum * 128 + member.slot) % (kFirstPlayerId - 1) + 1);
    } else {
        // The id comes from the uid itself, so a player whose record is not found still gets a
        // row, with an empty name and picture -1.
        id = PlayerIdNumber(member.tvUid);
        if (std::optional<PlayerRecord> other = _store.Find(member.tvUid)) {
            const json& info = InfoOf(*other);
            if (info.contains("user_name") && info["user_name"].is_string())
                name = info["user_name"].get<std::string>();
            picture = std::clamp(IntOf(info, "user_pic", -1), -1, _settings.maxUserPic);
        }
    }
    const int32_t move = final ? member.leagueResult : Move(rank, room.leagueType, members);
    // No member's social ids leave the server: the rows carry the name and picture chosen in the
    // game only.
    json row = {{"room_num", ClampInt(room.roomNum)},
                {"league_type", room.leagueType},
                {"tv_uid", id},
                {"league_point", placed.points},
                {"received", member.received ? 1 : 0},
                {"ranked", final ? rank : 0},
                {"league_type_result", std::clamp(room.leagueType + move, 0, _settings.OpenTiers() - 1)},
                {"fb_uid", ""},
                {"fb_name", ""},
                {"at_level", member.atLevel},
                {"end_level", member.endLevel},
                {"user_name", name},
                {"user_pic", picture}};
    // The key differs so that a forecast is not taken for a settled result.
    row[final ? "league_result" : "expected_league_result"] = move;
    return row;
}

// The first matching row wins when the settings list the same tier and rank twice.
std::optional<json> LeagueRules::RewardFor(int32_t tier, int32_t rank) const {
    for (const json& bundle : _settings.rewards)
        if (IntOf(bundle, "league_type") == tier && IntOf(bundle, "rank") == rank)
            return bundle;
    return std::nullopt;
}

// Ranks without a reward are filled with empty bundles to keep positions right: rewards for ranks
// 1 and 3 give three entries, the second empty. A tier with no rewards gives an empty list.
json LeagueRules::RewardsOf(int32_t tier) const {
    // Entry i is the reward of rank i + 1, up to the last rank that has one.
    int32_t last = 0;
    for (const json& bundle : _settings.rewards)
        if (IntOf(bundle, "league_type") == tier)
            last = std::max(last, IntOf(bundle, "rank"));
    json list = json::array();
    for (int32_t rank = 1; rank <= last; ++rank)
        list.push_back(RewardFor(tier, rank).value_or(EmptyBundle(tier, rank)));
    return list;
}

// Works only for the running season's room; a player without a place there gets a refusal with
// empty lists.
json LeagueRules::Rank(PlayerRecord& player, int64_t now) {
    auto place = CurrentPlace(player.tvUid, now);
    if (!place)
        return Reply(false, {{"success", false}, {"rankInfo", json::array()}, {"rewardInfo", json::array()}});
    json rows = json::array();
    std::vector<Placed> standing = Standing(place->first, now);
    for (size_t i = 0; i < standing.size(); ++i)
        rows.push_back(
            MemberRow(place->first, standing[i], static_cast<int32_t>(i + 1), standing.size(), false));
    return Reply(true,
                 {{"success", true}, {"rankInfo", rows}, {"rewardInfo", RewardsOf(place->first.leagueType)}});
}

// Claims one finished result: settle the room, mark the place received, build the rows, then
// grant. The player's record is changed only through `grant`.
json LeagueRules::Reward(PlayerRecord& player, int64_t now, const Grant& grant) {
    const LeagueSeason season = SeasonAt(now);
    const int32_t remain = season.running ? ClampInt(season.end - now) : 0;
    auto pending = PendingResult(player.tvUid, now);
    if (!pending)
        return Reply(false, {{"success", false},
                             {"reward_available", false},
                             {"code", 0},
                             {"result_raise", 0},
                             {"remain_time", remain},
                             {"rewardInfo", json::array()},
                             {"rankInfo", json::array()}});
    LeagueRoom room = pending->first;
    Settle(room, now);
    // Fetched again so that the settled mark is seen and Standing uses the stored final ranks.
    room = _store.FindLeagueRoom(room.roomNum).value_or(room);
    std::vector<Placed> standing = Standing(room, now);
    json rows = json::array();
    LeagueMember mine = pending->second;
    for (size_t i = 0; i < standing.size(); ++i) {
        if (standing[i].member.slot == mine.slot) {
            // Set before the row is built, so the reply shows it, and stored before any grant, so
            // the next claim passes over this room. `mine` takes the settled member because the
            // pending copy may lack rank and move.
            standing[i].member.received = true;
            mine = standing[i].member;
            _store.PutLeagueMember(mine);
        }
        rows.push_back(MemberRow(room, standing[i], static_cast<int32_t>(i + 1), standing.size(), true));
    }
    json data = {{"success", true},
                 {"code", 0},
                 {"result_raise", mine.leagueResult},
                 {"remain_time", remain},
                 {"rewardInfo", RewardsOf(room.leagueType)},
                 {"rankInfo", rows}};
    // A rank without a reward still counts as claimed; the reply just has no `myRewardInfo`. Empty
    // places of a bundle also reach `grant`, with id 0 and count 0.
    if (auto bundle = RewardFor(room.leagueType, mine.finalRank); bundle && HoldsReward(*bundle)) {
        for (int i = 1; i <= 7; ++i)
            grant(player, IntOf(*bundle, ("reward_" + std::to_string(i)).c_str()),
                  IntOf(*bundle, ("reward_" + std::to_string(i) + "_num").c_str()));
        data["myRewardInfo"] = *bundle;
    }
    // Asked again after the claim is stored, so it is true only when another finished room is
    // waiting.
    data["reward_available"] = PendingResult(player.tvUid, now).has_value();
    return Reply(true, data);
}

}  // namespace nestwell::server
