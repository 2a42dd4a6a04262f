#pragma once
// What the message catalogue's continuations hand to subsystems above the network layer (level
// play's start boosters, analytics, the lobby's effects, the live events). Each is a named
// continuation that the owning subsystem installs on the client (NetworkClient::messageHooks());
// one that is not installed is skipped, so the catalogue works before those subsystems exist.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "net/LevelPlayMessages.h"
#include "net/LiveEventRecords.h"

namespace VexaFramework::Network {

// One start booster chosen for the level about to start (the cross-scene store's normal table,
// in its order).
struct LevelStartBooster {
    int32_t iid = 0;
    bool IsTutorial = false;
};

struct LevelStartChoices {
    std::vector<LevelStartBooster> normalBoosters;
    bool ShownAdd3moveRewardAD = false;
};

struct NetworkMessageHooks {
    // Level play: the boosters chosen for the level being started.
    std::function<LevelStartChoices()> levelStartChoices;

    // Analytics: the level-start prediction event (extra-moves mark, rocket, tnt, wild marks) and
    // the level-end prediction data.
    std::function<void(bool add3Moves, int32_t rocket, int32_t tnt, int32_t wild)> predictionStartSession;
    std::function<void(const NetLevelEndParams&)> saveUserPredictionDataEndSession;
    // Analytics: jewels and coins spent on a decoration, and its install events.
    std::function<void(const std::string& useType, int32_t price)> jewelConsumed;
    std::function<void(int32_t category, int32_t price)> coinConsumed;
    std::function<void(int32_t imageIdx)> sendSlotInstallAppEvent;

    // Economy: spending jewels (`PaymentManager.SpendJewel`); the player's jewels afterwards.
    // Without one the player record spends them.
    std::function<int32_t(int32_t price)> spendJewel;
    // Live events at a level start (try count, league points, season points).
    std::function<void(int32_t tryCount, int32_t addLeaguePoint, int32_t addSeasonPoint)>
        levelStartLiveEvents;
    // Party time: whether it runs, its step at a level end, and the level-end reply's state.
    std::function<bool()> isPartyTimeAvailable;
    std::function<void(bool won)> partyTimeLevelEnd;
    std::function<void(int32_t step, int32_t remainTime)> partyTimeFromLevelEnd;
    std::function<void(const NetPartyTimeDataOnLogin&)> partyTimeInit;
    // League and season pass results of a level end, the season's added points reset.
    std::function<void(const LeagueGameEndData&)> updateLeagueInfo;
    std::function<void(const SeasonPassGameEndData&)> updateSeasonPassInfo;
    std::function<void()> resetSeasonPassAddedPoint;
    std::function<void(const LeagueRankData&)> leagueRankReceived;
    std::function<void(const PiggyBankData&)> piggyBankReceived;

    // The lobby's coin and battery effects; the offer wall's reward popup (with the jewels the
    // server paid) and its spend (of the transactions the server settled).
    std::function<void()> showCoinEffect;
    std::function<void(int32_t count)> playBatteryObtainEffect;
    std::function<void(int32_t jewels)> showOfferwallReward;
    std::function<void(int32_t currency, const std::vector<std::string>& settled)> spendOfferWall;
    // The ad network's signed record {data, signature} of the latest rewarded video of a
    // placement ("LobbyJewel", "Spin"), taken once; none when there is no such view.
    std::function<std::optional<std::pair<std::string, std::string>>(const std::string& placement)>
        signedAdView;
    // The social network's current access token: its user id and the signed token; none when
    // the player is not logged in. The login sends both.
    std::function<std::optional<std::pair<std::string, std::string>>()> socialAccessToken;
    // The login reply's word on that token: bound to the player, or why not.
    std::function<void(bool bound, const std::string& refusal)> socialLoginAnswered;
};

}  // namespace VexaFramework::Network
