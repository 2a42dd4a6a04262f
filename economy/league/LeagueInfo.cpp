/*
 * Keeps the player's league state between server replies. The seconds a reply reports become an
 * end time on the device clock, and the availability checks derive from that end time, so nothing
 * has to count down. Points and the join flag from finished games gather in the object, while
 * click, promotion and tutorial values live in the shared preferences and so outlast any one
 * LeagueInfo.
 */
#include "economy/league/LeagueInfo.h"

#include <chrono>

#include "data/DataManager.h"
#include "engine/io/Preferences.h"

namespace {

engine::Preferences& Prefs() {
    return engine::Preferences::Shared();
}

// The key strings are the storage format: renaming one makes its count start again from 0.
void Increment(const char* key) {
    Prefs().SetInt(key, Prefs().GetInt(key, 0) + 1);
}

// The number of open tiers when the record leaves it at 0.
constexpr int32_t kDefaultMaxGrade = 4;

}  // namespace

LeagueInfo::LeagueInfo(const VexaFramework::Network::LeagueInfoData& leagueData) : _leagueData(leagueData) {
    UpdateLeagueRemainTime(leagueData.remain_time);
    myLeaguePoint = leagueData.league_point;
    myLeagueType = -1;
}

// A report of 0 or less puts the end at now, so the league counts as over at once; 60 puts it 62
// seconds ahead. The sum is widened to 64 bits so that the added seconds cannot overflow.
void LeagueInfo::UpdateLeagueRemainTime(int32_t secs) {
    // Two seconds of grace so the device never ends the league before the server does.
    _leagueEndTime = VexaFramework::UtcNow();
    if (secs > 0)
        _leagueEndTime += std::chrono::seconds(static_cast<int64_t>(secs) + 2);
}

int32_t LeagueInfo::GetLeagueRemainSeconds() const {
    // The cast drops fractions, so the last part of a second already reads as 0 and
    // IsLeagueAvailable turns false.
    const auto left =
        std::chrono::duration_cast<std::chrono::seconds>(_leagueEndTime - VexaFramework::UtcNow());
    return left.count() > 0 ? static_cast<int32_t>(left.count()) : 0;
}

bool LeagueInfo::IsLeagueAvailable() const {
    return GetLeagueRemainSeconds() > 0;
}

bool LeagueInfo::IsJoinAvailable() const {
    return !_leagueData.joined && _leagueData.join_available;
}

void LeagueInfo::SetLevelStartInfo(int32_t count, int32_t leaguePoint) {
    tryCount = count;
    addLeaguePoint = leaguePoint;
}

// Takes over only the join state and the time; league_point and join_available keep their earlier
// values. Gains of 30 and then 20 leave addedLeaguePoint 50 higher, and a gain of 0 or less is
// ignored.
void LeagueInfo::UpdateLeagueData(const VexaFramework::Network::LeagueGameEndData& data) {
    _leagueData.joined = data.joined;
    _leagueData.remain_time = data.remain_time;
    UpdateLeagueRemainTime(data.remain_time);
    // Two wins before the player is back in the lobby both count; the join of the first is kept.
    if (data.addedLeaguePoint > 0)
        addedLeaguePoint += data.addedLeaguePoint;
    justJoin = justJoin || data.justJoin;
}

void LeagueInfo::SetLeagueRewardInfo(const VexaFramework::Network::LeagueRewardData& data) {
    leagueRewardData = data;
}

void LeagueInfo::LeagueIconClickCount() {
    Increment("League_Icon_Click");
}

void LeagueInfo::LeagueIconClickSet() {
    Prefs().SetInt("League_Icon_Click", 0);
}

int32_t LeagueInfo::GetLeagueUpCount() const {
    return Prefs().GetInt("league_up", 0);
}

int32_t LeagueInfo::GetLeagueDownCount() const {
    return Prefs().GetInt("league_down", 0);
}

int32_t LeagueInfo::GetLeagueStayCount() const {
    return Prefs().GetInt("league_stay", 0);
}

void LeagueInfo::SetLeagueUpCount() {
    Increment("league_up");
}

void LeagueInfo::SetLeagueDownCount() {
    Increment("league_down");
}

void LeagueInfo::SetLeagueStayCount() {
    Increment("league_stay");
}

void LeagueInfo::SetLeagueStartLevel() {
    Prefs().SetInt("LeagueStartLevel", DataManager::MyInfo().current_game_level);
}

int32_t LeagueInfo::GetLeagueStartLevel() const {
    return Prefs().GetInt("LeagueStartLevel", 0);
}

int32_t LeagueInfo::GetLeagueMaxGrade() const {
    return _leagueData.league_max_grade == 0 ? kDefaultMaxGrade : _leagueData.league_max_grade;
}

// Does not join anything: it withdraws the offer once the time has run out and changes nothing
// before that. UpdateLeagueData does not bring the offer back.
void LeagueInfo::SetLeagueJoin() {
    if (GetLeagueRemainSeconds() == 0)
        _leagueData.join_available = false;
}

bool LeagueInfo::GetIsShowProfileTutorial() const {
    return Prefs().GetInt("ProfileTuto", 0) == 0;
}

// Records the tutorial as done, so GetIsShowProfileTutorial returns false from now on.
void LeagueInfo::SetIsShowProfileTutorial() {
    Prefs().SetInt("ProfileTuto", 1);
}
