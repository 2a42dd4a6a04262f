/*
 * Works out where a bundle can be found and reads the shipped copies, while the downloads
 * themselves run on the manager. GetAssetBundle passes a request to the manager's RunLoad, which
 * calls back into CheckStreamingAssets, ServerAddress and LoadFileFromLocal to choose and follow a
 * source.
 */
#include "data/bundles/AssetBundleLoader.h"

#include <algorithm>

#include "data/bundles/AssetBundleDataManager.h"
#include "data/defines/DefineValues.h"
#include "engine/io/Assets.h"
#include "engine/io/BundleLoader.h"
#include "framework/services/SharedLog.h"
#include "framework/util/GlobalFunctions.h"

namespace AssetBundleManager {

void AssetBundleLoader::GetAssetBundle(const std::string& name, const engine::Hash128& hash,
                                       BundleProgress progress, BundleResult result, bool checkShipped) {
    AssetBundleDataManager* manager = AssetBundleDataManager::Instance();
    // Without a manager there is nothing to run the routine on, so the caller is answered at once
    // with null.
    if (!manager) {
        if (result)
            result(name, nullptr);
        return;
    }
    manager->RunLoad(name, hash, std::move(progress), std::move(result), checkShipped);
}

std::string AssetBundleLoader::serverAddr() {
    std::string base = DefineValues::S3URL();
    // Adds the slash only where it is missing: "base" and "base/" give the same result, and an
    // empty base stays empty.
    if (!base.empty() && base.back() != '/')
        base += '/';
    return base + serverAddrPath;
}

std::string AssetBundleLoader::ServerAddress() {
    return serverAddr() + "/" + std::to_string(VexaFramework::GlobalFunctions::AssetBundleVersion());
}

// A zero hash stands for no known version, so it never counts as cached.
bool AssetBundleLoader::IsCached(std::string_view name, const engine::Hash128& hash) {
    AssetBundleDataManager* manager = AssetBundleDataManager::Instance();
    return manager && !hash.IsZero() && manager->cache().IsCached(name, hash);
}

bool AssetBundleLoader::IsLocalSavedFile(std::string_view name) {
    return std::find(localSavedFiles.begin(), localSavedFiles.end(), name) != localSavedFiles.end();
}

// A cached version beats the shipped copy: for a shipped name whose hash is cached this is false,
// and the load goes through the loader and its cache.
bool AssetBundleLoader::CheckStreamingAssets(std::string_view name, const engine::Hash128& hash) {
    return !IsCached(name, hash) && IsLocalSavedFile(name);
}

std::filesystem::path AssetBundleLoader::LocalPath(std::string_view name) {
    // The leading slash is cut off because joining a path with an absolute one would discard the
    // content folder.
    return engine::Assets::ContentPath() /
           (std::string(AssetBundleFolderInStreamingAsset).substr(1) + "/" + std::string(name));
}

BundlePtr AssetBundleLoader::LoadFileFromLocal(const std::string& name) {
    const std::filesystem::path path = LocalPath(name);
    // The name is checked before the disk is touched, so an invalid one is never looked up or
    // opened.
    if (!engine::AssetBundle::IsValidName(name) || !std::filesystem::exists(path)) {
        VexaFramework::SharedLog::Error("failed to load from local path : " + path.string());
        return nullptr;
    }
    // The shipped copy is checked against its own hash: a manifest of a newer version may name
    // another hash for it, and the shipped copy is still what the game has.
    auto loaded = engine::BundleLoader::LoadFile(path, name, engine::Hash128{});
    if (!loaded) {
        VexaFramework::SharedLog::Error("failed to load from local path : " + path.string() + " (" +
                                        loaded.error() + ")");
        return nullptr;
    }
    return loaded.value();
}

}  // namespace AssetBundleManager
