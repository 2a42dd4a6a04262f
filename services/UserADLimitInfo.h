#pragma once
// The per-placement ad limits: the server's ad rows, and the views of each placement counted in
// the preferences store ("<PLACEMENT>_count", and "<PLACEMENT>_time" for the local time of the
// last counted view or reset). Before an offer is shown, IsLimited says whether the placement
// must not be offered now: offline, used up for its rolling 24 hours, switched off, locked below
// a level, or hidden from paying players.
//
// A placement the server sent no row for counts as limited (with a log line): an offer the
// server has not configured is never shown.
//
// The one instance is a single-instance service (the data layer cannot hold a services type);
// the login step fills it with Init once the game data has arrived.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/records/AdPlacementRows.h"
#include "framework/services/Singleton.h"
#include "framework/services/TLog.h"
#include "framework/util/DateTime.h"
#include "services/AdPlacementIds.h"

class GameInfoContainer;

class UserADLimitInfo : public Singleton<UserADLimitInfo> {
public:
    // Fills the rows from the game data's `adList` (a later row of the same `aid` replaces an
    // earlier one); rows already held stay unless replaced.
    void Init(const GameInfoContainer& gameInfo);
    void Init(const std::vector<ADSpec>& adList);

    const ADSpec* GetADSpec(SPEC_AD_ID id) const;
    bool IsLimited(SPEC_AD_ID id);
    void InCreaseViewCount(SPEC_AD_ID id);
    // The stored count (0 when none).
    int32_t GetViewCount(SPEC_AD_ID id) const;

    bool IsLimitCount(SPEC_AD_ID id) const;
    bool IsTimeOver(SPEC_AD_ID id) const;
    void ClearADData(SPEC_AD_ID id);
    bool IsActivation(SPEC_AD_ID id) const;
    bool IsEnoughLevel(SPEC_AD_ID id) const;
    bool ShownToPayer(SPEC_AD_ID id) const;
    void SaveViewCount(SPEC_AD_ID id, int32_t count);
    void SaveDateTime(SPEC_AD_ID id);
    std::optional<VexaFramework::DateTime> GetStoredDateTime(SPEC_AD_ID id) const;
    static std::string GetViewCountKey(SPEC_AD_ID id);
    static std::string GetTimeKey(SPEC_AD_ID id);

    // The stored time: the local date and time to the second with its offset from UTC
    // ("2026-12-27 18:05:09 +0100"), so that it reads back as the same moment.
    static std::string FormatLocalTime(VexaFramework::DateTime time);
    static std::optional<VexaFramework::DateTime> ParseLocalTime(const std::string& text);

    // The clock of the 24-hour window; the wall clock unless a test sets its own.
    std::function<VexaFramework::DateTime()> now = [] { return VexaFramework::UtcNow(); };

    std::map<SPEC_AD_ID, ADSpec> dicSpecADData;
    std::map<SPEC_AD_ID, int32_t> dicViewCount;

private:
    VexaFramework::TLog log_{"UserADLimitInfo"};
};
