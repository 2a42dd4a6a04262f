/*
 * Keeps bundle archives as files in one folder per name, with the content hash as the file name.
 * PathFor validates the name and builds the path that storing, looking up and loading share, so a
 * rejected name never reaches the disk through them. The object holds only the root path; what is
 * cached is read from the file system on each call.
 */
#include "engine/io/BundleCache.h"

#include <system_error>

#include "engine/io/Assets.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
constexpr const char* kSuffix = ".bundle";
}

BundleCache::BundleCache(fs::path root) : root_(std::move(root)) {}

fs::path BundleCache::DefaultRoot() {
    return Assets::PersistentDataPath() / "BundleCache";
}

std::optional<fs::path> BundleCache::PathFor(std::string_view name, const Hash128& hash) const {
    if (!AssetBundle::IsValidName(name))
        return std::nullopt;
    return root_ / std::string(name) / (hash.ToString() + kSuffix);
}

// Tells only that the file exists; its content is not checked until Load. A file system error
// counts as not cached.
bool BundleCache::IsCached(std::string_view name, const Hash128& hash) const {
    auto path = PathFor(name, hash);
    std::error_code ec;
    return path && fs::is_regular_file(*path, ec);
}

std::vector<Hash128> BundleCache::CachedVersions(std::string_view name) const {
    std::vector<Hash128> out;
    if (!AssetBundle::IsValidName(name))
        return out;
    std::error_code ec;
    // A missing folder sets ec and gives an empty range, so a bundle never stored has no versions.
    for (const auto& item : fs::directory_iterator(root_ / std::string(name), ec)) {
        auto file = item.path().filename().string();
        if (!file.ends_with(kSuffix))
            continue;
        // Files whose stem is not a hash are skipped, as are those with another suffix, such as an
        // unfinished "download-7.tmp".
        if (auto h = Hash128::Parse(file.substr(0, file.size() - std::string_view(kSuffix).size())))
            out.push_back(*h);
    }
    return out;
}

Result<void> BundleCache::Store(std::string_view name, const Hash128& hash,
                                std::span<const uint8_t> archive) {
    auto path = PathFor(name, hash);
    if (!path)
        return Failure("bad bundle name \"" + std::string(name) + "\"");
    return Assets::WriteFileAtomic(*path, archive);
}

Result<void> BundleCache::StoreFile(std::string_view name, const Hash128& hash, const fs::path& file) {
    auto path = PathFor(name, hash);
    if (!path)
        return Failure("bad bundle name \"" + std::string(name) + "\"");
    // The folder error is not looked at by itself: rename overwrites ec, and it fails when the
    // folder is missing.
    std::error_code ec;
    fs::create_directories(path->parent_path(), ec);
    fs::rename(file, *path, ec);
    if (ec)
        return Failure("cannot store bundle " + std::string(name) + ": " + ec.message());
    return {};
}

Result<AssetBundle> BundleCache::Load(std::string_view name, const Hash128& hash) const {
    auto path = PathFor(name, hash);
    if (!path)
        return Failure("bad bundle name \"" + std::string(name) + "\"");
    auto bundle = AssetBundle::ReadFile(*path, hash);
    // An unreadable archive or one holding another name is deleted, so a later IsCached answers
    // false and the caller can download it again.
    if (!bundle || bundle.value().name() != name) {
        std::error_code ec;
        fs::remove(*path, ec);
        if (bundle)
            return Failure("cached bundle " + path->string() + " holds " + bundle.value().name());
    }
    return bundle;
}

void BundleCache::ClearOtherVersions(std::string_view name, const Hash128& keep) {
    for (const auto& h : CachedVersions(name))
        if (h != keep) {
            // PathFor has a value here, because CachedVersions returns nothing for a bad name.
            std::error_code ec;
            fs::remove(*PathFor(name, h), ec);
        }
}

void BundleCache::Clear(std::string_view name) {
    if (!AssetBundle::IsValidName(name))
        return;
    // The removal is recursive and takes unfinished downloads in the folder too, so the name is
    // validated first.
    std::error_code ec;
    fs::remove_all(root_ / std::string(name), ec);
}

void BundleCache::ClearAll() {
    std::error_code ec;
    fs::remove_all(root_, ec);
}

}  // namespace engine
