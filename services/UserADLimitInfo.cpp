/*
 * Decides whether an ad placement may be offered, from the server's ad rows, the player's values
 * and a view count kept in Preferences. Init loads the rows, IsLimited is the gate to ask before
 * an offer, and InCreaseViewCount records a view. Each ad id has two stored keys, a count and a
 * time; when the time is 24 hours old, IsLimited clears the count before testing it. The time is
 * stored as local text with its UTC offset, so it reads back as the same moment in another time
 * zone.
 */
#include "services/UserADLimitInfo.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "data/records/GameInfoContainer.h"
#include "engine/io/Preferences.h"
#include "framework/util/GlobalFunctions.h"
#include "services/PlayerValues.h"

namespace {

using VexaFramework::DateTime;

constexpr auto Window = std::chrono::hours(24);

}  // namespace

void UserADLimitInfo::Init(const GameInfoContainer& gameInfo) {
    Init(gameInfo.adList);
}

void UserADLimitInfo::Init(const std::vector<ADSpec>& adList) {
    // Rows are stored by id: the last of two rows with the same id wins, and a second Init leaves
    // rows that its list does not mention.
    for (const ADSpec& row : adList) {
        auto id = static_cast<SPEC_AD_ID>(row.aid);
        dicSpecADData[id] = row;
        log_.Log("save ad id : " + EnumName(id));
    }
}

const ADSpec* UserADLimitInfo::GetADSpec(SPEC_AD_ID id) const {
    auto it = dicSpecADData.find(id);
    return it == dicSpecADData.end() ? nullptr : &it->second;
}

std::string UserADLimitInfo::GetViewCountKey(SPEC_AD_ID id) {
    return EnumName(id) + "_count";
}
std::string UserADLimitInfo::GetTimeKey(SPEC_AD_ID id) {
    return EnumName(id) + "_time";
}

int32_t UserADLimitInfo::GetViewCount(SPEC_AD_ID id) const {
    // A count is never below zero, whatever the store holds.
    return std::max(0, engine::Preferences::Shared().GetInt(GetViewCountKey(id), 0));
}

bool UserADLimitInfo::IsLimited(SPEC_AD_ID id) {
    if (VexaFramework::GlobalFunctions::IsOffline())
        return true;
    // An expired window must be cleared before the count is tested. With a limit of 5, a count of
    // 5 and a time 25 hours old, the count drops to 0 and the ad is free again. The key test
    // matters because IsTimeOver also reports a missing time as over, which would stamp a time for
    // an ad not yet viewed.
    if (engine::Preferences::Shared().HasKey(GetTimeKey(id)) && IsTimeOver(id))
        ClearADData(id);
    if (!GetADSpec(id)) {
        log_.LogWarning("no ad row from the server for " + EnumName(id) + ": limited");
        return true;
    }
    if (IsLimitCount(id))
        return true;
    if (!IsActivation(id))
        return true;
    if (!IsEnoughLevel(id))
        return true;
    if (PlayerValues::IsPaymentUser() && !ShownToPayer(id))
        return true;
    return false;
}

// The first call for an id seeds the count from the store, so counting continues after a restart.
// A view at the limit is neither counted nor stamped, so it does not prolong the window.
void UserADLimitInfo::InCreaseViewCount(SPEC_AD_ID id) {
    auto it = dicViewCount.find(id);
    if (it == dicViewCount.end())
        it = dicViewCount.emplace(id, GetViewCount(id)).first;
    if (IsLimitCount(id))
        return;
    it->second = std::max(0, it->second) + 1;
    SaveViewCount(id, it->second);
    // The window runs from the latest counted view, not the first: views at 10:00 and 20:00 free
    // the ad at 20:00 the next day.
    SaveDateTime(id);
}

// A view_limit of 0 means unlimited. With a limit of 3, counts 0 to 2 pass and 3 is limited. A
// missing row gives false here, which is why IsLimited tests for the row beforehand.
bool UserADLimitInfo::IsLimitCount(SPEC_AD_ID id) const {
    const ADSpec* row = GetADSpec(id);
    return row && row->view_limit != 0 && GetViewCount(id) >= row->view_limit;
}

bool UserADLimitInfo::IsTimeOver(SPEC_AD_ID id) const {
    // Exactly 24 hours already counts as over.
    std::optional<DateTime> stored = GetStoredDateTime(id);
    // A time that does not read back starts the window again rather than locking it for good.
    return !stored || now() - *stored >= Window;
}

void UserADLimitInfo::ClearADData(SPEC_AD_ID id) {
    dicViewCount[id] = 0;
    SaveViewCount(id, 0);
    // The new stamp starts the next window; with the old time left in place, the next IsLimited
    // would find it expired and clear again.
    SaveDateTime(id);
}

bool UserADLimitInfo::IsActivation(SPEC_AD_ID id) const {
    const ADSpec* row = GetADSpec(id);
    return row && row->ad_activation == 1;
}

bool UserADLimitInfo::IsEnoughLevel(SPEC_AD_ID id) const {
    const ADSpec* row = GetADSpec(id);
    return row && PlayerValues::CurrentGameLevelRaw() >= row->unlock_level;
}

bool UserADLimitInfo::ShownToPayer(SPEC_AD_ID id) const {
    const ADSpec* row = GetADSpec(id);
    return row && row->shown_to_payer == 1;
}

void UserADLimitInfo::SaveViewCount(SPEC_AD_ID id, int32_t count) {
    engine::Preferences::Shared().SetInt(GetViewCountKey(id), std::max(0, count));
}

void UserADLimitInfo::SaveDateTime(SPEC_AD_ID id) {
    engine::Preferences::Shared().SetString(GetTimeKey(id), FormatLocalTime(now()));
}

std::optional<DateTime> UserADLimitInfo::GetStoredDateTime(SPEC_AD_ID id) const {
    // A missing key reads as empty text, which does not parse and so gives no time.
    return ParseLocalTime(engine::Preferences::Shared().GetString(GetTimeKey(id), ""));
}

std::string UserADLimitInfo::FormatLocalTime(DateTime time) {
    // Fractions of a second are dropped by rounding down, so the stored time is not later than the
    // real one.
    auto seconds = std::chrono::floor<std::chrono::seconds>(time).time_since_epoch().count();
    auto t = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&t, &local);
    // The offset goes from seconds to minutes, and its sign is set apart before the split into
    // hours and minutes. For -12600 seconds that is -210 minutes, written as "-0330".
    long offset = local.tm_gmtoff / 60;
    char sign = offset < 0 ? '-' : '+';
    offset = offset < 0 ? -offset : offset;
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d %c%02ld%02ld", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, sign,
                  offset / 60, offset % 60);
    return text;
}

std::optional<DateTime> UserADLimitInfo::ParseLocalTime(const std::string& text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, oh = 0, om = 0;
    char sign = 0;
    int used = 0;
    // Nine fields must be read, and %n, which is not counted among them, must land on the end of
    // the text, so trailing characters are refused. "2024-03-01 09:30:00 +0900" passes with used
    // at 25.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d %c%2d%2d%n", &y, &mo, &d, &h, &mi, &s, &sign, &oh,
                    &om, &used) != 9 ||
        used != static_cast<int>(text.size()) || (sign != '+' && sign != '-'))
        return std::nullopt;
    std::chrono::year_month_day date{std::chrono::year(y), std::chrono::month(static_cast<unsigned>(mo)),
                                     std::chrono::day(static_cast<unsigned>(d))};
    // The calendar check refuses dates such as 30 February. Second 60 is let through for a leap
    // second and rolls over into the next minute in the sum below.
    if (!date.ok() || h > 23 || mi > 59 || s > 60 || om > 59)
        return std::nullopt;
    auto offset = std::chrono::hours(oh) + std::chrono::minutes(om);
    auto localMoment = std::chrono::sys_days(date) + std::chrono::hours(h) + std::chrono::minutes(mi) +
                       std::chrono::seconds(s);
    // Local time ahead of UTC has its offset taken off, and time behind has it added: 09:30 +0900
    // becomes 00:30 UTC, and 09:30 -0330 becomes 13:00 UTC.
    auto utc = sign == '+' ? localMoment - offset : localMoment + offset;
    return std::chrono::time_point_cast<VexaFramework::Ticks>(utc);
}
