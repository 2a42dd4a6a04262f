/*
 * Runs the wheel on the player's own documents: balances sit in `user["myInfo"]`, the day's spin
 * and video counts in `state["spin"]`, while the rules object holds only the settings and table
 * fixed at construction. A spin opens the day record, checks the battery, draws from the count of
 * spins made so far, then moves the balances and raises the count. A video's battery goes through
 * the same day record. The changes are made to the record in memory, so the caller has to store
 * it.
 */
#include "server/rules/SpinRules.h"

#include <algorithm>
#include <limits>

#include "server/request/ProtocolError.h"

namespace nestwell::server {

namespace {

using nlohmann::json;

constexpr int64_t kDay = 86400;

json BuiltInTable() {
    // Columns are iid, cnt and prob_rate. The weights add up to 100, so each reads as a
    // percentage: sector 1 (100 coins) has a 25 in 100 chance.
    const int32_t rows[8][3] = {{1000, 100, 25}, {1001, 2, 15}, {1000, 300, 15},  {1002, 1, 10},
                                {1000, 500, 10}, {1001, 5, 10}, {1000, 1000, 10}, {1001, 10, 5}};
    json table = json::array();
    for (int i = 0; i < 8; ++i)
        table.push_back({{"sid", i + 1},
                         {"spin_type", 1},
                         {"iid", rows[i][0]},
                         {"cnt", rows[i][1]},
                         {"prob_rate", rows[i][2]}});
    return table;
}

// Takes 0 to the int32 maximum only, so a negative or oversized number counts as absent and IntOf
// gives its fallback instead of a truncated value.
bool IsInt(const json& row, const char* name) {
    return row.is_object() && row.contains(name) && row[name].is_number_integer() &&
           row[name].get<int64_t>() >= 0 && row[name].get<int64_t>() <= std::numeric_limits<int32_t>::max();
}

int32_t IntOf(const json& object, const char* name, int32_t fallback = 0) {
    return IsInt(object, name) ? object[name].get<int32_t>() : fallback;
}

json& MyInfo(PlayerRecord& player) {
    json& info = player.user["myInfo"];
    if (!info.is_object())
        info = json::object();
    return info;
}

// The sum is made in 64 bits and clamped, so a balance stops at its limits instead of wrapping:
// 2147483600 coins plus 1000 gives 2147483647.
void AddBalance(PlayerRecord& player, const char* name, int64_t amount) {
    const int64_t value = static_cast<int64_t>(IntOf(MyInfo(player), name)) + amount;
    MyInfo(player)[name] =
        static_cast<int32_t>(std::clamp<int64_t>(value, 0, std::numeric_limits<int32_t>::max()));
}

// Also serves as the test for a known iid: the constructor rejects a table with a sector that gets
// nullptr here, so Spin can pass the name on unchecked.
const char* BalanceOf(int32_t iid) {
    switch (iid) {
        case 1000:
            return "coin";
        case 1001:
            return "cash";
        case 1002:
            return "battery";
        default:
            return nullptr;
    }
}

// The player's spin record of the server day `day`: a new day starts from nothing.
json& DayRecord(PlayerRecord& player, int64_t day) {
    // A record of another day or shape is replaced whole, resetting the spin and video counts
    // together. The returned reference points into `player.state`, so it survives changes to
    // `player.user`.
    json& spin = player.state["spin"];
    if (!spin.is_object() || !spin.contains("day") || !spin["day"].is_number_integer() ||
        spin["day"].get<int64_t>() != day)
        spin = {{"day", day}, {"spins", 0}, {"ad_batteries", 0}};
    return spin;
}

json Balances(PlayerRecord& player) {
    const json& info = MyInfo(player);
    return {{"remain_coin", IntOf(info, "coin")},
            {"remain_cash", IntOf(info, "cash")},
            {"remain_battery", IntOf(info, "battery")}};
}

json Reply(bool result, NetErrorCode error, json data) {
    return {{"result", result}, {"error", static_cast<int>(error)}, {"data", std::move(data)}};
}

// A 64-bit mix of the draw's inputs (FNV-1a, then a SplitMix64 finish).
uint64_t DrawNumber(const std::string& tvUid, int64_t day, int32_t spinOfDay) {
    uint64_t hash = 1469598103934665603ull;
    // The colons keep the numbers apart: day 12 spin 3 and day 1 spin 23 would otherwise give the
    // same text.
    const std::string text = tvUid + ":" + std::to_string(day) + ":" + std::to_string(spinOfDay);
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    hash += 0x9e3779b97f4a7c15ull;
    hash = (hash ^ (hash >> 30)) * 0xbf58476d1ce4e5b9ull;
    hash = (hash ^ (hash >> 27)) * 0x94d049bb133111ebull;
    return hash ^ (hash >> 31);
}

}  // namespace

SpinRules::SpinRules(const ServerContent& content) {
    const json& rules = content.Feature("spin");
    // A price of 0 is raised to 1, so no spin is free. The video cap below may be 0, which refuses
    // every video.
    _batteryPrice = std::max(1, IntOf(rules, "battery_price", 1));
    _adBatteriesPerDay = IntOf(rules, "ad_batteries_per_day", 5);
    const json rows = rules.contains("rewardList") ? rules["rewardList"] : json();
    bool sound = rows.is_array() && rows.size() == 8;
    int64_t weights = 0;
    for (size_t i = 0; sound && i < rows.size(); ++i) {
        const json& row = rows[i];
        // Sids must run 1 to 8 in row order, so index i is always sector i + 1. One bad row ends
        // the loop and discards the whole table.
        sound = IsInt(row, "sid") && row["sid"].get<int32_t>() == static_cast<int32_t>(i) + 1 &&
                BalanceOf(IntOf(row, "iid", -1)) != nullptr && IntOf(row, "cnt") > 0 &&
                IsInt(row, "prob_rate");
        weights += sound ? IntOf(row, "prob_rate") : 0;
    }
    if (!sound || weights <= 0) {
        _problems.push_back(
            "server/spin.json: rewardList must hold sectors sid 1-8 (iid 1000-1002, cnt above 0, "
            "prob_rate 0 or more, not all 0); the built-in table is used");
        _table = BuiltInTable();
        return;
    }
    _table = json::array();
    for (const json& row : rows)
        _table.push_back({{"sid", IntOf(row, "sid")},
                          {"spin_type", IntOf(row, "spin_type", 1)},
                          {"iid", IntOf(row, "iid")},
                          {"cnt", IntOf(row, "cnt")},
                          {"prob_rate", IntOf(row, "prob_rate")}});
}

size_t SpinRules::Draw(const json& table, const std::string& tvUid, int64_t day, int32_t spinOfDay) {
    int64_t total = 0;
    for (const json& row : table) total += IntOf(row, "prob_rate");
    // Also keeps the modulo below from dividing by zero.
    if (total <= 0)
        return 0;
    // `pick` falls in 0 to total - 1 and each weight is subtracted until it goes negative. With
    // the built-in table, 39 becomes 14, then -1, so index 1 wins. A sector of weight 0 can't turn
    // it negative and is never drawn.
    int64_t pick = static_cast<int64_t>(DrawNumber(tvUid, day, spinOfDay) % static_cast<uint64_t>(total));
    for (size_t i = 0; i < table.size(); ++i) {
        pick -= IntOf(table[i], "prob_rate");
        if (pick < 0)
            return i;
    }
    return table.size() - 1;
}

json SpinRules::Info(int64_t now) const {
    // The remaining time runs from 86400 at the first second of a day down to 1 at its last.
    const int64_t nextDay = (now / kDay + 1) * kDay;
    return Reply(true, NetErrorCode::Ok,
                 {{"code", 100},
                  {"remainTime", static_cast<int32_t>(nextDay - now)},
                  {"canFreeSpin", false},
                  {"rewardList", _table}});
}

json SpinRules::Spin(PlayerRecord& player, int64_t now) const {
    const int64_t day = now / kDay;
    json& record = DayRecord(player, day);
    if (IntOf(MyInfo(player), "battery") < _batteryPrice) {
        json data = Balances(player);
        data["code"] = 0;
        return Reply(false, NetErrorCode::NotEnoughCoin, data);
    }
    // The draw uses the count before it is raised, so the day's first spin is number 0. Without
    // the increment below, the next spin would draw the same sector.
    const int32_t spinOfDay = IntOf(record, "spins");
    const json& sector = _table[Draw(_table, player.tvUid, day, spinOfDay)];
    AddBalance(player, "battery", -_batteryPrice);
    AddBalance(player, BalanceOf(IntOf(sector, "iid")), IntOf(sector, "cnt"));
    record["spins"] = spinOfDay + 1;
    json data = Balances(player);
    data["code"] = 100;
    data["rewardInfo"] = sector;
    return Reply(true, NetErrorCode::Ok, data);
}

json SpinRules::BatteryForVideo(const RequestFields& request, PlayerRecord& player, int64_t now) const {
    request.Int("aid");
    json& record = DayRecord(player, now / kDay);
    const int32_t earned = IntOf(record, "ad_batteries");
    // Checked before anything is granted: with a cap of 5, counts 0 to 4 earn a battery and 5 is
    // refused.
    if (earned >= _adBatteriesPerDay)
        return Reply(false, NetErrorCode::IndexError, Balances(player));
    AddBalance(player, "battery", 1);
    record["ad_batteries"] = earned + 1;
    return Reply(true, NetErrorCode::Ok, Balances(player));
}

}  // namespace nestwell::server
