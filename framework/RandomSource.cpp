/*
 * Draws integers from one generator shared by all callers; its fixed seed makes each run repeat
 * the same sequence.
 */
#include "framework/RandomSource.h"

#include <random>

namespace VexaFramework {

int32_t RandomSource::Range(int32_t minInclusive, int32_t maxExclusive) {
    static std::mt19937 generator(20240601u);
    if (maxExclusive <= minInclusive) return minInclusive;
    // Range(3, 7) has a span of 4, so the remainders 0 to 3 give 3 to 6.
    uint32_t span = static_cast<uint32_t>(maxExclusive - minInclusive);
    return minInclusive + static_cast<int32_t>(generator() % span);
}

}  // namespace VexaFramework
