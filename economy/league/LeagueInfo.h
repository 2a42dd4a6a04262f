#pragma once
// The running league as the device holds it: the server's state record, the moment its season
// ends on this device, the last ranking and claimed result, and the pending points of won levels.
// A new record from the server replaces the whole object (see ContentsData); what is not sent back
// to the server (added points, the shown rank and tier, the pending flags) lives in memory only.
//
//   LeagueInfo& league = ContentsData::Instance()->InitLeagueInfo(record);
//   if (league.IsLeagueAvailable() && league.IsJoinAvailable()) showInvitation();
//
// The league's preference counters ("league_up", "League_Icon_Click", "ProfileTuto", ...) are
// read and written through the operations below, on the shared preferences.
#include <cstdint>
#include <optional>

#include "framework/util/DateTime.h"
#include "net/LiveEventRecords.h"

class LeagueInfo {
public:
    explicit LeagueInfo(const VexaFramework::Network::LeagueInfoData& leagueData);

    // The info record; level ends update it in place.
    const VexaFramework::Network::LeagueInfoData& Data() const { return _leagueData; }
    VexaFramework::Network::LeagueInfoData& MutableData() { return _leagueData; }

    // The last ranking (stored by a successful ranking request) and the claimed result.
    std::optional<VexaFramework::Network::LeagueRankData> leagueRankData;
    std::optional<VexaFramework::Network::LeagueRewardData> leagueRewardData;

    int32_t myLank = 0;                 // the player's 1-based rank as the ranking popup last showed it
    int32_t myLeagueType = -1;          // the player's tier as a ranking or a result last told it
    int32_t myLeaguePoint = 0;          // the player's points; the lobby check adds the pending ones
    bool isNeetToShowTutorial = false;  // the profile popup shows its tutorial bubble
    bool isClickTierInfo = false;       // the tier popup was opened from the ranking popup
    int32_t addedLeaguePoint = 0;       // points won since the last lobby check, not yet added
    bool justJoin = false;              // a won level made the player join
    int32_t tryCount = 0;               // the try count of the level being started
    int32_t addLeaguePoint = 0;         // the points a win of that level gives

    // End = now + (secs + 2) seconds when secs is above 0, else now.
    void UpdateLeagueRemainTime(int32_t secs);
    // Whole seconds from now to the end, truncated toward zero; 0 once it has passed.
    int32_t GetLeagueRemainSeconds() const;
    bool IsLeagueAvailable() const;
    bool IsJoinAvailable() const;

    void SetLevelStartInfo(int32_t count, int32_t leaguePoint);
    int32_t GetTryCount() const { return tryCount; }
    int32_t GetLeaguePoint() const { return addLeaguePoint; }

    // Takes a won level's league result: joined state and end time from it; its points are added
    // to those still pending (two wins before the lobby check count both), and a join is kept.
    void UpdateLeagueData(const VexaFramework::Network::LeagueGameEndData& data);
    void SetLeagueRewardInfo(const VexaFramework::Network::LeagueRewardData& data);

    // "League_Icon_Click" + 1; "League_Icon_Click" = 0.
    void LeagueIconClickCount();
    void LeagueIconClickSet();
    int32_t GetLeagueUpCount() const;
    int32_t GetLeagueDownCount() const;
    int32_t GetLeagueStayCount() const;
    void SetLeagueUpCount();
    void SetLeagueDownCount();
    void SetLeagueStayCount();
    // "LeagueStartLevel" = the player's current level; read it.
    void SetLeagueStartLevel();
    int32_t GetLeagueStartLevel() const;
    // The number of open tiers: `league_max_grade`, or 4 when the record says 0.
    int32_t GetLeagueMaxGrade() const;
    // Once the league's time is over the invitation is no longer offered.
    void SetLeagueJoin();
    bool IsShowInfo() const { return _leagueData.join_available; }
    bool IsRewardAvailable() const { return _leagueData.reward_available; }
    void SetRewarded() { _leagueData.reward_available = false; }
    bool IsGetPoint() const { return addedLeaguePoint > 0; }
    bool IsJustJoined() const { return justJoin; }
    void SetJustJoin() { justJoin = false; }
    // The profile popup's tutorial bubble has not been shown on this installation.
    bool GetIsShowProfileTutorial() const;
    void SetIsShowProfileTutorial();

private:
    VexaFramework::Network::LeagueInfoData _leagueData;
    VexaFramework::DateTime _leagueEndTime;
};
