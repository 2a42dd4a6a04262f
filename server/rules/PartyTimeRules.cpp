/*
 * Finds the open window from the clock by modular arithmetic and stores the streak in the player's
 * state with the start of the window it belongs to. No code runs when a window closes: Step
 * compares the stored start with the current one and reads a mismatch as 0. Info reports through
 * Step, while LevelEnd works out the new step from it and stores the result.
 */
#include "server/rules/PartyTimeRules.h"

#include <algorithm>
#include <limits>

namespace nestwell::server {

namespace {

using nlohmann::json;

// A missing member, a non-integer or a parent that is no object gives the fallback; the `contains`
// test must come first, as a const lookup of an absent key is undefined in nlohmann::json.
int64_t Number(const json& object, const char* name, int64_t fallback) {
    return object.is_object() && object.contains(name) && object[name].is_number_integer()
               ? object[name].get<int64_t>()
               : fallback;
}

int32_t Level(PlayerRecord& player) {
    const json& info = player.user["myInfo"];
    return static_cast<int32_t>(Number(info, "current_game_level", 1));
}

// The streak record, {window, step}; a record of another window reads as step 0.
json& Streak(PlayerRecord& player) {
    json& record = player.state["party_time"];
    if (!record.is_object())
        record = {{"window", 0}, {"step", 0}};
    return record;
}

}  // namespace

PartyTimeRules::PartyTimeRules(const ServerContent& content) {
    const json& rules = content.Feature("party_time");
    // A period under a minute or a window outside it would not be a schedule: the defaults hold.
    _period = std::max<int64_t>(60, Number(rules, "period_seconds", 86400));
    // Without a duration the window fills the whole period, so party time never closes, yet the
    // step still restarts at each period's start.
    _duration = std::clamp<int64_t>(Number(rules, "duration_seconds", _period), 0, _period);
    // Brings any start into 0 to _period - 1: with a period of 86400, -3600 becomes 82800.
    _start = ((Number(rules, "start_seconds", 0) % _period) + _period) % _period;
}

std::optional<PartyTimeRules::Window> PartyTimeRules::WindowAt(int64_t now) const {
    if (_duration <= 0)
        return std::nullopt;
    const int64_t shifted = now - _start;
    // The second modulo keeps the offset non-negative when `now` lies before _start. With period
    // 86400, start 3600 and now 100000 the offset is 10000, so the window began at 90000.
    const int64_t offset = ((shifted % _period) + _period) % _period;
    if (offset >= _duration)
        return std::nullopt;
    const int64_t start = now - offset;
    return Window{start, start + _duration};
}

float PartyTimeRules::Factor(int32_t step) {
    static const float factors[] = {1.0f, 1.3f, 1.5f, 2.0f};
    return factors[std::clamp(step, 0, 3)];
}

bool PartyTimeRules::OpenFor(PlayerRecord& player) const {
    return Level(player) > kAboveLevel;
}

int32_t PartyTimeRules::Step(PlayerRecord& player, int64_t now) const {
    const std::optional<Window> window = WindowAt(now);
    if (!window || !OpenFor(player))
        return 0;
    json& streak = Streak(player);
    // The window's start serves as its identity, so an outdated step needs no clean-up.
    if (Number(streak, "window", 0) != window->start)
        return 0;
    return static_cast<int32_t>(std::clamp<int64_t>(Number(streak, "step", 0), 0, 3));
}

json PartyTimeRules::Info(PlayerRecord& player, int64_t now) const {
    const std::optional<Window> window = WindowAt(now);
    const bool open = window && OpenFor(player);
    const int32_t remain =
        open ? static_cast<int32_t>(std::min<int64_t>(window->end - now, std::numeric_limits<int32_t>::max()))
             : 0;
    return {{"result", true},
            {"error", 0},
            {"data",
             {{"code", open ? kSuccess : kNotPartyTime},
              {"oneClearStep", open ? Step(player, now) : 0},
              {"oneClearReainTime", remain},
              {"LastStepJustBeforeLoss", 0}}}};
}

json PartyTimeRules::LevelEnd(PlayerRecord& player, bool won, bool freshClear, int64_t now) const {
    const std::optional<Window> window = WindowAt(now);
    const bool open = window && OpenFor(player);
    int32_t code = kNotPartyTime;
    int32_t step = 0;
    int32_t remain = 0;
    if (open) {
        // Read the step before the record gets the new window's start, or a step of 3 from an old
        // window would carry over instead of counting as 0.
        step = Step(player, now);
        if (!won) {
            step = 0;
            code = kLevelFail;
        } else if (!freshClear) {
            // The step stays as read, and is stored again below under the current window.
            code = kAlreadyCleared;
        } else {
            step = std::min(step + 1, 3);
            code = kSuccess;
        }
        json& streak = Streak(player);
        streak["window"] = window->start;
        streak["step"] = step;
        remain =
            static_cast<int32_t>(std::min<int64_t>(window->end - now, std::numeric_limits<int32_t>::max()));
    }
    return {{"result", open},
            {"code", code},
            {"error", 0},
            {"data", {{"code", code}, {"available", open}, {"step", step}, {"oneClearReainTime", remain}}}};
}

}  // namespace nestwell::server
