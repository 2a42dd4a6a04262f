#pragma once
// The local cache of bundle archives, keyed by bundle name and content hash:
// <root>/<name>/<hash>.bundle. Every archive is checked against its hash again when it is read
// from the cache; one that fails (a damaged disk, a hand-edited file) is removed.
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/io/AssetBundle.h"
#include "engine/io/Hash128.h"

namespace engine {

class BundleCache {
public:
    explicit BundleCache(std::filesystem::path root);
    // "BundleCache" in the persistent data folder.
    static std::filesystem::path DefaultRoot();

    const std::filesystem::path& root() const { return root_; }
    // nullopt for a name that is not a plain bundle name.
    std::optional<std::filesystem::path> PathFor(std::string_view name, const Hash128& hash) const;
    bool IsCached(std::string_view name, const Hash128& hash) const;
    std::vector<Hash128> CachedVersions(std::string_view name) const;

    // Stores an archive that was checked already (written atomically).
    Result<void> Store(std::string_view name, const Hash128& hash, std::span<const uint8_t> archive);
    // Moves a checked archive file (a finished download inside the cache folder) into place.
    Result<void> StoreFile(std::string_view name, const Hash128& hash, const std::filesystem::path& file);
    Result<AssetBundle> Load(std::string_view name, const Hash128& hash) const;

    void ClearOtherVersions(std::string_view name, const Hash128& keep);
    void Clear(std::string_view name);
    void ClearAll();

private:
    std::filesystem::path root_;
};

}  // namespace engine
