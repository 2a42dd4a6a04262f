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

    // Episode, slot and item codes. Career numbers (2000 or less) give number * 10 + sub + 10000,
    // special numbers (above 2000) number * 10 + sub. A career number must stay below 1000: its
    // code would otherwise reach the special range (IsValidCareerEpisodeNo).
    static constexpr int32_t CareerEpisodeNoLimit = 2000;
    static int32_t GetEpisodeCode(int32_t episodeNo, int32_t episodeSubNo);
    static bool IsCareerEpisodeNo(int32_t episodeNo) { return episodeNo <= CareerEpisodeNoLimit; }
    static bool IsValidCareerEpisodeNo(int32_t episodeNo) { return episodeNo >= 1 && episodeNo < 1000; }
    // Career decoding of a code: (code / 10) mod 1000 and code mod 10.
    static int32_t GetCareerEpisodeNo(int32_t episodeCode) {
        return episodeCode / 10 - (episodeCode / 10000) * 1000;
    }
    static int32_t GetEpisodeSubNo(int32_t episodeCode) { return episodeCode % 10; }
    // Special decoding: code / 10.
    static int32_t GetSpecialEpisodeNo(int32_t episodeCode) { return episodeCode / 10; }
    // Slot id = episode code * 100 + slot index + 1.
    static int32_t GetSlotID(int32_t episodeCode, int32_t slotIndex) {
        return episodeCode * 100 + slotIndex + 1;
    }
    static int32_t GetEpisodeCodeFromSlotID(int32_t slotID) { return slotID / 100; }
    // Item code = slot id * 10 + variant index + 1 (slotNo and imageIdx are 0-based).
    static int32_t GetSlotItemCode(int32_t episodeNo, int32_t episodeSubNo, int32_t slotNo, int32_t imageIdx);
    // "SlotIcon_{0}", "{0}_icon", "{0}_img".
    static std::string GetSlotTypeImageName(uint8_t slotCategory);
    static std::string GetSlotImageIconName(int32_t itemCode);
    static std::string GetSlotImageName(int32_t itemCode);

private:
    inline static int32_t _assetBundleVersion = 0;
};

}  // namespace VexaFramework
