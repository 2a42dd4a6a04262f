#pragma once
// The level store kept across scene changes: what the lobby (or --level) hands to the board
// scene and what the board scene leaves for the lobby. The record of the level to play, the
// start boosters chosen for it, the pending +3 moves of a watched start advertisement, the
// counters that pace interstitials across levels, the outcome and the values the prediction
// events collect, and the settings of automatic play. Nothing of it is saved to disk.
//
//   NestwellGlobalDataStorage::Instance()->loadLevelData = record;
//   NestwellGlobalDataStorage::Instance()->AddBooster({BOOSTER_IID::TNT});
//   world.LoadScene("Ingame_LandScape");
#include <cstdint>
#include <string>

#include "data/records/LevelData.h"
#include "framework/services/Singleton.h"
#include "level/items/StartBoosterTables.h"

class NestwellGlobalDataStorage : public Singleton<NestwellGlobalDataStorage>, public StartBoosterTables {
public:
    LevelData loadLevelData;  // the level to play

    // Three extra moves are pending from an advertisement watched before the level; cleared when
    // the moves are added.
    bool ShownAdd3moveRewardAD = false;
    int32_t levelSuccessTotalCount = 0;  // wins since the last interstitial was allowed
    int32_t levelFailTotalCount = 0;     // losses since the last interstitial after losses
    bool canShowInterstitialAD = false;  // raised after a win, cleared at every level start
    int32_t interstitialShowCount = 0;
    int32_t recommendBoosetIID = 0;
    int32_t lastLevelLevelScore = 0;
    // The last level's outcome: 1 won, 2 lost, 3 quit.
    int32_t result = 0;
    int32_t add_50_percent = 0;   // the clear coins were raised by an advertisement
    int32_t add_100_percent = 0;  // the clear coins were doubled for jewels
    bool isPredictionSessionPending = false;
    bool casUseUserPredictionData = false;

    std::string t1, t2, t3, t4;
    int32_t t1_count = 0, t2_count = 0, t3_count = 0, t4_count = 0;
    int32_t start_t1_count = 0, start_t2_count = 0, start_t3_count = 0, start_t4_count = 0;
    int32_t event_in_item1 = 0, event_in_item2 = 0, event_in_item3 = 0, event_in_item4 = 0;
    int32_t event_in_move = 0, event_end_move = 0, interstitial_ads = 0, remain_moves = 0;

    // Level-end reports answered (or known undelivered) and applied in this run, and how the
    // last one went: automatic play waits for the answer before it reports.
    int32_t levelEndAnswerCount = 0;
    bool lastLevelEndWon = false;
    int32_t lastLevelEndDelivery = 0;  // a LevelEndDelivery

    int32_t AutoPlayStartLevel = 1;
    int32_t AutoPlayEndLevel = 100;
    int32_t AutoPlayRepeatCount = 1;
    int32_t AutoCurrentRepeatCount = 1;
    int32_t AutoPlayTimeScale = 5;
    int32_t AutoPlaySeed = 0;  // the first run's random seed, the next runs' one more each; 0: none

    // A start popup closed without starting: its choices (boosters and the pending advertisement
    // moves) are dropped, so that nothing is reported or placed at the next start.
    void ClearStartChoices() {
        AllClearBooster();
        ShownAdd3moveRewardAD = false;
    }
};
