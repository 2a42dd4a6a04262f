#pragma once
// The manifest of bundles: every bundle of one content version with its content hash. It travels
// as a JSON entry of its own bundle: {"bundles": [{"name": "episodedata001-1", "hash": "..."}]}.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/io/Hash128.h"

namespace engine {

class BundleManifest {
public:
    static Result<BundleManifest> Parse(std::string_view json);
    std::string ToJson() const;

    void Set(const std::string& name, const Hash128& hash) { hashes_[name] = hash; }
    std::optional<Hash128> Find(std::string_view name) const;
    bool Contains(std::string_view name) const { return hashes_.find(name) != hashes_.end(); }
    std::vector<std::string> names() const;
    size_t size() const { return hashes_.size(); }

private:
    std::map<std::string, Hash128, std::less<>> hashes_;
};

}  // namespace engine
