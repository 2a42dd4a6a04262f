/*
 * Builds the report of a finished level, sends it, and applies the outcome of a cleared level to
 * the player. The Create methods turn the level's storage into Params; Send reduces the server's
 * answer to confirmed, undelivered or refused and passes it on with a coin amount.
 * onLevelClearCallback takes both and grants the rewards unless the report was refused. An
 * undelivered report still counts as a clear, because it is waiting to be sent again.
 */
#include "level/LevelEndReport.h"

#include <cmath>
#include <memory>
#include <set>

#include "data/DataManager.h"
#include "economy/EconomyEnums.h"
#include "economy/RewardGrant.h"
#include "engine/Observable.h"
#include "engine/Time.h"
#include "framework/SharedLog.h"
#include "level/IngameDataStorage.h"
#include "level/NestwellGlobalDataStorage.h"
#include "net/NetworkClient.h"
#include "net/NetworkMessageFunctions.h"
#include "services/AppEventManager.h"

using VexaFramework::Network::Net_LevelEnd;
using VexaFramework::Network::NetworkClient;
using VexaFramework::Network::NetworkMessageFunctions;

namespace {

// The level-end reports of this level waiting in the must-send store or the queue.
std::set<const Net_LevelEnd*> StoredReports(int32_t gid) {
    // The addresses serve only as identities, to tell reports apart before and after a send.
    // Without a network client or core the set is empty.
    std::set<const Net_LevelEnd*> found;
    if (!NetworkClient::HasInstance())
        return found;
    auto* core = NetworkClient::Instance()->networkCore();
    if (!core)
        return found;
    for (const auto& event : core->CheckAndSaveUnsentMessages())
        if (const auto* report = dynamic_cast<const Net_LevelEnd*>(event.get()); report && report->gid == gid)
            found.insert(report);
    return found;
}

// Fills what won and lost levels have in common; result, coins and remaining moves are left to the
// callers.
void FillCounters(LevelEndReport::Params& p, const IngameDataStorage& storage) {
    p.gid = storage.loadedLevelData.gid;
    p.tableVersion = DataManager::GameInfo().GetTableVersion(Enum_TableType::GameResulCalcTable);
    p.ingameItem1 = storage.ingameItem1;
    p.ingameItem2 = storage.ingameItem2;
    p.ingameItem3 = storage.ingameItem3;
    p.ingameItem4 = storage.ingameItem4;
    p.addMove3 = storage.addMove3;
    p.addMove5 = storage.addMove5;
    p.bigQuery = nlohmann::json::array();
    for (const IngamePlayDataBigQuery& row : storage.BigQueriesDatas())
        p.bigQuery.push_back(row.ToPlainJson());
}

}  // namespace

LevelEndReport::Params LevelEndReport::CreateLevelClearNetworkParams(
    const IngameDataStorage& storage, const std::optional<std::array<int32_t, 4>>& remainSpecialBlocks) {
    Params p;
    FillCounters(p, storage);
    p.gameResult = true;
    // Without finale counts, remainItems is left as Params creates it.
    if (remainSpecialBlocks)
        p.remainItems.assign(remainSpecialBlocks->begin(), remainSpecialBlocks->end());
    p.earnCoins = storage.totalCoin;
    p.remainMoves = storage.moveCount.Value();
    return p;
}

// A lost level reports no coins and no moves, whatever the storage still holds.
LevelEndReport::Params LevelEndReport::CreateLevelEndNetworkParams(const IngameDataStorage& storage) {
    Params p;
    FillCounters(p, storage);
    p.gameResult = false;
    p.earnCoins = 0;
    p.remainMoves = 0;
    return p;
}

void LevelEndReport::Send(const Params& params, Done done) {
    const int32_t gid = params.gid;
    const int32_t ownCoins = params.earnCoins;
    // Taken before sending, because a report from an earlier try of the same level may still be
    // waiting. If one was stored before and two are found after a failure, the new one proves this
    // report was kept: undelivered, with the client's own coins. If only the old one is found,
    // this report was refused and the coins are 0.
    auto before = std::make_shared<std::set<const Net_LevelEnd*>>(StoredReports(gid));
    NetworkMessageFunctions::Net_LevelEnd(params, [gid, ownCoins, before, done](bool confirmed,
                                                                                int32_t coins) {
        if (confirmed) {
            if (done)
                done(LevelEndDelivery::Confirmed, coins);
            return;
        }
        // A report that could not be delivered is parked in the must-send store right after its
        // failure continuation; look a frame later.
        auto decide = [gid, ownCoins, before, done] {
            bool kept = false;
            for (const Net_LevelEnd* report : StoredReports(gid))
                if (!before->contains(report))
                    kept = true;
            if (done)
                done(kept ? LevelEndDelivery::Undelivered : LevelEndDelivery::Refused, kept ? ownCoins : 0);
        };
        if (NestwellGlobalDataStorage* store = NestwellGlobalDataStorage::Instance())
            engine::Observable::TimerFrame(1).Subscribe([decide](int64_t) { decide(); }).AddTo(store);
        else
            decide();
    });
}

bool LevelEndReport::onLevelClearCallback(int32_t gid, int32_t gameMode, float startTimeStamp,
                                          LevelEndDelivery delivery, int32_t coins) {
    // Leaves before anything is changed, so a refused report neither advances the level nor grants
    // coins.
    if (delivery == LevelEndDelivery::Refused) {
        VexaFramework::SharedLog::Error("The server refused the end of level " + std::to_string(gid) +
                                        ": nothing is granted");
        return false;
    }
    UserInfoContainer& player = DataManager::UserInfo();
    // Reads the level just played, so it has to come before the move to the next one: clearing
    // level 29 sends none of these events, clearing level 30 sends them.
    if (player.GetCurrentGameLevel() >= 30) {
        AppEventManager::AppEvent_SeasonPass_Challenge();
        AppEventManager::AppEvent_SeasonPass_Use_Start_Move();
        AppEventManager::AppEvent_SeasonPass_Use_Start_Item();
        AppEventManager::AppEvent_SeasonPass_Use_IN_Item();
        AppEventManager::AppEvent_SeasonPass_Use_IN_5Move();
        AppEventManager::AppEvent_SeasonPass_Use_End_Move();
    }
    player.MoveToNextGameLevel();
    // The amount is the server's when the report was confirmed and the client's own when it is
    // still waiting.
    RewardGrant::Apply(static_cast<int32_t>(EnumGoodsServerIID::Coin), coins);
    RewardGrant::Apply(18, 1);
    DataManager::StatisticInfo().LevelClear();
    NetworkMessageFunctions::Net_PiggyBankInfo(nullptr);
    AppEventManager::AppEvent_LEVEL_CLEARED(gid, gameMode, coins, 0,
                                            PlayTime(startTimeStamp, engine::Time::realtimeSinceStartup()));
    return true;
}

// Whole seconds rounded up to the next ten: 61.4 s becomes 61 and then 70, while 60 stays 60. A
// negative span counts as 0.
int32_t LevelEndReport::PlayTime(float startTimeStamp, float now) {
    const int32_t seconds = static_cast<int32_t>(std::nearbyint(static_cast<double>(now - startTimeStamp)));
    return (std::max(seconds, 0) + 9) / 10 * 10;
}
