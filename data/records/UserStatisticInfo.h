#pragma once
// Local play statistics of the player record (`statisticInfo`). They live on the device only: a
// login keeps them, whatever the server's record holds.
//
// The day fields (`lastConnectedDay`, `starter_back_last_close_day`) hold full local dates as
// LocalDay numbers (yyyymmdd), so a visit a month later on the same day of the month counts as a
// new day.
#include <cstdint>

#include "data/defines/LocalDay.h"
#include "data/records/AdPlacementRows.h"
#include "engine/io/Json.h"

struct UserInfo;

struct Statistic_PurchaseInfo {
    int32_t totlaPurchaseCount = 0;
    int32_t totlaPurchaseJewelCount = 0;
};
NESTWELL_JSON(Statistic_PurchaseInfo, totlaPurchaseCount, totlaPurchaseJewelCount)

class UserStatisticInfo {
public:
    static constexpr const char* LastConnectedDayKey = "lastConnectedDay";
    static constexpr const char* LobbyRewardADWatchCountKey = "lobbyRewardADWatchCount";
    static constexpr const char* SoundChangeCountKey = "sound_change_count";
    // The daily allowance of lobby reward ads when the server sends no row for the placement.
    static constexpr int32_t DefaultLobbyRewardADWatchCount = 3;

    int32_t current_level_fail_count = 0;
    int32_t current_level_success_count = 0;
    int32_t level_streak_success_count_user_prediction = 0;
    int32_t current_level_try_count = 0;
    int32_t boughtMove = 0;
    int32_t boughtStartPack = 0;
    int32_t starter_back_last_close_day = 0;
    int32_t total_used_gold_in_local = 0;
    int32_t total_used_jewel_in_local = 0;
    int32_t lastPlayedLevel = 0;
    int32_t currentPropInstallCountForInterstitial = 0;  // not stored
    int32_t spinOpenedCountThisSession = 0;              // not stored
    int32_t level_fail_continue_count = 0;               // not stored
    int32_t boosterRecommendLastLevel = 0;               // not stored
    // Stored, always as 0: the user container zeroes it before every save.
    int32_t level_try_all_count_this_session = 0;
    bool clickedReviewButton = false;
    bool didOpenStarterPackPopup = false;    // not stored
    bool forceOpenStarterPackPopup = false;  // not stored
    int32_t lastConnectedDay = 0;
    int32_t lobbyRewardADWatchCount = 0;
    Statistic_PurchaseInfo purchase;

    bool ClickedReviewButton() const { return clickedReviewButton; }
    void SetClickedReviewButton(bool clicked) { clickedReviewButton = clicked; }

    // Nothing to prepare; the data manager calls it when the record has loaded.
    void Init() {}
    void LevelStart() { ++level_try_all_count_this_session; }
    void LevelFail();
    void LevelClear();
    // A completed store purchase: counts it here and in the player's pay count.
    void UpdatePurchaseInfo(int32_t jewelCount, UserInfo& owner);
    // lastConnectedDay = the stored preference, or `today` when the key is absent.
    void SetConnect(int32_t today = LocalDay::Today());
    // Renews the daily allowance of lobby reward ads on the first call of a new day (the row's
    // view_limit, or 3 without a row); on the same day reads the stored allowance back.
    void UpdateADCountByDateForLobby(const ADSpec* spec, int32_t today = LocalDay::Today());
    void IncreaseSoundStateChangeCount();
    int32_t GetSoundStateChangeCount() const;
};
NESTWELL_JSON(UserStatisticInfo, current_level_fail_count, current_level_success_count,
              level_streak_success_count_user_prediction, current_level_try_count, boughtMove,
              boughtStartPack, starter_back_last_close_day, total_used_gold_in_local,
              total_used_jewel_in_local, lastPlayedLevel, level_try_all_count_this_session,
              clickedReviewButton, lastConnectedDay, lobbyRewardADWatchCount, purchase)
