#include "economy/league/LeagueInfo.h"

#include <algorithm>
#include <chrono>

namespace {

VexaFramework::DateTime EndFromNow(int32_t remainSeconds) {
    return VexaFramework::UtcNow() + std::chrono::seconds(std::max(remainSeconds, 0));
}

}  // namespace

LeagueInfo::LeagueInfo(const VexaFramework::Network::LeagueInfoData& data)
    : _data(data), _endTime(EndFromNow(data.remain_time)) {}

int32_t LeagueInfo::GetLeagueRemainSeconds() const {
    const auto left = std::chrono::duration_cast<std::chrono::seconds>(_endTime - VexaFramework::UtcNow());
    return left.count() > 0 ? static_cast<int32_t>(left.count()) : 0;
}

void LeagueInfo::UpdateLeagueData(const VexaFramework::Network::LeagueGameEndData& data) {
    _data.reward_available = data.reward_available;
    _data.joined = data.joined;
    _endTime = EndFromNow(data.remain_time);
}
