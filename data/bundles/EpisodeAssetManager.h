#pragma once
// Names and loads of the episode bundles. A career episode's bundle is "episodedata{0:D3}-{1}"
// (episodedata001-1), a special episode's "episodedata{0}-{1}" (episodedata2001-1); an episode
// number above 2000 is a special episode. Career codes are 10000 + number × 10 + sub (episode 12,
// sub 3 is 10123), special codes number × 10 + sub (2003, 1 is 20031).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/bundles/AssetBundleDataManager.h"

namespace AssetBundleManager {

class EpisodeAssetManager {
public:
    static std::string GetEpisodeAssetFileName(int32_t episodeNumber, int32_t subNumber);
    static std::string GetSpecialEpisodeAssetFileName(int32_t episodeNumber, int32_t subNumber);
    // The bundle name and episode code of a request (the special flag of the callers is not
    // consulted: the number decides).
    static std::string BundleNameFor(int32_t episodeNumber, int32_t subNumber);
    static int32_t EpisodeCodeFor(int32_t episodeNumber, int32_t subNumber);

    // That version of the episode's bundle is in the engine cache, or it is shipped and not cached.
    static bool IsDownloadedEpisode(int32_t episodeNumber, int32_t subNumber, bool isSpecial);
    static void StartDownloadEpisodeData(int32_t episodeNumber, int32_t subNumber, BundleProgress progress,
                                         AssetBundleDataManager::Completion completion, bool isSpecial);
    // Loads the bundles of at most the next two career episodes after `episodeCode` in the
    // career's list of episode codes, those not yet downloaded.
    static void CheckAndDownloadLatterEpisodes(int32_t episodeCode,
                                               const std::vector<int32_t>& careerEpisodeCodes);
    // The code after `episodeCode` in the list; none at its end or when it is not listed.
    static std::optional<int32_t> GetNextEpisodeCode(int32_t episodeCode, const std::vector<int32_t>& codes);
};

}  // namespace AssetBundleManager
