#pragma once
// List operations: append unless present, and a shuffle that draws from the game's shared
// random source (so a seeded run replays the same order).
#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace VexaFramework {

class CollectionUtil {
public:
    // Appends `item` unless an equal item is in the list; a null pointer is never added.
    template <class T, class U>
    static void AddUnique(std::vector<T>& list, U&& item) {
        if constexpr (std::is_pointer_v<T> || std::is_null_pointer_v<std::decay_t<U>>)
            if (item == nullptr)
                return;
        if (std::find(list.begin(), list.end(), item) != list.end())
            return;
        list.push_back(std::forward<U>(item));
    }

    // Forward Fisher-Yates: for i = 0 to n - 2, swap item i with an item drawn from [i, n).
    // Advances the shared random source by n - 1 draws.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        const int32_t n = static_cast<int32_t>(list.size());
        for (int32_t i = 0; i + 1 < n; ++i) {
            int32_t j = engine::Random::Range(i, n);
            std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
        }
    }
};

}  // namespace VexaFramework
