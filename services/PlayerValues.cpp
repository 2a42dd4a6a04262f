/*
 * Passes each question about the player or the options on to DataManager, GameOptionInfo or
 * DefineValues. No value is cached here, so a change in those containers shows at the next call.
 * The one write is the reset of the placement count that GameSessionTimer compares before an
 * interstitial.
 */
#include "services/PlayerValues.h"

#include "data/DataManager.h"
#include "data/defines/DefineValues.h"
#include "data/records/GameOptionInfo.h"

std::string PlayerValues::TvUid() {
    return DataManager::GetTVUID();
}
std::string PlayerValues::DeviceUniqueId() {
    return DefineValues::DeviceUniqueID();
}
int32_t PlayerValues::PayCount() {
    return DataManager::MyInfo().pay_count;
}
int32_t PlayerValues::Cash() {
    return DataManager::MyInfo().cash;
}
// Reads the field directly, without the step through UserInfo; UserADLimitInfo tests a row's
// unlock level against this value.
int32_t PlayerValues::CurrentGameLevelRaw() {
    return DataManager::MyInfo().current_game_level;
}
int32_t PlayerValues::CurrentGameLevel() {
    return DataManager::UserInfo().GetCurrentGameLevel();
}
int32_t PlayerValues::CurrentEpisodeCode() {
    return DataManager::CurrentEpisodeCode();
}
// Taken from the episode progress record, so it can differ from CurrentEpisodeCode while a special
// episode is shown.
int32_t PlayerValues::CareerEpisodeCode() {
    return DataManager::EpisodeProgress().currentEpisodeCode;
}
int32_t PlayerValues::CurrentLevelFailCount() {
    return DataManager::StatisticInfo().current_level_fail_count;
}
int32_t PlayerValues::AdViewCount() {
    return DataManager::MyInfo().ad_view_count;
}
bool PlayerValues::OptionBGM() {
    return DataManager::LocalOption().Option_BGM;
}
bool PlayerValues::OptionSFX() {
    return DataManager::LocalOption().Option_SFX;
}
bool PlayerValues::AdInterstitialOn() {
    return GameOptionInfo::Ad_interstitial_on();
}
int32_t PlayerValues::AdInterCondSessionTime() {
    return GameOptionInfo::ad_inter_cond_session_time();
}
int32_t PlayerValues::AdInterCondSetSlot() {
    return GameOptionInfo::ad_inter_cond_set_slot();
}
int32_t PlayerValues::PropInstallCountForInterstitial() {
    return DataManager::StatisticInfo().currentPropInstallCountForInterstitial;
}
// Zeroes the live statistic itself, so the next play-time interstitial needs a full new set of
// placements.
void PlayerValues::ResetPropInstallCountForInterstitial() {
    DataManager::StatisticInfo().currentPropInstallCountForInterstitial = 0;
}
