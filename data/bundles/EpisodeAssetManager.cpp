/*
 * Maps episode numbers to bundle names and codes and passes load requests to
 * AssetBundleDataManager. StartDownloadEpisodeData resolves the name and code of one episode;
 * CheckAndDownloadLatterEpisodes walks the career list and starts the same load for following
 * episodes that are not there yet. No state is kept here: whether a bundle is present is asked
 * anew each time, by name and hash.
 */
#include "data/bundles/EpisodeAssetManager.h"

#include <algorithm>

#include "engine/io/TextFormat.h"
#include "framework/codes/Codes.h"

namespace AssetBundleManager {

namespace {
constexpr int32_t kFirstSpecialEpisodeNumber = 2000;
}

std::string EpisodeAssetManager::GetEpisodeAssetFileName(int32_t episodeNumber, int32_t subNumber) {
    return engine::TextFormat::Format("episodedata{0:D3}-{1}", episodeNumber, subNumber);
}

std::string EpisodeAssetManager::GetSpecialEpisodeAssetFileName(int32_t episodeNumber, int32_t subNumber) {
    return engine::TextFormat::Format("episodedata{0}-{1}", episodeNumber, subNumber);
}

std::string EpisodeAssetManager::BundleNameFor(int32_t episodeNumber, int32_t subNumber) {
    // The comparison is strict, so 2000 still counts as a career number and 2001 is the first
    // special one. The two name forms differ only below 100, where D3 pads with zeros: 7 and 2
    // give "episodedata007-2".
    return episodeNumber > kFirstSpecialEpisodeNumber
               ? GetSpecialEpisodeAssetFileName(episodeNumber, subNumber)
               : GetEpisodeAssetFileName(episodeNumber, subNumber);
}

int32_t EpisodeAssetManager::EpisodeCodeFor(int32_t episodeNumber, int32_t subNumber) {
    return VexaFramework::EpisodeCode::FromParts(episodeNumber, subNumber).Value();
}

// Here the caller's flag picks the name form, not the number as in BundleNameFor, so the flag
// should agree with the number.
bool EpisodeAssetManager::IsDownloadedEpisode(int32_t episodeNumber, int32_t subNumber, bool isSpecial) {
    AssetBundleDataManager* manager = AssetBundleDataManager::Instance();
    if (!manager)
        return false;
    const std::string name = isSpecial ? GetSpecialEpisodeAssetFileName(episodeNumber, subNumber)
                                       : GetEpisodeAssetFileName(episodeNumber, subNumber);
    const engine::Hash128 hash = manager->GetHash128(name);
    return AssetBundleLoader::IsCached(name, hash) || AssetBundleLoader::CheckStreamingAssets(name, hash);
}

void EpisodeAssetManager::StartDownloadEpisodeData(int32_t episodeNumber, int32_t subNumber,
                                                   BundleProgress progress,
                                                   AssetBundleDataManager::Completion completion, bool) {
    AssetBundleDataManager* manager = AssetBundleDataManager::Instance();
    if (!manager) {
        // Without a manager the caller still gets an answer, a null bundle. The completion may be
        // empty, as it is for the loads started ahead below.
        if (completion)
            completion(nullptr);
        return;
    }
    manager->GetAssetBundle(BundleNameFor(episodeNumber, subNumber), std::move(progress),
                            std::move(completion), EpisodeCodeFor(episodeNumber, subNumber));
}

std::optional<int32_t> EpisodeAssetManager::GetNextEpisodeCode(int32_t episodeCode,
                                                               const std::vector<int32_t>& codes) {
    auto it = std::find(codes.begin(), codes.end(), episodeCode);
    // An unlisted code has to be caught first, since std::next of the end iterator is undefined.
    // If a code is listed twice, its first place counts.
    if (it == codes.end() || std::next(it) == codes.end())
        return std::nullopt;
    return *std::next(it);
}

void EpisodeAssetManager::CheckAndDownloadLatterEpisodes(int32_t episodeCode,
                                                         const std::vector<int32_t>& careerEpisodeCodes) {
    int32_t code = episodeCode;
    // From 10011 in the list 10011, 10012, 10013 the two steps visit 10012 and 10013; from 10013
    // the first step finds nothing and returns. An episode already downloaded still uses up a
    // step, so a third one is never reached.
    for (int i = 0; i < 2; ++i) {
        std::optional<int32_t> next = GetNextEpisodeCode(code, careerEpisodeCodes);
        if (!next)
            return;
        code = *next;
        const int32_t number = VexaFramework::EpisodeCode(code).CareerNo();
        const int32_t sub = VexaFramework::EpisodeCode(code).SubNo();
        // Started with no progress or completion callback, so the outcome is not reported to the
        // caller.
        if (!IsDownloadedEpisode(number, sub, false))
            StartDownloadEpisodeData(number, sub, nullptr, nullptr, false);
    }
}

}  // namespace AssetBundleManager
