#pragma once
// The current season of the season pass as the device holds it: the server's state record and
// the moment the season ends. A new record from the server replaces the whole object.
#include <cstdint>

#include "framework/util/DateTime.h"
#include "net/LiveEventRecords.h"

class SeasonPassInfo {
public:
    explicit SeasonPassInfo(const VexaFramework::Network::SeasonPassInfoData& data);

    const VexaFramework::Network::SeasonPassInfoData& Data() const { return _data; }

    // Whole seconds from now to the season's end, never below 0.
    int32_t GetSeasonPassRemainSeconds() const;
    // Whether a reward of the season can still be claimed (it keeps an ended season on).
    bool IsRewardAvailable() const { return _data.reward_available; }

    // Takes a level end's season result into the held record.
    void UpdateSeasonPassData(const VexaFramework::Network::SeasonPassGameEndData& data);

private:
    VexaFramework::Network::SeasonPassInfoData _data;
    VexaFramework::DateTime _endTime;
};
