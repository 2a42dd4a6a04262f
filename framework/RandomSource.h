#pragma once
// The game's shared random source as the framework draws from it.
#include <cstdint>

namespace VexaFramework {

class RandomSource {
public:
    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int32_t Range(int32_t minInclusive, int32_t maxExclusive);
};

}  // namespace VexaFramework
