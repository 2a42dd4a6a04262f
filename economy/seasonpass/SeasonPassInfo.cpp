#include "economy/seasonpass/SeasonPassInfo.h"

#include <algorithm>
#include <chrono>

namespace {

VexaFramework::DateTime EndFromNow(int32_t remainSeconds) {
    return VexaFramework::UtcNow() + std::chrono::seconds(std::max(remainSeconds, 0));
}

}  // namespace

SeasonPassInfo::SeasonPassInfo(const VexaFramework::Network::SeasonPassInfoData& data)
    : _data(data), _endTime(EndFromNow(data.remain_time)) {}

int32_t SeasonPassInfo::GetSeasonPassRemainSeconds() const {
    const auto left = std::chrono::duration_cast<std::chrono::seconds>(_endTime - VexaFramework::UtcNow());
    return left.count() > 0 ? static_cast<int32_t>(left.count()) : 0;
}

void SeasonPassInfo::UpdateSeasonPassData(const VexaFramework::Network::SeasonPassGameEndData& data) {
    _data.join_available = data.join_available;
    _data.next_season_remain_time = data.next_season_remain_time;
    _data.season_progress = data.season_progress;
    _endTime = EndFromNow(data.remain_time);
}
