#pragma once
// The current season of the season pass as the device holds it: the server's state record, the
// season's end and the next season's start on this device's clock, the player's points with the
// points of the last level not yet added, and the VIP frame. A new record from the server
// replaces the whole object (see ContentsData); claims change its step list in place.
#include <cstdint>
#include <vector>

#include "framework/util/DateTime.h"
#include "net/LiveEventRecords.h"

class SeasonPassInfo {
public:
    using InfoData = VexaFramework::Network::SeasonPassInfoData;
    using ProgressData = VexaFramework::Network::SeasonPassProgressData;

    // Builds the season from the record. It changes nothing outside itself: the lives cap of a
    // VIP season is the season-pass service's to set.
    explicit SeasonPassInfo(const InfoData& data);
    // The step list is a view into the record: a season is never copied.
    SeasonPassInfo(const SeasonPassInfo&) = delete;
    SeasonPassInfo& operator=(const SeasonPassInfo&) = delete;

    const InfoData& Data() const { return _seasonPassData; }

    int32_t GetMySeasonId() const { return _seasonPassData.season_id; }
    bool isVipPass() const { return _seasonPassData.isVIP; }
    bool IsRewardAble() const { return _seasonPassData.reward_available; }
    // The same test, under the name the live-feature holder uses.
    bool IsRewardAvailable() const { return IsRewardAble(); }
    int32_t GetMySeasonPoint() const { return mySeasonPoint; }
    bool IsSeasonPassAvailable() const { return true; }
    bool IsSeasonOnGoing() const { return GetSeasonPassRemainSeconds() > 0; }
    int32_t GetTryCount() const { return tryCount; }
    bool IsGetPoint() const { return addedSeasonPassPoint > 0; }
    bool isVIPFrame() const { return isVipFrame; }
    void SetVipFrame() { isVipFrame = true; }
    // The frame is owned once a claimed VIP step had the frame (1005) as its first reward.
    void CheckVipFrame();
    void UpdateSeasonPassVip() { _seasonPassData.isVIP = true; }
    // Marks step `idx` claimed on the VIP or the free track; nothing when no step has that number.
    void UpdataeSeasonProgerssData(int32_t idx, bool isVip);

    // The season's end (or the next start) `secs` + 2 seconds from now; now when `secs` <= 0.
    void UpdateSeasonPassRemainTime(int32_t secs);
    void UpdateSeasonPassNextTime(int32_t secs);
    // Whole seconds from now to the end (or the next start), never below 0.
    int32_t GetSeasonPassRemainSeconds() const;
    int32_t GetSeasonPassNextSeconds() const;

    void SetLevelStartInfo(int32_t count, int32_t seasonPoint);
    void ResetAddedPoint() { addedSeasonPassPoint = 0; }
    // A level end's season result: a new end time and the points the level earned (added to the
    // player's points only by the lobby's check).
    void UpdateSeasonPassData(const VexaFramework::Network::SeasonPassGameEndData& data);

    // How many steps' thresholds the player's points reach, whatever their order.
    int32_t GetMySeasonStep() const;
    // Whether the first step's free reward waits: the player is in the newest episode, the track
    // has steps, the points reach step 1 and it is not claimed.
    bool IsNeedToShowTutorial(int32_t currentEpisodeCode, int32_t maxEpisodeCode) const;

    // The step of number `step`, or null.
    const ProgressData* Step(int32_t step) const;

    int32_t nextSeasonPassRemainTime = -1;
    int32_t mySeasonPoint = 0;
    int32_t addedSeasonPassPoint = 0;
    // The track; entry 0 is step 1. Claims set its flags in place.
    std::vector<ProgressData>& seasonPassProgressDatas;
    bool isVipFrame = false;
    int32_t tryCount = 0;

private:
    InfoData _seasonPassData;
    VexaFramework::DateTime _seasonPassEndTime;
    VexaFramework::DateTime _seasonPassNextTime;
};
