#pragma once
// Asset bundles: one archive file of data entries (JSON records, PNG images, texts) with a
// manifest. Nothing in a bundle is ever executed; entries are only handed out as bytes.
//
// Archive layout (all integers little-endian):
//   0   8  magic "NWBUNDL1"
//   8   4  uint32 M, the manifest's length
//   12  M  manifest, UTF-8 JSON: {"name": "...", "hash": "<32 hex digits>",
//                                 "entries": [{"path": "room.json", "size": 1234}, ...]}
//   ..     the entries' bytes back to back, in manifest order; nothing after the last one
//
// The content hash (Hash128: first 128 bits of SHA-256) covers the bundle's name and every entry
// in order: name, 0 byte, then per entry its path, a 0 byte, its size as 8 bytes, its bytes. Read
// recomputes it and refuses an archive whose bytes do not give the hash in its manifest, or the
// expected hash (from the manifest of bundles) when one is given.
//
// Bundle names are plain file names ([A-Za-z0-9._-], not starting with '.'); entry paths are
// relative paths of plain segments (Assets::IsSafeRelativePath), so that neither can lead out of
// a cache or extraction folder.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Result.h"
#include "engine/io/Hash128.h"

namespace engine {

struct BundleEntry {
    std::string path;
    std::vector<uint8_t> bytes;
};

class AssetBundle {
public:
    static constexpr size_t kMaxManifestBytes = size_t(16) << 20;

    static bool IsValidName(std::string_view name);
    static Hash128 ContentHash(std::string_view name, const std::vector<BundleEntry>& entries);
    // The archive of a bundle (content tools, the local server, tests).
    static Result<std::vector<uint8_t>> Pack(std::string_view name, const std::vector<BundleEntry>& entries);

    // `expected` all zero: the archive is checked against its own manifest hash only.
    static Result<AssetBundle> Read(std::span<const uint8_t> archive, const Hash128& expected = {});
    static Result<AssetBundle> ReadFile(const std::filesystem::path& path, const Hash128& expected = {});

    const std::string& name() const { return name_; }
    const Hash128& hash() const { return hash_; }
    bool Contains(std::string_view path) const { return entries_.find(path) != entries_.end(); }
    // nullptr when the bundle has no such entry.
    const std::vector<uint8_t>* Find(std::string_view path) const;
    std::optional<std::string> GetText(std::string_view path) const;
    Result<nlohmann::json> GetJson(std::string_view path) const;
    // Entry paths in archive order.
    const std::vector<std::string>& paths() const { return order_; }

private:
    std::string name_;
    Hash128 hash_;
    std::map<std::string, std::vector<uint8_t>, std::less<>> entries_;
    std::vector<std::string> order_;
};

}  // namespace engine
