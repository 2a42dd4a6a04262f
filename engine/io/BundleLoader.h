#pragma once
// Loads bundles by name and content hash: from the cache when it holds that version, otherwise
// downloaded through the HTTP client with progress, checked against the hash, then stored in the
// cache. A downloaded archive that does not match its hash (or names another bundle) is refused
// and deleted; it is never handed out or cached.
//
//   BundleLoader loader(*http, cache);
//   loader.Load(url, "episodedata001-1", manifest.Find("episodedata001-1").value(),
//               [](uint64_t got, uint64_t total) { ... },
//               [](Result<std::shared_ptr<const AssetBundle>> r) { ... });
//
// The answer always comes on a later pump of the HTTP client (a cache hit included), at most
// once; Cancel() and destroying the loader drop it silently. An all-zero hash skips the cache and
// checks the archive against its own manifest hash only (the manifest bundle is fetched so).
// Keeping one version per name is the caller's choice: BundleCache::ClearOtherVersions.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Result.h"
#include "engine/io/AssetBundle.h"
#include "engine/io/BundleCache.h"
#include "engine/io/HttpClient.h"

namespace engine {

class BundleLoader {
public:
    using Progress = std::function<void(uint64_t received, uint64_t total)>;
    using Done = std::function<void(Result<std::shared_ptr<const AssetBundle>>)>;

    BundleLoader(HttpClient& http, BundleCache& cache);
    ~BundleLoader();
    BundleLoader(const BundleLoader&) = delete;
    BundleLoader& operator=(const BundleLoader&) = delete;

    uint64_t Load(std::string url, std::string name, const Hash128& hash, Progress progress, Done done,
                  HttpOptions options = {});
    bool Cancel(uint64_t id);
    size_t pendingCount() const;

    // A bundle file on disk (the copies shipped with the game), read and checked at once.
    static Result<std::shared_ptr<const AssetBundle>> LoadFile(const std::filesystem::path& path,
                                                               std::string_view name, const Hash128& hash);

private:
    struct Job {
        std::string url, name;
        Hash128 hash;
        Progress progress;
        Done done;
        HttpOptions options;
        HttpRequestId request = 0;
        std::filesystem::path temp;
    };
    struct State {
        HttpClient* http;
        BundleCache* cache;
        uint64_t nextId = 1;
        std::map<uint64_t, Job> jobs;
    };
    static void StartDownload(const std::shared_ptr<State>& state, uint64_t id);
    static void Finish(State& state, uint64_t id, Result<std::shared_ptr<const AssetBundle>> result);

    std::shared_ptr<State> state_;
};

}  // namespace engine
