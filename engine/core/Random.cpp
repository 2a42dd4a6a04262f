/*
 * Seeds the generator and maps its raw 32-bit draws onto integer and float ranges.
 */
#include "engine/core/Random.h"

namespace engine {

void RandomGenerator::Seed(uint64_t seed) {
    state_ = 0;
    NextUInt();
    state_ += seed;
    NextUInt();
}

// For bound 6, 2^32 % 6 is 4, so the limit is 4294967292 and the last four values are redrawn.
int RandomGenerator::RangeRejecting(int minInclusive, uint64_t bound) {
    // Rejection keeps every value equally likely: drop draws from the incomplete last block.
    const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % bound);
    uint64_t r;
    do {
        r = NextUInt();
    } while (r >= limit);
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(r % bound));
}

float RandomGenerator::Range(float min, float max) {
    const uint32_t step = NextUInt() >> 8;
    // Returned directly, because rounding in the formula below could miss max.
    if (step == 0xFFFFFFu)
        return max;
    return min + (max - min) * (static_cast<float>(step) / 16777215.f);
}

float RandomGenerator::Value() {
    return static_cast<float>(NextUInt() >> 8) / 16777216.f;
}

RandomGenerator& Random::Generator() {
    static RandomGenerator generator;
    return generator;
}

void Random::InitState(int32_t seed) {
    // Through uint32_t, so -1 seeds as 4294967295 without sign extension.
    Generator().Seed(static_cast<uint64_t>(static_cast<uint32_t>(seed)));
}

}  // namespace engine
