#include "engine/Random.h"

namespace engine {

namespace {
constexpr uint64_t kMultiplier = 6364136223846793005ULL;
constexpr uint64_t kIncrement = 1442695040888963407ULL;
}  // namespace

void RandomGenerator::Seed(uint64_t seed) {
    state_ = 0;
    NextUInt();
    state_ += seed;
    NextUInt();
}

uint32_t RandomGenerator::NextUInt() {
    const uint64_t old = state_;
    state_ = old * kMultiplier + kIncrement;
    const uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const uint32_t rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int RandomGenerator::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive)
        return minInclusive;
    const uint64_t bound = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // A power of two divides 2^32: no draw is dropped, and the remainder is a mask (the same
    // value as below, without the two divisions; the board draws a coin many times a step).
    if ((bound & (bound - 1)) == 0)
        return static_cast<int>(static_cast<int64_t>(minInclusive) +
                                static_cast<int64_t>(NextUInt() & (bound - 1)));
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
    Generator().Seed(static_cast<uint64_t>(static_cast<uint32_t>(seed)));
}

}  // namespace engine
