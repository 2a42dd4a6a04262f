/*
 * Formats countdowns, rounds times to whole seconds and builds image names from codes. The bundle
 * version is kept twice: in memory for this run and in the preferences for a later one.
 */
#include "framework/util/GlobalFunctions.h"

#include <fmt/format.h>

#include "engine/io/Preferences.h"
#include "engine/io/Reachability.h"

namespace VexaFramework {

namespace {
// "{0:00}": at least two digits, a negative value with its minus sign in front (-5 gives -05).
std::string TwoDigits(int32_t v) {
    // Widened before negating, since the lowest int32_t has no positive counterpart.
    if (v < 0)
        return "-" + fmt::format("{:02}", -static_cast<int64_t>(v));
    return fmt::format("{:02}", v);
}
}  // namespace

bool GlobalFunctions::IsOffline() {
    return !engine::Reachability::IsReachable();
}

std::string GlobalFunctions::GetTimeString(int32_t seconds) {
    // Hours are dropped from a full day on: 86399 gives 23:59:59, while 86400 and 172799 both give
    // 1 Day.
    if (seconds > 86399)
        return fmt::format("{} Day", seconds / 86400);
    if (seconds >= 3600)
        return TwoDigits(seconds / 3600) + ":" + TwoDigits((seconds % 3600) / 60) + ":" +
               TwoDigits(seconds % 60);
    return TwoDigits((seconds % 3600) / 60) + ":" + TwoDigits(seconds % 60);
}

int64_t GlobalFunctions::ToUnixTime(DateTime time) {
    constexpr int64_t perSecond = 10000000;
    int64_t ticks = (time - minTime).count();
    int64_t q = ticks / perSecond;
    int64_t r = ticks % perSecond;
    if (r < 0) {  // floor division, so that the rest is in [0, perSecond)
        r += perSecond;
        --q;
    }
    // Ties go to the even second: 1.5 s has q = 1 and becomes 2, 2.5 s stays 2, and -0.5 s,
    // floored to q = -1, becomes 0. The test is != 0 because an odd negative q leaves -1.
    if (r * 2 > perSecond || (r * 2 == perSecond && (q % 2 != 0)))
        ++q;
    return q;
}

void GlobalFunctions::SetAssetBundleVersion(int32_t version) {
    _assetBundleVersion = version;
    engine::Preferences::Shared().SetInt(AssetBundleVersionKey, version);
}

int32_t GlobalFunctions::StoredAssetBundleVersion() {
    // Reads the preference only; AssetBundleVersion keeps its value until SetAssetBundleVersion is
    // called.
    return engine::Preferences::Shared().GetInt(AssetBundleVersionKey, 0);
}

std::string GlobalFunctions::GetSlotTypeImageName(uint8_t slotCategory) {
    return "SlotIcon_" + std::to_string(static_cast<int>(slotCategory));
}

std::string GlobalFunctions::GetSlotImageIconName(int32_t itemCode) {
    return std::to_string(itemCode) + "_icon";
}

std::string GlobalFunctions::GetSlotImageName(int32_t itemCode) {
    return std::to_string(itemCode) + "_img";
}

}  // namespace VexaFramework
