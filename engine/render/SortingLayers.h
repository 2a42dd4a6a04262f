#pragma once
// The sorting layers of the renderers, back to front. A renderer names its layer; the render system
// draws layer by layer in this order, then by order in layer. A name that is not in the list sorts
// as "Default".
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SortingLayers {
public:
    // The names in drawing order; the list always starts out with the game's layers.
    static const std::vector<std::string>& names();
    // Replaces the list. An empty list, or one without "Default", gets "Default" put in front.
    static void SetNames(std::vector<std::string> names);
    // Index of the layer in drawing order; the index of "Default" for an unknown name.
    static int IndexOf(std::string_view name);
    static bool Exists(std::string_view name);
    // Back to the game's own list.
    static void Reset();
    // Grows each time the list changes, so that renderers can cache their layer's index.
    static uint32_t version();
};

}  // namespace engine
