#pragma once
// Texts for remaining times, seconds since 1970, and two device queries.
#include <cstdint>
#include <string>

#include "framework/DateTime.h"

namespace VexaFramework {

class GlobalFunctions {
public:
    // 1970-01-01 00:00:00 UTC.
    static inline const DateTime minTime{};

    // True when the device reports that the internet is not reachable.
    static bool IsOffline();
    static bool CanUseOfferwallPlatform() { return true; }

    // "{days} Day" above 86399 s; "hh:mm:ss" from 3600 s; "mm:ss" below (also negative: each
    // part keeps its sign, -65 gives "-01:-05").
    static std::string GetTimeString(int32_t seconds);

    // Whole seconds from minTime to `time`, rounded to the nearest second, a half to the even
    // neighbour. The clock reading is used as it is (callers pass the current UTC time).
    static int64_t ToUnixTime(DateTime time);

    // The version folder of the asset bundles on the content server: 0 until the server's version
    // answer sets it. SetAssetBundleVersion also stores it under the preference
    // "AssetBundleVersion", which StoredAssetBundleVersion reads back (0 when absent) for a start
    // whose version check failed.
    static int32_t AssetBundleVersion() { return _assetBundleVersion; }
    static void SetAssetBundleVersion(int32_t version);
    static int32_t StoredAssetBundleVersion();
    static constexpr const char* AssetBundleVersionKey = "AssetBundleVersion";

private:
    inline static int32_t _assetBundleVersion = 0;
};

}  // namespace VexaFramework
