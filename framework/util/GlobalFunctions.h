#pragma once
// Texts for remaining times, seconds since 1970, and two device queries.
#include <cstdint>
#include <string>

#include "framework/codes/Codes.h"
#include "framework/util/DateTime.h"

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

    // Episode, slot and item codes, decoded by the value types of framework/codes (Codes.h).
    // A career number must stay below 1000: its code would otherwise reach the special range
    // (IsValidCareerEpisodeNo).
    static constexpr int32_t CareerEpisodeNoLimit = EpisodeCode::CareerNoLimit;
    static int32_t GetEpisodeCode(int32_t episodeNo, int32_t episodeSubNo) {
        return EpisodeCode::FromParts(episodeNo, episodeSubNo).Value();
    }
    static bool IsCareerEpisodeNo(int32_t episodeNo) { return EpisodeCode::IsCareerNo(episodeNo); }
    static bool IsValidCareerEpisodeNo(int32_t episodeNo) { return episodeNo >= 1 && episodeNo < 1000; }
    static int32_t GetCareerEpisodeNo(int32_t episodeCode) { return EpisodeCode(episodeCode).CareerNo(); }
    static int32_t GetEpisodeSubNo(int32_t episodeCode) { return EpisodeCode(episodeCode).SubNo(); }
    static int32_t GetSpecialEpisodeNo(int32_t episodeCode) { return EpisodeCode(episodeCode).SpecialNo(); }
    static int32_t GetSlotID(int32_t episodeCode, int32_t slotIndex) {
        return SlotId::FromParts(EpisodeCode(episodeCode), slotIndex).Value();
    }
    static int32_t GetEpisodeCodeFromSlotID(int32_t slotID) { return SlotId(slotID).Episode().Value(); }
    // slotNo and imageIdx are 0-based.
    static int32_t GetSlotItemCode(int32_t episodeNo, int32_t episodeSubNo, int32_t slotNo,
                                   int32_t imageIdx) {
        return ItemCode::FromParts(episodeNo, episodeSubNo, slotNo, imageIdx).Value();
    }
    // "SlotIcon_{0}", "{0}_icon", "{0}_img".
    static std::string GetSlotTypeImageName(uint8_t slotCategory);
    static std::string GetSlotImageIconName(int32_t itemCode);
    static std::string GetSlotImageName(int32_t itemCode);

private:
    inline static int32_t _assetBundleVersion = 0;
};

}  // namespace VexaFramework
