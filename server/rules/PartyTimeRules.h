#pragma once
// Party time as the server runs it (content/server/party_time.json): a win-streak event open in
// windows of `duration_seconds` that start every `period_seconds` from `start_seconds` (Unix
// seconds modulo the period, on the server's clock), for players above level 30. In a window each
// fresh clear raises the player's step by one up to 3 and a lost or abandoned level sets it to 0;
// a new window starts at step 0. The step before a clear multiplies the most that clear may pay
// (1.0, 1.3, 1.5, 2.0 for steps 0-3), as the device's clear coins do.
#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

#include "server/rules/ServerContent.h"
#include "server/store/PlayerStore.h"

namespace nestwell::server {

class PartyTimeRules {
public:
    // Result codes of the party-time records.
    static constexpr int32_t kSuccess = 100;
    static constexpr int32_t kLevelFail = 101;
    static constexpr int32_t kAlreadyCleared = 102;
    static constexpr int32_t kNotPartyTime = 103;
    // Party time opens strictly above this level.
    static constexpr int32_t kAboveLevel = 30;

    struct Window {
        int64_t start = 0;
        int64_t end = 0;
    };

    explicit PartyTimeRules(const ServerContent& content);

    // The window open at `now`, if any.
    std::optional<Window> WindowAt(int64_t now) const;
    // The player's step now: 0 outside a window, below the level, or in a newer window.
    int32_t Step(PlayerRecord& player, int64_t now) const;
    // The factor of a step's clear coins.
    static float Factor(int32_t step);

    // "/ev_one_clear/info": the record {code, oneClearStep, oneClearReainTime, LastStepJustBeforeLoss}.
    nlohmann::json Info(PlayerRecord& player, int64_t now) const;
    // A level end: moves the streak (a fresh clear +1, a loss to 0; `freshClear` false for a won
    // level that is not the player's current one, which changes nothing) and answers the reply's
    // `oneClearResult`. Call before the level end advances the player's level.
    nlohmann::json LevelEnd(PlayerRecord& player, bool won, bool freshClear, int64_t now) const;

private:
    bool OpenFor(PlayerRecord& player) const;

    int64_t _period = 86400;
    int64_t _start = 0;
    int64_t _duration = 86400;
};

}  // namespace nestwell::server
