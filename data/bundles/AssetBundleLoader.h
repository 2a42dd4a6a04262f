#pragma once
// Where a bundle comes from: the engine's bundle cache, the content server, or the copies shipped
// with the game under content/AssetBundleFiles/android. The loading routine itself runs on the
// asset-bundle manager (AssetBundleDataManager::RunLoad), which owns the cache and the downloads.
//
// Bundles are data only: their entries are handed out as bytes and JSON, never executed.
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/io/AssetBundle.h"
#include "engine/io/Hash128.h"

namespace AssetBundleManager {

using BundlePtr = std::shared_ptr<const engine::AssetBundle>;
using BundleProgress = std::function<void(float)>;
using BundleResult = std::function<void(const std::string& name, BundlePtr bundle)>;

class AssetBundleLoader {
public:
    // The bundles shipped in the read-only data folder.
    static constexpr std::array<const char*, 5> localSavedFiles = {
        "Android", "episodedata001-1", "episodedata001-2", "episodeslotatlas", "cutscenecharacteratlas"};
    static constexpr const char* AssetBundleFolderInStreamingAsset = "/AssetBundleFiles/android";
    // Appended to the content server's base (whose path ends in "Plumvane_A/").
    static constexpr const char* serverAddrPath = "episode_data/AssetBundleFiles/Real/android";
    // A download that shows no progress for longer than this many seconds is given up.
    static constexpr float ASSETBUNDLE_DOWNLOAD_TIMEOUT = 5.0f;

    // The loading routine, run by the manager: shipped copy first when `checkShipped` and the
    // version is not cached, else the cache or the server, with the shipped copy on failure.
    static void GetAssetBundle(const std::string& name, const engine::Hash128& hash, BundleProgress progress,
                               BundleResult result, bool checkShipped);

    // The content server's base + serverAddrPath.
    static std::string serverAddr();
    // serverAddr() + "/" + the asset-bundle version.
    static std::string ServerAddress();
    static bool IsCached(std::string_view name, const engine::Hash128& hash);
    static bool IsLocalSavedFile(std::string_view name);
    // The hash is not cached and the name is one of the shipped bundles.
    static bool CheckStreamingAssets(std::string_view name, const engine::Hash128& hash);
    static std::filesystem::path LocalPath(std::string_view name);
    // The shipped copy, read and checked at once; none (logged) when it cannot be used.
    static BundlePtr LoadFileFromLocal(const std::string& name);
};

}  // namespace AssetBundleManager
