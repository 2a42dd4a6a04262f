/*
 * Keeps one season's state and answers questions about its time, points and steps. Remaining
 * seconds from the server are turned into moments on the device's clock and back into seconds when
 * asked, so no timer has to tick here. The step list is a reference into the stored record, which
 * means a claim marked through it also shows in Data().
 */
#include "economy/seasonpass/SeasonPassInfo.h"

#include <chrono>

namespace {

VexaFramework::DateTime TimeFromNow(int32_t secs) {
    const VexaFramework::DateTime now = VexaFramework::UtcNow();
    // Widened to 64 bits before the 2 is added, so a very large count cannot overflow. For
    // example, 10 gives a moment 12 seconds ahead.
    return secs > 0 ? now + std::chrono::seconds(static_cast<int64_t>(secs) + 2) : now;
}

int32_t SecondsUntil(VexaFramework::DateTime moment) {
    // The cast drops fractions, so with 0.9 seconds left the answer is already 0 and the season
    // counts as over.
    const auto left = std::chrono::duration_cast<std::chrono::seconds>(moment - VexaFramework::UtcNow());
    return left.count() > 0 ? static_cast<int32_t>(left.count()) : 0;
}

}  // namespace

SeasonPassInfo::SeasonPassInfo(const InfoData& data)
    : seasonPassProgressDatas(_seasonPassData.season_progress), _seasonPassData(data) {
    UpdateSeasonPassRemainTime(data.remain_time);
    UpdateSeasonPassNextTime(data.next_season_remain_time);
    nextSeasonPassRemainTime = data.next_season_remain_time;
    mySeasonPoint = data.season_point;
    if (data.isVIP)
        CheckVipFrame();
}

// Only ever sets the flag; a frame set earlier through SetVipFrame is not taken back.
void SeasonPassInfo::CheckVipFrame() {
    for (const ProgressData& step : seasonPassProgressDatas)
        if (step.vip_reward_1 == 1005 && step.received_vip == 1)
            isVipFrame = true;
}

void SeasonPassInfo::UpdataeSeasonProgerssData(int32_t idx, bool isVip) {
    for (ProgressData& step : seasonPassProgressDatas) {
        // Matched by step number, not by position in the list.
        if (step.step != idx)
            continue;
        (isVip ? step.received_vip : step.received) = 1;
        return;
    }
}

void SeasonPassInfo::UpdateSeasonPassRemainTime(int32_t secs) {
    _seasonPassEndTime = TimeFromNow(secs);
}

void SeasonPassInfo::UpdateSeasonPassNextTime(int32_t secs) {
    _seasonPassNextTime = TimeFromNow(secs);
}

int32_t SeasonPassInfo::GetSeasonPassRemainSeconds() const {
    return SecondsUntil(_seasonPassEndTime);
}

int32_t SeasonPassInfo::GetSeasonPassNextSeconds() const {
    return SecondsUntil(_seasonPassNextTime);
}

void SeasonPassInfo::SetLevelStartInfo(int32_t count, int32_t seasonPoint) {
    addedSeasonPassPoint = seasonPoint;
    tryCount = count;
}

void SeasonPassInfo::UpdateSeasonPassData(const VexaFramework::Network::SeasonPassGameEndData& data) {
    _seasonPassData.remain_time = data.remain_time;
    UpdateSeasonPassRemainTime(data.remain_time);
    // Replaces the pending points instead of adding to them, and leaves mySeasonPoint untouched.
    addedSeasonPassPoint = data.addedSeasonPoint;
}

int32_t SeasonPassInfo::GetMySeasonStep() const {
    int32_t steps = 0;
    // With thresholds 10, 30 and 60, a player with 30 points gets 2, since an exact match counts.
    for (const ProgressData& step : seasonPassProgressDatas)
        if (step.need_point <= mySeasonPoint)
            ++steps;
    return steps;
}

bool SeasonPassInfo::IsNeedToShowTutorial(int32_t currentEpisodeCode, int32_t maxEpisodeCode) const {
    if (currentEpisodeCode < maxEpisodeCode)
        return false;
    // The empty test must come first, as front() on an empty list is undefined.
    if (seasonPassProgressDatas.empty() || mySeasonPoint < seasonPassProgressDatas.front().need_point)
        return false;
    return seasonPassProgressDatas.front().received == 0;
}

const SeasonPassInfo::ProgressData* SeasonPassInfo::Step(int32_t step) const {
    // The pointer leads into this season's own list, so it must not be kept once the season object
    // is replaced.
    for (const ProgressData& s : seasonPassProgressDatas)
        if (s.step == step)
            return &s;
    return nullptr;
}
