/*
 * Fills a coin bank by a fixed amount for each won level and empties it when its product is
 * bought. The player's state holds the coins and the bank's running number; prices and limits come
 * from the content. LevelWon needs the feature to be on, but TakeForPurchase does not check that,
 * so a full bank can still be paid out after the feature is turned off.
 */
#include "server/rules/PiggyRules.h"

#include <algorithm>

namespace nestwell::server {

namespace {

using nlohmann::json;

int32_t IntOf(const json& object, const char* name, int32_t fallback) {
    if (!object.is_object() || !object.contains(name) || !object[name].is_number_integer())
        return fallback;
    const int64_t value = object[name].get<int64_t>();
    // A value out of range gives the fallback rather than the nearest bound. The upper limit also
    // keeps the sum in LevelWon, at most 2'000'000'000, inside int32_t.
    return value < 0 || value > 1'000'000'000 ? fallback : static_cast<int32_t>(value);
}

json& Piggy(PlayerRecord& player) {
    json& record = player.state["piggy_bank"];
    if (!record.is_object())
        record = {{"saved", 0}, {"num", 1}};
    return record;
}

}  // namespace

PiggyRules::PiggyRules(const ServerContent& content) : _content(content) {
    const json& rules = content.Feature("piggy_bank");
    _pid = IntOf(rules, "pid", 1);
    _each = IntOf(rules, "piggyEachCoin", 30);
    _need = std::max(1, IntOf(rules, "piggyNeedCoin", 400));
    _discountRate = rules.contains("piggyDiscountRate") && rules["piggyDiscountRate"].is_number()
                        ? rules["piggyDiscountRate"].get<double>()
                        : 0.0;
    // Ids without the expected prefix are dropped; if that leaves _pid without a product, Info
    // reports the bank as off.
    if (rules.contains("products") && rules["products"].is_object())
        for (const auto& [pid, id] : rules["products"].items())
            if (id.is_string() && id.get<std::string>().rfind("vd_piggy_bank_", 0) == 0)
                _products[pid] = id;
}

bool PiggyRules::IsOn(PlayerRecord& player) const {
    const int32_t level = IntOf(player.user["myInfo"], "current_game_level", 1);
    return _content.Option(7) != 0 && level >= _content.Option(8);
}

int32_t PiggyRules::Saved(PlayerRecord& player) const {
    // If the content lowers _need, a larger stored amount reads as exactly full.
    return std::clamp(IntOf(Piggy(player), "saved", 0), 0, _need);
}

std::string PiggyRules::ProductOf(int32_t pid) const {
    const std::string key = std::to_string(pid);
    return _products.contains(key) ? _products[key].get<std::string>() : std::string();
}

json PiggyRules::Info(PlayerRecord& player) const {
    const bool on = IsOn(player) && !ProductOf(_pid).empty();
    return {{"result", true},
            {"error", 0},
            {"data",
             {{"isLoaded", on},
              {"code", on ? kLoaded : kOff},
              {"pid", _pid},
              {"piggyNum", IntOf(Piggy(player), "num", 1)},
              {"piggyEachCoin", _each},
              {"piggyNeedCoin", _need},
              {"piggySavedCoin", Saved(player)},
              {"piggyDiscountRate", _discountRate}}}};
}

void PiggyRules::LevelWon(PlayerRecord& player) const {
    if (!IsOn(player))
        return;
    // Coins over the limit are lost: with 390 saved, 30 a win and a need of 400, the bank stops at
    // 400.
    Piggy(player)["saved"] = std::min(_need, Saved(player) + _each);
}

std::optional<int32_t> PiggyRules::TakeForPurchase(PlayerRecord& player, const std::string& productId) const {
    const int32_t saved = Saved(player);
    // ProductOf returns an empty string for an unknown pid, so an empty productId has to be
    // refused before the comparison. A bank one coin short pays nothing.
    if (productId.empty() || productId != ProductOf(_pid) || saved <= 0 || saved < _need)
        return std::nullopt;
    json& piggy = Piggy(player);
    piggy["saved"] = 0;
    piggy["num"] = IntOf(piggy, "num", 1) + 1;
    return saved;
}

}  // namespace nestwell::server
