/*
 * Builds the parameters of a level-end request from the level's storage, sends them, and applies a
 * win to the player once the answer is in. Both builders fill the shared counters, set the result
 * fields and then hand the values to the prediction model, whose copy waits until
 * SendPredictionEndSession sends it. The functions keep no state of their own: the pending marks
 * live in the global store, and Send only passes the answer on, so its caller decides what to
 * apply.
 */
#include "level/flow/LevelEndReport.h"

#include <cmath>

#include "data/DataManager.h"
#include "economy/EconomyEnums.h"
#include "economy/RewardGrant.h"
#include "economy/seasonpass/SeasonPassSystem.h"
#include "engine/core/Time.h"
#include "framework/services/SharedLog.h"
#include "level/flow/IngameDataStorage.h"
#include "level/flow/NestwellGlobalDataStorage.h"
#include "net/NetworkMessageFunctions.h"
#include "services/AppEventManager.h"
#include "services/maker/TvnAppUserPredictionModelEvent.h"

using VexaFramework::Network::NetworkMessageFunctions;

namespace {

void FillCounters(LevelEndReport::Params& p, const IngameDataStorage& storage) {
    p.gid = storage.loadedLevelData.gid;
    p.tableVersion = DataManager::GameInfo().GetTableVersion(Enum_TableType::GameResulCalcTable);
    p.ingameItem1 = storage.ingameItem1;
    p.ingameItem2 = storage.ingameItem2;
    p.ingameItem3 = storage.ingameItem3;
    p.ingameItem4 = storage.ingameItem4;
    p.addMove3 = storage.addMove3;
    p.addMove5 = storage.addMove5;
    // Starts as an empty array, so a level without rows still sends an array.
    p.bigQuery = nlohmann::json::array();
    for (const IngamePlayDataBigQuery& row : storage.BigQueriesDatas())
        p.bigQuery.push_back(row.ToPlainJson());
}

// The prediction model's end values, taken when the level-end request is made.
void CapturePredictionEnd(const LevelEndReport::Params& p, const IngameDataStorage& storage) {
    auto* events = TolvaneAnalytics::TvnAppUserPredictionModelEvent::Instance();
    if (!events)
        return;
    std::vector<TolvaneAnalytics::TvnAppUserPredictionModelEvent::GoalState> goals;
    // collectGoals holds what is left and goalBlocks the target: a goal of 20 with 5 still to
    // collect is passed as {code, 5, 20}. A code without a target gets 0.
    for (const auto& [code, remaining] : storage.collectGoals) {
        const int32_t* target = storage.goalBlocks.Find(code);
        goals.push_back({code, remaining, target ? *target : 0});
    }
    int32_t items[4] = {p.ingameItem1, p.ingameItem2, p.ingameItem3, p.ingameItem4};
    events->SaveUserPredictionDataEndSession(goals, items, p.addMove5, p.addMove3, p.remainMoves,
                                             p.gameResult);
}

}  // namespace

LevelEndReport::Params LevelEndReport::CreateLevelClearNetworkParams(
    const IngameDataStorage& storage, const std::optional<std::array<int32_t, 4>>& remainSpecialBlocks) {
    Params p;
    FillCounters(p, storage);
    p.gameResult = true;
    if (remainSpecialBlocks)
        p.remainItems.assign(remainSpecialBlocks->begin(), remainSpecialBlocks->end());
    p.earnCoins = storage.totalCoin;
    p.remainMoves = storage.moveCount.Value();
    // Comes last, because it reads the items, the added moves, the remaining moves and the result
    // from p.
    CapturePredictionEnd(p, storage);
    return p;
}

LevelEndReport::Params LevelEndReport::CreateLevelEndNetworkParams(const IngameDataStorage& storage) {
    Params p;
    FillCounters(p, storage);
    p.gameResult = false;
    p.earnCoins = 0;
    p.remainMoves = 0;
    CapturePredictionEnd(p, storage);
    return p;
}

void LevelEndReport::SendPredictionEndSession(NestwellGlobalDataStorage& store) {
    // The flag lets one attempt be sent once. It is cleared below even when there is no event
    // service, so a skipped attempt is not sent later.
    if (!store.casUseUserPredictionData)
        return;
    if (auto* events = TolvaneAnalytics::TvnAppUserPredictionModelEvent::Instance()) {
        TolvaneAnalytics::PredictionEndValues values = events->endValues;
        values.interstitial_ads = store.interstitial_ads;
        values.add_50_percent = store.add_50_percent;
        values.add_100_percent = store.add_100_percent;
        // A result of 0 leaves the captured one in place; LevelResultChecker writes 1 for a win
        // and 2 for a loss.
        if (store.result != 0)
            values.result = store.result;
        events->Send_UserPredictionModel_EndSession(values);
    }
    store.casUseUserPredictionData = false;
    store.interstitial_ads = 0;
}

void LevelEndReport::Send(const Params& params, Done done) {
    // An empty std::function throws when called, so the optional callback is tested first.
    NetworkMessageFunctions::Net_LevelEnd(params, [done](LevelEndDelivery delivery, int32_t coins) {
        if (done)
            done(delivery, coins);
    });
}

bool LevelEndReport::onLevelClearCallback(int32_t gid, int32_t gameMode, float startTimeStamp,
                                          LevelEndDelivery delivery, int32_t coins) {
    if (delivery == LevelEndDelivery::Refused) {
        VexaFramework::SharedLog::Error("The server refused the end of level " + std::to_string(gid) +
                                        ": nothing is granted");
        return false;
    }
    UserInfoContainer& player = DataManager::UserInfo();
    // Read before MoveToNextGameLevel, so the player's level before this win decides: at 29 none
    // of these events is sent, at 30 they all are.
    if (player.GetCurrentGameLevel() >= 30) {
        AppEventManager::AppEvent_SeasonPass_Challenge();
        AppEventManager::AppEvent_SeasonPass_Use_Start_Move();
        AppEventManager::AppEvent_SeasonPass_Use_Start_Item();
        AppEventManager::AppEvent_SeasonPass_Use_IN_Item();
        AppEventManager::AppEvent_SeasonPass_Use_IN_5Move();
        AppEventManager::AppEvent_SeasonPass_Use_End_Move();
        if (SeasonPassSystem* season = SeasonPassSystem::Instance())
            season->ResetAppEvent();
    }
    player.MoveToNextGameLevel();
    RewardGrant::Apply(static_cast<int32_t>(EnumGoodsServerIID::Coin), coins);
    RewardGrant::Apply(18, 1);
    DataManager::StatisticInfo().LevelClear();
    NetworkMessageFunctions::Net_PiggyBankInfo(nullptr);
    AppEventManager::AppEvent_LEVEL_CLEARED(gid, gameMode, coins, 0,
                                            PlayTime(startTimeStamp, engine::Time::realtimeSinceStartup()));
    return true;
}

int32_t LevelEndReport::PlayTime(float startTimeStamp, float now) {
    // 12.5 seconds round to 12 and are reported as 20; 20.4 round to 20 and stay 20; 20.6 round to
    // 21 and become 30. A negative difference gives 0.
    const int32_t seconds = static_cast<int32_t>(std::nearbyint(static_cast<double>(now - startTimeStamp)));
    return (std::max(seconds, 0) + 9) / 10 * 10;
}
