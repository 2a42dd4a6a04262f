/*
 * Runs each load as a job in a shared State, keyed by an increasing id. A load ends through the
 * cache, a download or a refusal, and all three answer through Finish, which removes the job
 * before calling back. The HTTP client's callbacks hold only a weak pointer to the State and the
 * id, so they do nothing once the loader is destroyed or the job cancelled. The client and the
 * cache are held as plain pointers and must outlive the loader.
 */
#include "engine/io/BundleLoader.h"

#include <system_error>

namespace engine {

namespace fs = std::filesystem;
using BundleResult = Result<std::shared_ptr<const AssetBundle>>;

BundleLoader::BundleLoader(HttpClient& http, BundleCache& cache) : state_(std::make_shared<State>()) {
    state_->http = &http;
    state_->cache = &cache;
}

BundleLoader::~BundleLoader() {
    for (auto& [id, job] : state_->jobs) {
        if (job.request)
            state_->http->Cancel(job.request, false);
        if (!job.temp.empty()) {
            std::error_code ec;
            fs::remove(job.temp, ec);
        }
    }
}

BundleResult BundleLoader::LoadFile(const fs::path& path, std::string_view name, const Hash128& hash) {
    auto bundle = AssetBundle::ReadFile(path, hash);
    if (!bundle)
        return Failure(bundle.error());
    if (bundle.value().name() != name)
        return Failure(path.string() + " holds bundle " + bundle.value().name() + ", not " +
                       std::string(name));
    return std::shared_ptr<const AssetBundle>(std::make_shared<AssetBundle>(std::move(bundle).value()));
}

uint64_t BundleLoader::Load(std::string url, std::string name, const Hash128& hash, Progress progress,
                            Done done, HttpOptions options) {
    uint64_t id = state_->nextId++;
    Job job;
    job.url = std::move(url);
    job.name = std::move(name);
    job.hash = hash;
    job.progress = std::move(progress);
    job.done = std::move(done);
    job.options = std::move(options);
    // Both answers are worked out before the job, and the name in it, is moved into the map. The
    // zero test keeps a request without a known hash away from the cache.
    bool validName = AssetBundle::IsValidName(job.name);
    bool cached = validName && !hash.IsZero() && state_->cache->IsCached(job.name, hash);
    state_->jobs.emplace(id, std::move(job));
    std::weak_ptr<State> weak = state_;
    if (!validName) {
        // Even a bad name gets a job and a deferred answer, so the caller has the id before done
        // runs and can still cancel.
        state_->http->Defer([weak, id] {
            if (auto s = weak.lock())
                Finish(*s, id, Failure("bad bundle name"));
        });
    } else if (cached) {
        state_->http->Defer([weak, id] {
            auto s = weak.lock();
            // The job may have been cancelled between Load and this pump.
            if (!s || !s->jobs.count(id))
                return;
            Job& j = s->jobs.at(id);
            auto bundle = s->cache->Load(j.name, j.hash);
            if (bundle)
                Finish(*s, id,
                       std::shared_ptr<const AssetBundle>(
                           std::make_shared<AssetBundle>(std::move(bundle).value())));
            else
                StartDownload(s, id);  // the cached copy was damaged and is gone: fetch it again
        });
    } else {
        StartDownload(state_, id);
    }
    return id;
}

void BundleLoader::StartDownload(const std::shared_ptr<State>& state, uint64_t id) {
    Job& job = state->jobs.at(id);
    // The temporary file is in the folder the archive will end up in, so StoreFile can rename it
    // within one file system.
    job.temp = state->cache->root() / job.name / ("download-" + std::to_string(id) + ".tmp");
    std::weak_ptr<State> weak = state;
    auto progress = [weak, id](uint64_t got, uint64_t total) {
        auto s = weak.lock();
        if (!s || !s->jobs.count(id))
            return;
        // Called through a copy, because the callback may cancel this job and so destroy the
        // function stored in it.
        auto fn = s->jobs.at(id).progress;
        if (fn)
            fn(got, total);
    };
    // job refers into the map, and the completion callback erases that entry, so this assignment
    // relies on the callback running only after Download has returned.
    job.request =
        state->http->Download(job.url, job.temp, job.options, progress, [weak, id](const HttpResponse& r) {
            auto s = weak.lock();
            if (!s || !s->jobs.count(id))
                return;
            Job& j = s->jobs.at(id);
            // The request is over, so a later Cancel or the destructor must not cancel it.
            j.request = 0;
            std::error_code ec;
            if (!r.ok()) {
                Finish(*s, id,
                       Failure("download of bundle " + j.name + " failed (" + HttpFailureName(r.failure) +
                               "): " + r.error));
                return;
            }
            // The archive is checked while still in the temporary file and moves into the cache
            // only if hash and name fit. It is stored under the hash the bundle reports, not the
            // requested one, which may be zero.
            auto bundle = AssetBundle::ReadFile(j.temp, j.hash);
            if (bundle && bundle.value().name() != j.name)
                bundle = Failure("the download holds bundle " + bundle.value().name());
            if (!bundle) {
                fs::remove(j.temp, ec);
                Finish(*s, id, Failure("downloaded bundle " + j.name + " refused: " + bundle.error()));
                return;
            }
            // A bundle that cannot be cached is still good to use in this run.
            if (!s->cache->StoreFile(j.name, bundle.value().hash(), j.temp))
                fs::remove(j.temp, ec);
            j.temp.clear();
            Finish(
                *s, id,
                std::shared_ptr<const AssetBundle>(std::make_shared<AssetBundle>(std::move(bundle).value())));
        });
}

void BundleLoader::Finish(State& state, uint64_t id, BundleResult result) {
    auto it = state.jobs.find(id);
    if (it == state.jobs.end())
        return;
    // done is moved out and the job erased before the call, so the callback may start another load
    // or destroy the loader, and a second answer for the same id finds nothing. The job's fields
    // are gone after this, so callers must not touch them.
    auto done = std::move(it->second.done);
    state.jobs.erase(it);
    if (done)
        done(std::move(result));
}

// False for an unknown id or one already answered, also from inside its own done callback. A job
// waiting for a deferred cache read has no request or temporary file; erasing it is enough.
bool BundleLoader::Cancel(uint64_t id) {
    auto it = state_->jobs.find(id);
    if (it == state_->jobs.end())
        return false;
    if (it->second.request)
        state_->http->Cancel(it->second.request, false);
    if (!it->second.temp.empty()) {
        std::error_code ec;
        fs::remove(it->second.temp, ec);
    }
    state_->jobs.erase(it);
    return true;
}

// Counts jobs waiting for a deferred answer as well as running downloads.
size_t BundleLoader::pendingCount() const {
    return state_->jobs.size();
}

}  // namespace engine
