/*
 * Loads bundles in a fixed order, manifest first and then the two common atlases, and afterwards
 * serves requests by name. A request is answered from the loaded map if possible; otherwise
 * RunLoad picks the shipped or the server routine, and the result comes back through a callback
 * that stores it. ClearAll raises a generation number that the callbacks compare with the one they
 * captured, so a late answer cannot fill the maps of a new run. Awake must have run before any
 * load, because it creates the cache and the loader.
 */
#include "data/bundles/AssetBundleDataManager.h"

#include <utility>

#include "data/bundles/DownloadLanguageText.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/io/HttpClient.h"
#include "engine/io/Reachability.h"

namespace AssetBundleManager {

// The cache comes first because the loader is built on it.
void AssetBundleDataManager::Awake() {
    _cache = std::make_unique<engine::BundleCache>(engine::BundleCache::DefaultRoot());
    _loader = std::make_unique<engine::BundleLoader>(http(), *_cache);
}

void AssetBundleDataManager::OnDestroy() {
    _loader.reset();
    Singleton<AssetBundleDataManager>::OnDestroy();
}

engine::HttpClient& AssetBundleDataManager::http() {
    return *gameObject()->world()->GetService<engine::HttpClient>();
}

void AssetBundleDataManager::InitAssetBundleLoader() {
    dicLoadedAssetBundles.clear();
    isReady = false;
    currentLoadedCommonAssetCount = 0;
    const uint64_t generation = _generation;
    auto onManifest = [this, generation](const std::string&, BundlePtr bundle) {
        if (generation == _generation)
            OnManifest(std::move(bundle));
    };
    // The manifest has no known hash yet, so it is asked for with a zero one. When online, its
    // cached copy is dropped first and the server is asked, so an old manifest cannot hide a new
    // one. When offline, the shipped copy is read directly.
    if (engine::Reachability::IsReachable()) {
        _cache->Clear(ManifestBundleName);
        AssetBundleLoader::GetAssetBundle(ManifestBundleName, engine::Hash128{}, nullptr, onManifest, false);
    } else {
        AssetBundleLoader::GetAssetBundle(ManifestBundleName, engine::Hash128{}, nullptr, onManifest, true);
    }
}

void AssetBundleDataManager::OnManifest(BundlePtr bundle) {
    dicLoadedAssetBundles[ManifestBundleName] = bundle;
    // Stays empty if one of the checks below fails. It is stored all the same, so IsReady can
    // still become true and the login goes on.
    engine::BundleManifest manifest;
    if (!bundle) {
        myLog.LogError("no manifest bundle from the server nor from the shipped copy; going on without one");
    } else if (auto text = bundle->GetText(ManifestAssetName); !text) {
        myLog.LogError(std::string("the manifest bundle has no entry ") + ManifestAssetName);
    } else if (auto parsed = engine::BundleManifest::Parse(*text); !parsed) {
        myLog.LogError("the manifest bundle's manifest cannot be read: " + parsed.error());
    } else {
        manifest = parsed.value();
    }
    dicAssetBundleFileNames.clear();
    // The names come from the manifest itself, which is why Find is dereferenced unchecked. The
    // map has to be filled before the manifest is moved away below.
    for (const std::string& name : manifest.names()) dicAssetBundleFileNames[name] = *manifest.Find(name);
    assetBundleManifest = std::move(manifest);

    const uint64_t generation = _generation;
    auto onAtlas = [this, generation](const std::string& name, BundlePtr atlas) {
        if (generation != _generation)
            return;
        dicLoadedAssetBundles[name] = std::move(atlas);
        LoadCompleteCommonAssets();
    };
    // The slot atlas may come straight from the shipped copy when the manifest's version is not
    // cached. The cutscene atlas goes through the server routine and uses its shipped copy only if
    // that fails.
    AssetBundleLoader::GetAssetBundle(EpisodeSlotAtlas, GetHash128(EpisodeSlotAtlas), nullptr, onAtlas, true);
    AssetBundleLoader::GetAssetBundle(CutsceneCharacterAtlas, GetHash128(CutsceneCharacterAtlas), nullptr,
                                      onAtlas, false);
}

// Counts answers, not successes: an atlas that arrives as null counts too, so a failed download
// does not hold up the login. With a total of 2, the first answer leaves the count at 1 and the
// second sets isReady and returns it to 0.
void AssetBundleDataManager::LoadCompleteCommonAssets() {
    ++currentLoadedCommonAssetCount;
    if (currentLoadedCommonAssetCount == totalLoadedCommonAssetCount) {
        isReady = true;
        currentLoadedCommonAssetCount = 0;
    }
}

engine::Hash128 AssetBundleDataManager::GetHash128(const std::string& bundleName) const {
    auto it = dicAssetBundleFileNames.find(bundleName);
    if (it == dicAssetBundleFileNames.end()) {
        myLog.LogError("Cannot fine {0} from dicAssetBundleFileNames", bundleName);
        return {};
    }
    return it->second;
}

// True means the request was accepted, not that a bundle will arrive; the completion can still get
// null. For a bundle already loaded or a name not listed, the completion runs before this returns.
bool AssetBundleDataManager::GetAssetBundle(const std::string& bundleName, BundleProgress progress,
                                            Completion completion, int32_t episodeCode) {
    if (dicAssetBundleFileNames.find(bundleName) == dicAssetBundleFileNames.end()) {
        myLog.LogError("{0} is not exist in the dictionary. count({1})", bundleName,
                       static_cast<int32_t>(dicAssetBundleFileNames.size()));
        if (completion)
            completion(nullptr);
        return false;
    }
    // Done before the loaded map is consulted, so the episode's text is checked even when its
    // bundle is already in memory.
    if (episodeCode >= 1)
        if (auto* texts = DownloadLanguageText::Instance())
            texts->CheckAndUpdateEpisodeText(episodeCode, nullptr);
    // An entry can hold null after a failed manifest or atlas load; such a name is loaded again.
    if (auto it = dicLoadedAssetBundles.find(bundleName); it != dicLoadedAssetBundles.end() && it->second) {
        if (completion)
            completion(it->second);
        return true;
    }
    const uint64_t generation = _generation;
    AssetBundleLoader::GetAssetBundle(
        bundleName, GetHash128(bundleName), std::move(progress),
        [this, generation, completion](const std::string& name, BundlePtr bundle) {
            // A load from before a ClearAll still calls its completion, with null, so the caller
            // is not left waiting.
            if (generation != _generation) {
                if (completion)
                    completion(nullptr);
                return;
            }
            OnCompleteAssetBundleLoad(name, std::move(bundle), completion);
        },
        true);
    return true;
}

void AssetBundleDataManager::OnCompleteAssetBundleLoad(const std::string& name, BundlePtr bundle,
                                                       const Completion& completion) {
    // Of two overlapping loads of one name the first bundle stays; the second completion gets it.
    if (bundle) {
        // try_emplace keeps an existing entry, and only a null one is replaced. A failed load
        // stores nothing, so a later request tries again.
        auto [it, added] = dicLoadedAssetBundles.try_emplace(name, bundle);
        if (!added && !it->second)
            it->second = bundle;
        bundle = it->second;
    }
    if (completion)
        completion(std::move(bundle));
}

bool AssetBundleDataManager::UnloadAssetBundle(const std::string& bundleName) {
    auto it = dicLoadedAssetBundles.find(bundleName);
    if (it == dicLoadedAssetBundles.end())
        return false;
    // Drops only the map's share; whoever else holds the pointer keeps the bundle alive.
    dicLoadedAssetBundles.erase(it);
    return true;
}

void AssetBundleDataManager::ClearAll() {
    // Running routines are not stopped here; the new number makes their callbacks discard what
    // they bring.
    ++_generation;
    dicLoadedAssetBundles.clear();
    dicAssetBundleFileNames.clear();
    assetBundleManifest.reset();
    displayEpisodeFallback.reset();
    isReady = false;
    currentLoadedCommonAssetCount = 0;
}

BundlePtr AssetBundleDataManager::LoadedBundle(const std::string& name) const {
    auto it = dicLoadedAssetBundles.find(name);
    return it == dicLoadedAssetBundles.end() ? nullptr : it->second;
}

void AssetBundleDataManager::RunLoad(const std::string& name, const engine::Hash128& hash,
                                     BundleProgress progress, BundleResult result, bool checkShipped) {
    // For example, a shipped name with a zero hash is never counted as cached and takes the
    // shipped routine, while a name that is not shipped takes the server routine whatever
    // checkShipped says.
    if (checkShipped && AssetBundleLoader::CheckStreamingAssets(name, hash))
        StartCoroutine(ShippedRoad(name, hash, std::move(progress), std::move(result)));
    else
        StartCoroutine(ServerRoad(name, hash, std::move(progress), std::move(result)));
}

// The parameters are taken by value because the routine goes on after its caller's references may
// be gone.
engine::Routine AssetBundleDataManager::ShippedRoad(std::string name, engine::Hash128 hash,
                                                    BundleProgress progress, BundleResult result) {
    // The shipped copy is read at once; its answer comes a frame later, like every other road's.
    BundlePtr bundle = AssetBundleLoader::LoadFileFromLocal(name);
    co_await engine::NextFrame();
    if (progress)
        progress(1.f);
    // Without a bundle the older versions are kept, and a zero hash names no version to keep.
    if (bundle && !hash.IsZero())
        _cache->ClearOtherVersions(name, hash);
    if (result)
        result(name, bundle);
}

engine::Routine AssetBundleDataManager::ServerRoad(std::string name, engine::Hash128 hash,
                                                   BundleProgress progress, BundleResult result) {
    struct Pending {
        bool done = false;
        float progress = 0;
        BundlePtr bundle;
        std::string error;
    };
    // Shared with both callbacks, so one that fires after this routine has ended still writes to
    // live memory.
    auto pending = std::make_shared<Pending>();
    const std::string url = AssetBundleLoader::ServerAddress() + "/" + name;
    const uint64_t id = _loader->Load(
        url, name, hash,
        [pending](uint64_t received, uint64_t total) {
            // 512 of 2048 bytes gives 0.25. With an unknown total, the first bytes set 0.01, which
            // is enough to show that data is flowing and to hold off the timeout below.
            if (total > 0)
                pending->progress =
                    static_cast<float>(static_cast<double>(received) / static_cast<double>(total));
            else if (received > 0 && pending->progress == 0)
                pending->progress = 0.01f;
        },
        [pending](engine::Result<BundlePtr> loaded) {
            pending->done = true;
            if (loaded)
                pending->bundle = loaded.value();
            else
                pending->error = loaded.error();
        });
    float timer = 0;
    while (!pending->done) {
        co_await engine::NextFrame();
        // The load may have finished during the frame; leaving here keeps a finished one from
        // being timed out.
        if (pending->done)
            break;
        timer += engine::Time::unscaledDeltaTime();
        // The limit covers only the wait for the first progress: at just over 5 seconds a value of
        // 0 cancels, while 0.01 lets the download go on. Unscaled time keeps the limit independent
        // of the game's time scale.
        if (pending->progress == 0 && timer > AssetBundleLoader::ASSETBUNDLE_DOWNLOAD_TIMEOUT) {
            _loader->Cancel(id);
            pending->done = true;
            pending->error = "no progress for " +
                             std::to_string(AssetBundleLoader::ASSETBUNDLE_DOWNLOAD_TIMEOUT) + " s: " + url;
            break;
        }
        if (progress)
            progress(pending->progress);
    }
    // Reached by both a load error and a timeout. The caller gets the shipped copy if the name has
    // one, else null, and no final progress of 1 is reported.
    if (!pending->bundle) {
        myLog.LogError(pending->error);
        BundlePtr shipped =
            AssetBundleLoader::IsLocalSavedFile(name) ? AssetBundleLoader::LoadFileFromLocal(name) : nullptr;
        if (result)
            result(name, shipped);
        co_return;
    }
    if (progress)
        progress(1.f);
    if (!hash.IsZero())
        _cache->ClearOtherVersions(name, hash);
    if (result)
        result(name, pending->bundle);
}

}  // namespace AssetBundleManager
