#pragma once
// The lucky spin as the server runs it (content/server/spin.json): the wheel's eight sectors
// (`rewardList`: sid 1-8, iid 1000 coins / 1001 jewels / 1002 batteries, cnt, prob_rate), one
// battery per spin, and the battery a watched video earns, at most `ad_batteries_per_day` a
// server day. The server draws the sector: by the sectors' `prob_rate` weights, from a number
// made of the player id, the server day (UTC, on the server's clock) and how many spins the
// player made that day, so a draw is the same whenever it is asked again and differs from spin to
// spin. A table that is missing or of the wrong shape is replaced by the built-in one (reported).
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/request/RequestFields.h"
#include "server/rules/ServerContent.h"
#include "server/store/PlayerStore.h"

namespace nestwell::server {

class SpinRules {
public:
    explicit SpinRules(const ServerContent& content);

    // The sectors in sid order, as the spin-table reply carries them.
    const nlohmann::json& Table() const { return _table; }
    const std::vector<std::string>& Problems() const { return _problems; }

    // "/ev_daily_spin/info": the table, no free spin (every spin costs a battery), the seconds
    // to the next server day.
    nlohmann::json Info(int64_t now) const;
    // "/ev_daily_spin/set": takes one battery, draws and grants the sector in the same unit of
    // work; refuses (NotEnoughCoin, nothing taken) without a battery.
    nlohmann::json Spin(PlayerRecord& player, int64_t now) const;
    // "/ad/view" with type 518: one battery for a watched video, refused beyond the day's cap.
    nlohmann::json BatteryForVideo(const RequestFields& request, PlayerRecord& player, int64_t now) const;

    // The drawn sector's index in `table` (weights `prob_rate`), for that player, day and spin.
    static size_t Draw(const nlohmann::json& table, const std::string& tvUid, int64_t day, int32_t spinOfDay);

private:
    nlohmann::json _table;
    int32_t _batteryPrice = 1;
    int32_t _adBatteriesPerDay = 5;
    std::vector<std::string> _problems;
};

}  // namespace nestwell::server
