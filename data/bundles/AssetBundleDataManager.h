#pragma once
// The game's bundle manager over the engine's bundles. When the login scene has the answer of its
// version check it loads the manifest bundle "Android" and then the two common atlases; after
// that every request for a bundle by name is answered from the loaded set, the engine's bundle
// cache, the content server, or the copies shipped with the game.
//
//   AssetBundleDataManager::Instance()->GetAssetBundle("episodedata001-1", nullptr,
//       [](BundlePtr bundle) { if (bundle) ...; }, 10011);
//
// A manifest that can come neither from the server nor from the shipped copy is logged and
// replaced by an empty one, so the login never waits for it: every bundle then comes from its
// shipped copy or not at all.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "data/bundles/AssetBundleLoader.h"
#include "engine/io/BundleCache.h"
#include "engine/io/BundleLoader.h"
#include "engine/io/BundleManifest.h"
#include "engine/io/Hash128.h"
#include "framework/services/Singleton.h"
#include "framework/services/TLog.h"

namespace engine {
class HttpClient;
}

namespace AssetBundleManager {

class AssetBundleDataManager : public Singleton<AssetBundleDataManager> {
public:
    using Completion = std::function<void(BundlePtr)>;

    static constexpr const char* ManifestBundleName = "Android";
    static constexpr const char* ManifestAssetName = "assetbundlemanifest";
    static constexpr const char* EpisodeSlotAtlas = "episodeslotatlas";
    static constexpr const char* CutsceneCharacterAtlas = "cutscenecharacteratlas";

    void Awake() override;
    void OnDestroy() override;

    bool IsReady() const { return isReady && assetBundleManifest.has_value(); }
    // Loads the manifest, then the common atlases. Called by the login scene's version answer.
    void InitAssetBundleLoader();
    // False (logged, completion with none) when the manifest does not list the name.
    bool GetAssetBundle(const std::string& bundleName, BundleProgress progress, Completion completion,
                        int32_t episodeCode);
    bool UnloadAssetBundle(const std::string& bundleName);
    void ClearAll();
    // The manifest's hash of the name; all zero (logged) for a name it does not list.
    engine::Hash128 GetHash128(const std::string& bundleName) const;
    void OnCompleteAssetBundleLoad(const std::string& name, BundlePtr bundle, const Completion& completion);
    void LoadCompleteCommonAssets();

    // The loading routine of AssetBundleLoader::GetAssetBundle.
    void RunLoad(const std::string& name, const engine::Hash128& hash, BundleProgress progress,
                 BundleResult result, bool checkShipped);

    // A loaded bundle, or none.
    BundlePtr LoadedBundle(const std::string& name) const;
    engine::BundleCache& cache() { return *_cache; }
    const std::map<std::string, engine::Hash128>& fileNames() const { return dicAssetBundleFileNames; }
    const std::map<std::string, BundlePtr>& loadedBundles() const { return dicLoadedAssetBundles; }

    // When the current episode's bundle could not be loaded at login: the episode the lobby shows
    // in its place (the first career episode). The player's progress is not changed for it.
    std::optional<int32_t> displayEpisodeFallback;

    bool isReady = false;
    std::optional<engine::BundleManifest> assetBundleManifest;
    std::map<std::string, engine::Hash128> dicAssetBundleFileNames;
    std::map<std::string, BundlePtr> dicLoadedAssetBundles;
    VexaFramework::TLog myLog{"", true};
    int32_t currentLoadedCommonAssetCount = 0;
    int32_t totalLoadedCommonAssetCount = 2;

private:
    engine::Routine ShippedRoad(std::string name, engine::Hash128 hash, BundleProgress progress,
                                BundleResult result);
    engine::Routine ServerRoad(std::string name, engine::Hash128 hash, BundleProgress progress,
                               BundleResult result);
    void OnManifest(BundlePtr bundle);
    engine::HttpClient& http();

    std::unique_ptr<engine::BundleCache> _cache;
    std::unique_ptr<engine::BundleLoader> _loader;
    // Bumped by ClearAll, so that loads started before a reset do not fill the new run's maps.
    uint64_t _generation = 0;
};

}  // namespace AssetBundleManager
