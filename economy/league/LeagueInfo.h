#pragma once
// The running league as the device holds it: the server's state record and the moment its season
// ends. A new record from the server replaces the whole object (see ContentsData).
#include <cstdint>

#include "framework/util/DateTime.h"
#include "net/LiveEventRecords.h"

class LeagueInfo {
public:
    explicit LeagueInfo(const VexaFramework::Network::LeagueInfoData& data);

    const VexaFramework::Network::LeagueInfoData& Data() const { return _data; }

    // Whole seconds from now to the season's end, truncated toward zero; 0 once it has passed.
    int32_t GetLeagueRemainSeconds() const;

    // Takes a level end's league result into the held record.
    void UpdateLeagueData(const VexaFramework::Network::LeagueGameEndData& data);

private:
    VexaFramework::Network::LeagueInfoData _data;
    VexaFramework::DateTime _endTime;
};
