/*
 * Decides whether party time, the league and the season pass are running by joining the held
 * records with the player's current level and the time left. The Init methods replace a league or
 * season whole, and the Update methods change the held one in place.
 */
#include "economy/live/ContentsData.h"

#include "data/DataManager.h"
#include "data/records/GameOptionInfo.h"
#include "framework/services/TimeManager.h"

namespace {

int32_t CurrentGameLevel() {
    return DataManager::MyInfo().GetCurrentGameLevel();
}

// The party-time record runs while it carries time and its countdown has time left.
bool PartyTimeRecordRuns(const VexaFramework::Network::NetPartyTimeDataOnLogin& record) {
    // The record's seconds are the figure from a reply and do not tick down, so the timer is what
    // tells that the window has ended. The key must stay equal to PartyTimeRecord::RemainTimeKey,
    // under which the countdown is started.
    return record.oneClearReainTime > 0 &&
           VexaFramework::TimeManager::getRemainTime("PartyTimeRemainTime") > 0.f;
}

// Party time opens strictly above this level (level 30 is not enough).
constexpr int32_t kPartyTimeAboveLevel = 30;

}  // namespace

bool ContentsData::IsPartyTimeAvailable() const {
    if (!PartyTimeDataOnLogin)
        return false;
    return CurrentGameLevel() > kPartyTimeAboveLevel && PartyTimeRecordRuns(*PartyTimeDataOnLogin);
}

int32_t ContentsData::GetPartyTimeStep() const {
    return IsPartyTimeAvailable() ? PartyTimeDataOnLogin->oneClearStep : 0;
}

::PiggyBankInfo& ContentsData::PiggyBankInfo() {
    if (!piggyInfo)
        piggyInfo = std::make_unique<::PiggyBankInfo>();
    return *piggyInfo;
}

bool ContentsData::IsLeagueOnGoing() const {
    if (!_leagueInfo)
        return false;
    // The start level itself counts here, unlike party time's strict limit.
    return CurrentGameLevel() >= GameOptionInfo::league_start_level &&
           _leagueInfo->GetLeagueRemainSeconds() > 0;
}

::LeagueInfo& ContentsData::InitLeagueInfo(const VexaFramework::Network::LeagueInfoData& data) {
    // Whoever holds a share of the earlier league keeps that object alive but sees none of the
    // later updates, so a share has to be fetched again after this.
    _leagueInfo = std::make_shared<::LeagueInfo>(data);
    return *_leagueInfo;
}

void ContentsData::UpdateLeagueInfo(const VexaFramework::Network::LeagueGameEndData& data) {
    if (_leagueInfo)
        _leagueInfo->UpdateLeagueData(data);
}

bool ContentsData::IsSeasonPassOnGoing() const {
    if (!_SeasonPassInfo)
        return false;
    // The level gate comes first, so an unclaimed reward does not keep the pass on for a player
    // below the start level.
    if (CurrentGameLevel() < GameOptionInfo::seasonpass_start_level)
        return false;
    if (_SeasonPassInfo->GetSeasonPassRemainSeconds() > 0)
        return true;
    // A season whose reward can still be claimed stays on after its end.
    return _SeasonPassInfo->IsRewardAvailable();
}

::SeasonPassInfo& ContentsData::InitSeasonPassInfo(const VexaFramework::Network::SeasonPassInfoData& data) {
    _SeasonPassInfo = std::make_shared<::SeasonPassInfo>(data);
    return *_SeasonPassInfo;
}

void ContentsData::UpdateSeasonPassInfo(const VexaFramework::Network::SeasonPassGameEndData& data) {
    if (_SeasonPassInfo)
        _SeasonPassInfo->UpdateSeasonPassData(data);
}
