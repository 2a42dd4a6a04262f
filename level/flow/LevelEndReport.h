#pragma once
// The level-end report and what its answer does on the device. Built by the result check when
// a level is won, lost or quit; sent as the must-send message "/game/end" through the message
// catalogue. The answer of a won level moves the player on: next level, the clear coins (through
// the one reward grant), one life back, the win statistics, the piggy bank reloaded, analytics.
//
// The device grants only what the server confirmed or what could not be delivered (then the
// message waits in the must-send store and the device applies the win itself, so offline play
// goes on). A delivered refusal grants nothing and moves nothing.
//
// The analytics rows are copied into the report when it is built: a row written after that
// (none is: the success row is written before) would not travel, and the copy kept in the
// must-send store is the one sent.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "net/LevelPlayMessages.h"
#include "net/NetEnums.h"

class IngameDataStorage;

// Confirmed, refused, or kept in the must-send store for re-sending: the message catalogue says so.
using LevelEndDelivery = VexaFramework::Network::NetDelivery;

class NestwellGlobalDataStorage;

class LevelEndReport {
public:
    using Params = VexaFramework::Network::NetLevelEndParams;
    using Done = std::function<void(LevelEndDelivery, int32_t coins)>;

    // The win parameters: special blocks left, the clear coins, the moves left.
    static Params CreateLevelClearNetworkParams(
        const IngameDataStorage& storage, const std::optional<std::array<int32_t, 4>>& remainSpecialBlocks);
    // The loss (or quit) parameters: no coins, no moves.
    static Params CreateLevelEndNetworkParams(const IngameDataStorage& storage);

    // The prediction model's end event of the last level attempt, when one is pending (the
    // store's `casUseUserPredictionData`): with the values taken at its level-end request, the
    // store's interstitial and coin-offer marks and result. Sent by the next lobby start and by
    // a restart of the level, before the new try's start event.
    static void SendPredictionEndSession(NestwellGlobalDataStorage& store);

    // Sends the report; `done` (optional) hears how it went and the coins of the answer (the
    // report's own when it is kept for re-sending, 0 on a refusal), on the main thread when the
    // answer or the failure arrives.
    static void Send(const Params& params, Done done = {});

    // The answer of a won level: everything of the win that reaches the player record and the
    // lives, unless the server refused it. Answers whether the win was applied.
    static bool onLevelClearCallback(int32_t gid, int32_t gameMode, float startTimeStamp,
                                     LevelEndDelivery delivery, int32_t coins);

    // Real seconds since `startTimeStamp`, rounded half to even, then up to a multiple of 10.
    static int32_t PlayTime(float startTimeStamp, float now);
};
