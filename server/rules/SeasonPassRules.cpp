/*
 * Works out the season from the clock alone and keeps each player's progress in one JSON record
 * under `kStateKey`. At gives the season of a moment, and Record finds or restarts the player's
 * record for it; Info, Reward, LevelWon and GrantVip all go through these two in that order.
 * LevelWon adds points, Reward turns reached steps into grants and marks them as claimed, and
 * RewardAvailable recomputes from the record whether anything is left. IsVip reads the record
 * without creating one.
 */
#include "server/rules/SeasonPassRules.h"

#include <algorithm>
#include <set>
#include <string>

#include "server/request/ProtocolError.h"

namespace nestwell::server {

namespace {

using nlohmann::json;

constexpr const char* kStateKey = "season_pass";
constexpr int32_t kFrameReward = 1005;

int64_t NumberOf(const json& object, const char* name, int64_t fallback) {
    if (!object.is_object())
        return fallback;
    auto it = object.find(name);
    return it != object.end() && it->is_number_integer() ? it->get<int64_t>() : fallback;
}

// Out-of-range numbers are clamped to the nearest int32_t limit, and anything that is not an
// integer reads as 0, so a damaged record or table row never throws here.
int32_t Int32Of(const json& object, const std::string& name) {
    if (!object.is_object())
        return 0;
    auto it = object.find(name);
    if (it == object.end() || !it->is_number_integer())
        return 0;
    return static_cast<int32_t>(std::clamp<int64_t>(it->get<int64_t>(), INT32_MIN, INT32_MAX));
}

// A moment already past gives 0, never a negative time.
int32_t Remaining(int64_t until, int64_t now) {
    return static_cast<int32_t>(std::clamp<int64_t>(until - now, 0, INT32_MAX));
}

// The shared empty array lets callers loop over a table without steps, and it outlives the
// reference they get.
const json& Steps(const json& table) {
    static const json none = json::array();
    auto it = table.find("steps");
    return it != table.end() && it->is_array() ? *it : none;
}

// A missing or damaged list gives an empty set, which reads as nothing claimed. Entries that are
// not integers are skipped.
std::set<int32_t> StepSet(const json& record, const char* name) {
    std::set<int32_t> steps;
    if (auto it = record.find(name); it != record.end() && it->is_array())
        for (const json& s : *it)
            if (s.is_number_integer())
                steps.insert(s.get<int32_t>());
    return steps;
}

// A step of the table with the player's claims, as the client's SeasonPassProgressData.
json ProgressOf(const json& step, const std::set<int32_t>& received, const std::set<int32_t>& receivedVip) {
    json row = {{"step", Int32Of(step, "step")}, {"need_point", Int32Of(step, "need_point")}};
    // Writes all eight reward slots, from `reward_1` and `reward_1_num` to `vip_reward_4` and
    // `vip_reward_4_num`, with 0 where the table leaves one out.
    for (const char* prefix : {"reward_", "vip_reward_"})
        for (int k = 1; k <= 4; ++k) {
            const std::string id = prefix + std::to_string(k);
            row[id] = Int32Of(step, id);
            row[id + "_num"] = Int32Of(step, id + "_num");
        }
    const int32_t number = row["step"];
    row["received"] = received.count(number) ? 1 : 0;
    row["received_vip"] = receivedVip.count(number) ? 1 : 0;
    return row;
}

// Whether some reached step still has a reward the player may claim.
bool RewardAvailable(const json& table, const json& record) {
    const int32_t points = Int32Of(record, "points");
    const bool vip = record.value("vip", false);
    const std::set<int32_t> received = StepSet(record, "received");
    const std::set<int32_t> receivedVip = StepSet(record, "received_vip");
    for (const json& step : Steps(table)) {
        const int32_t number = Int32Of(step, "step");
        // Each step is tested by itself, so the table need not be sorted by points. With 50
        // points, steps that need 20 and 50 are reached and one that needs 80 is skipped.
        if (points < Int32Of(step, "need_point"))
            continue;
        if (!received.count(number))
            return true;
        if (vip && !receivedVip.count(number))
            return true;
    }
    return false;
}

}  // namespace

std::optional<SeasonPassRules::Season> SeasonPassRules::At(int64_t now) const {
    const json& table = Table();
    const int64_t first = NumberOf(table, "first_season_start", 0);
    const int64_t length = NumberOf(table, "season_seconds", 0);
    const int64_t gap = std::max<int64_t>(0, NumberOf(table, "break_seconds", 0));
    // A length above 0 keeps the period above 0 for the division below, and refusing moments
    // before the first start keeps the index from going negative.
    if (length <= 0 || first <= 0 || now < first || Steps(table).empty())
        return std::nullopt;
    const int64_t period = length + gap;
    // With a first start of 1000, a length of 100 and a break of 20, moment 1130 gives 130 / 120 =
    // index 1: the season runs from 1120 to 1220 and the next starts at 1240. Moment 1110 still
    // has index 0, whose season ended at 1100, so `running` is false during the break.
    const int64_t index = (now - first) / period;
    Season season;
    season.id =
        static_cast<int32_t>(std::min<int64_t>(NumberOf(table, "first_season_id", 1) + index, INT32_MAX));
    season.start = first + index * period;
    season.end = season.start + length;
    season.nextStart = season.start + period;
    season.running = now < season.end;
    return season;
}

// Answers a reference into `player.state`, so callers change the stored record directly. It
// creates or replaces the record whenever the season id differs, which drops the points, the VIP
// pass and the claims of the earlier season.
json& SeasonPassRules::Record(PlayerRecord& player, const Season& season) const {
    if (!player.state.is_object())
        player.state = json::object();
    json& record = player.state[kStateKey];
    if (!record.is_object() || Int32Of(record, "season_id") != season.id)
        record = {{"season_id", season.id},
                  {"points", 0},
                  {"vip", false},
                  {"received", json::array()},
                  {"received_vip", json::array()}};
    return record;
}

// During a break this still describes the ended season: joining is off and `remain_time` is 0, but
// its steps and open rewards are listed and the countdown runs to the next start.
std::optional<json> SeasonPassRules::Info(PlayerRecord& player, int64_t now) const {
    const std::optional<Season> season = At(now);
    if (!season)
        return std::nullopt;
    json& record = Record(player, *season);
    const std::set<int32_t> received = StepSet(record, "received");
    const std::set<int32_t> receivedVip = StepSet(record, "received_vip");
    json progress = json::array();
    for (const json& step : Steps(Table())) progress.push_back(ProgressOf(step, received, receivedVip));
    return json{{"join_available", season->running},
                {"reward_available", RewardAvailable(Table(), record)},
                {"season_id", season->id},
                {"season_point", Int32Of(record, "points")},
                {"remain_time", season->running ? Remaining(season->end, now) : 0},
                {"next_season_remain_time", Remaining(season->nextStart, now)},
                {"isVIP", record.value("vip", false)},
                {"season_progress", progress}};
}

json SeasonPassRules::Reward(PlayerRecord& player, int32_t step, bool isVip, int64_t now,
                             const Grant& grant) const {
    // The refusal still tells whether another reward is open, so the reply carries the current
    // state even when the claim fails.
    auto refuse = [](bool available) {
        return json{{"result", false},
                    {"error", static_cast<int>(NetErrorCode::IndexError)},
                    {"data", {{"success", false}, {"reward_available", available}}}};
    };
    const std::optional<Season> season = At(now);
    if (!season)
        return refuse(false);
    json& record = Record(player, *season);
    const json* row = nullptr;
    for (const json& s : Steps(Table()))
        if (Int32Of(s, "step") == step)
            row = &s;
    const char* track = isVip ? "received_vip" : "received";
    // The checks run before anything is granted: the step exists, the points reach it, the VIP
    // track needs the pass, and the step is not yet claimed on this track. The same step on the
    // other track is a separate claim.
    if (!row || Int32Of(record, "points") < Int32Of(*row, "need_point") ||
        (isVip && !record.value("vip", false)) || StepSet(record, track).count(step))
        return refuse(RewardAvailable(Table(), record));

    // A VIP claim carries the step's VIP rewards in the same four slots.
    const std::string prefix = isVip ? "vip_reward_" : "reward_";
    json rewardInfo = {{"step", step}, {"need_point", Int32Of(*row, "need_point")}};
    for (int k = 1; k <= 4; ++k) {
        const std::string id = prefix + std::to_string(k);
        const int32_t reward = Int32Of(*row, id);
        const int32_t count = Int32Of(*row, id + "_num");
        const std::string slot = "reward_" + std::to_string(k);
        rewardInfo[slot] = reward;
        rewardInfo[slot + "_num"] = count;
        // An empty slot is still listed in `rewardInfo` but grants nothing.
        if (count <= 0)
            continue;
        // The frame is a flag in the season record instead of a grant, so it goes when the record
        // is replaced for a later season.
        if (reward == kFrameReward)
            record["frame"] = true;
        else if (grant)
            grant(player, reward, count);
    }
    // Marked before the reply is built, so `reward_available` no longer counts this step on this
    // track.
    record[track].push_back(step);
    return json{{"result", true},
                {"error", 0},
                {"data",
                 {{"success", true},
                  {"reward_available", RewardAvailable(Table(), record)},
                  {"rewardInfo", rewardInfo}}}};
}

int32_t SeasonPassRules::PointsForWin(int32_t gid, int32_t tryCount, int64_t now) const {
    const std::optional<Season> season = At(now);
    if (!season || !season->running || gid < NumberOf(Table(), "start_level", 30))
        return 0;
    auto it = Table().find("points_by_try");
    // An empty list has to leave here, since the clamp below would otherwise get an upper limit of
    // -1.
    if (it == Table().end() || !it->is_array() || it->empty())
        return 0;
    // With three entries, try 1 takes index 0, try 3 index 2 and try 9 index 2 again; a try count
    // of 0 also takes the first.
    const size_t index =
        static_cast<size_t>(std::clamp<int64_t>(tryCount - 1, 0, static_cast<int64_t>(it->size()) - 1));
    const json& points = (*it)[index];
    // Each win is held between 0 and 1000 points, whatever the table says.
    return points.is_number_integer() ? std::clamp(points.get<int32_t>(), 0, 1000) : 0;
}

std::optional<json> SeasonPassRules::LevelWon(PlayerRecord& player, int32_t gid, int32_t tryCount,
                                              int64_t now) const {
    const int32_t points = PointsForWin(gid, tryCount, now);
    if (points <= 0)
        return std::nullopt;
    // Points above 0 mean that At found a season for the same `now`, so it can be dereferenced
    // here.
    const Season season = *At(now);
    json& record = Record(player, season);
    // Added in 64 bits and capped, so the total stays at the int32_t maximum instead of wrapping
    // to a negative number.
    record["points"] =
        static_cast<int32_t>(std::min<int64_t>(int64_t{Int32Of(record, "points")} + points, INT32_MAX));
    return json{{"join_available", true},
                {"remain_time", Remaining(season.end, now)},
                {"next_season_remain_time", Remaining(season.nextStart, now)},
                {"joined", true},
                {"addedSeasonPoint", points},
                {"season_progress", json::array()}};
}

void SeasonPassRules::GrantVip(PlayerRecord& player, int64_t now) const {
    // Record comes first here too, so a buyer without a record of this season gets a fresh one and
    // then the pass.
    if (const std::optional<Season> season = At(now))
        Record(player, *season)["vip"] = true;
}

bool SeasonPassRules::IsVip(PlayerRecord& player, int64_t now) const {
    const std::optional<Season> season = At(now);
    if (!season || !player.state.is_object())
        return false;
    auto it = player.state.find(kStateKey);
    // The season id is compared because a record of an earlier season stays in place until Record
    // replaces it, and its pass must not count now.
    return it != player.state.end() && it->is_object() && Int32Of(*it, "season_id") == season->id &&
           it->value("vip", false);
}

}  // namespace nestwell::server
