/*
 * Converts between the JSON list of bundles and a map from name to hash. Parse checks the shape,
 * each name and each hash before it adds an entry, and one bad entry fails the whole manifest, so
 * a caller never gets a partial one. ToJson and names walk the same map and so come out sorted by
 * name.
 */
#include "engine/io/BundleManifest.h"

#include "engine/io/AssetBundle.h"
#include "engine/io/Json.h"

namespace engine {

Result<BundleManifest> BundleManifest::Parse(std::string_view json) {
    auto parsed = Json::ParseValue(json);
    if (!parsed)
        return Failure("bundle manifest: " + parsed.error());
    const auto& v = parsed.value();
    // The key is tested before it is read, because operator[] on a const JSON value must not be
    // given a missing key.
    if (!v.is_object() || !v.contains("bundles") || !v["bundles"].is_array())
        return Failure("bundle manifest: no \"bundles\" list");
    BundleManifest manifest;
    for (const auto& entry : v["bundles"]) {
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() ||
            !entry.contains("hash") || !entry["hash"].is_string())
            return Failure("bundle manifest: an entry lacks name or hash");
        std::string name = entry["name"].get<std::string>();
        if (!AssetBundle::IsValidName(name))
            return Failure("bundle manifest: bad bundle name \"" + name + "\"");
        auto hash = Hash128::Parse(entry["hash"].get<std::string>());
        if (!hash)
            return Failure("bundle manifest: bad hash of " + name);
        // A name listed twice keeps its last hash. An empty list gives an empty manifest, not an
        // error.
        manifest.hashes_[name] = *hash;
    }
    return manifest;
}

std::string BundleManifest::ToJson() const {
    // The ordered type keeps "name" ahead of "hash" in each entry, so equal manifests give equal
    // text.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& [name, hash] : hashes_) list.push_back({{"name", name}, {"hash", hash.ToString()}});
    return Json::Dump(nlohmann::ordered_json{{"bundles", list}}, 1);
}

std::optional<Hash128> BundleManifest::Find(std::string_view name) const {
    // std::less<> in the map type lets a string_view be looked up without building a string.
    auto it = hashes_.find(name);
    if (it == hashes_.end())
        return std::nullopt;
    return it->second;
}

std::vector<std::string> BundleManifest::names() const {
    std::vector<std::string> out;
    for (const auto& [name, hash] : hashes_) out.push_back(name);
    return out;
}

}  // namespace engine
