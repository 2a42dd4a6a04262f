/*
 * Counts level results, purchases and sound changes, and renews the daily ad allowance. Level and
 * purchase counts live in the record, the sound count only in the preferences, and the connected
 * day and ad allowance in both.
 */
#include "data/records/UserStatisticInfo.h"

#include "data/records/UserInfo.h"
#include "engine/io/Preferences.h"
#include "framework/services/TLog.h"

namespace {
const VexaFramework::TLog& StatisticLog() {
    static const VexaFramework::TLog log("UserStatisticInfo", true);
    return log;
}
}  // namespace

void UserStatisticInfo::LevelFail() {
    // A fail and a clear each reset the other's run: fail, fail, clear leaves 0 fails and 1
    // success.
    ++current_level_fail_count;
    current_level_success_count = 0;
}

void UserStatisticInfo::LevelClear() {
    current_level_fail_count = 0;
    ++current_level_success_count;
    ++level_streak_success_count_user_prediction;
}

void UserStatisticInfo::UpdatePurchaseInfo(int32_t jewelCount, UserInfo& owner) {
    ++purchase.totlaPurchaseCount;
    purchase.totlaPurchaseJewelCount += jewelCount;
    owner.AddPayCount();
}

void UserStatisticInfo::SetConnect(int32_t today) {
    lastConnectedDay = engine::Preferences::Shared().GetInt(LastConnectedDayKey, today);
}

void UserStatisticInfo::UpdateADCountByDateForLobby(const ADSpec* spec, int32_t today) {
    auto& prefs = engine::Preferences::Shared();
    if (lastConnectedDay == today) {
        StatisticLog().LogError("하루 안지남");
        StatisticLog().LogError(std::to_string(lobbyRewardADWatchCount));
        // The record's own count is the fallback when the preference is absent.
        lobbyRewardADWatchCount = prefs.GetInt(LobbyRewardADWatchCountKey, lobbyRewardADWatchCount);
        return;
    }
    StatisticLog().LogError("하루 지남");
    lobbyRewardADWatchCount = spec != nullptr ? spec->view_limit : DefaultLobbyRewardADWatchCount;
    // Day and allowance are stored together, so a later call on the same day takes the branch
    // above and reads this allowance back.
    lastConnectedDay = today;
    prefs.SetInt(LastConnectedDayKey, today);
    prefs.SetInt(LobbyRewardADWatchCountKey, lobbyRewardADWatchCount);
}

void UserStatisticInfo::IncreaseSoundStateChangeCount() {
    // An absent key reads as 0, so the first change stores 1.
    engine::Preferences::Shared().SetInt(SoundChangeCountKey, GetSoundStateChangeCount() + 1);
}

int32_t UserStatisticInfo::GetSoundStateChangeCount() const {
    return engine::Preferences::Shared().GetInt(SoundChangeCountKey, 0);
}
