/*
 * Holds one list of layer names for the whole process and turns a name into its position there.
 * Replacing the list raises the version, which tells renderers that their cached index is stale.
 */
#include "engine/render/SortingLayers.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<std::string> DefaultNames() {
    return {"Default", "Tile", "Block", "Effect", "Effect2", "Effect3", "Effect4", "UI"};
}
struct LayerTable {
    std::vector<std::string> names = DefaultNames();
    int defaultIndex = 0;
    uint32_t version = 1;
};
// Built on first use, so static initialisers in other source files can already call in.
LayerTable& T() {
    static LayerTable t;
    return t;
}
}  // namespace

const std::vector<std::string>& SortingLayers::names() {
    return T().names;
}

void SortingLayers::SetNames(std::vector<std::string> names) {
    if (std::find(names.begin(), names.end(), "Default") == names.end())
        names.insert(names.begin(), "Default");
    auto& t = T();
    t.names = std::move(names);
    // Default may stand anywhere in a caller's list: Back, Default gives 1. The insertion above
    // ensures it is found.
    t.defaultIndex = static_cast<int>(std::find(t.names.begin(), t.names.end(), "Default") - t.names.begin());
    ++t.version;
}

int SortingLayers::IndexOf(std::string_view name) {
    auto& t = T();
    for (size_t i = 0; i < t.names.size(); ++i)
        if (t.names[i] == name)
            return static_cast<int>(i);
    return t.defaultIndex;
}

bool SortingLayers::Exists(std::string_view name) {
    auto& t = T();
    return std::find(t.names.begin(), t.names.end(), name) != t.names.end();
}

void SortingLayers::Reset() {
    SetNames(DefaultNames());
}

uint32_t SortingLayers::version() {
    return T().version;
}

}  // namespace engine
