#pragma once
// The game's one source of random numbers, seeded so that a run can be replayed: the same seed
// gives the same sequence on every machine. The generator is PCG32 (M. O'Neill, "PCG: a family of
// simple fast space-efficient statistically good algorithms for random number generation",
// 2014): a 64-bit linear congruential state with multiplier 6364136223846793005 and increment
// 1442695040888963407, output by the XSH-RR permutation. Seeding follows the reference
// pcg32_srandom: state 0, one step, add the seed, one step.
//
//   Random::InitState(42);
//   int colour = Random::Range(0, 6);         // 0..5
//   float flight = Random::Range(0.7f, 1.2f);  // 0.7..1.2, both ends possible
#include <array>
#include <cstddef>
#include <cstdint>

namespace engine {

class RandomGenerator {
public:
    explicit RandomGenerator(uint64_t seed = 0) { Seed(seed); }
    void Seed(uint64_t seed);

    static constexpr uint64_t kMultiplier = 6364136223846793005ULL;
    static constexpr uint64_t kIncrement = 1442695040888963407ULL;

    uint32_t NextUInt() {
        const uint64_t old = state_;
        state_ = old * kMultiplier + kIncrement;
        const uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        const uint32_t rot = static_cast<uint32_t>(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    }
    // Uniform in [minInclusive, maxExclusive); minInclusive when the range is empty. Inline: the
    // board draws a coin for every sliding test of every step.
    int Range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive)
            return minInclusive;
        const uint64_t bound = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
        // A power of two divides 2^32: no draw is dropped, and the remainder is a mask (the same
        // value as the rejection below gives, without the two divisions).
        if ((bound & (bound - 1)) == 0)
            return static_cast<int>(static_cast<int64_t>(minInclusive) +
                                    static_cast<int64_t>(NextUInt() & (bound - 1)));
        return RangeRejecting(minInclusive, bound);
    }
    // Uniform in [min, max], both ends included (24-bit steps).
    float Range(float min, float max);
    // Uniform in [0, 1).
    float Value();

    // Skips `draws` draws whose values nobody reads, in one jump: the generator stands exactly
    // where that many NextUInt calls (or power-of-two Range calls) would leave it. The board's
    // diagonal pass skips the coins of blocks that never look at theirs.
    void Skip(size_t draws) {
        while (draws > 0) {
            const size_t n = draws < kMaxJump ? draws : kMaxJump;
            state_ = kJumps[n].multiplier * state_ + kJumps[n].increment;
            draws -= n;
        }
    }
    // Skips of up to this many draws take one multiplication; longer ones take several.
    static constexpr size_t kMaxJump = 96;

    // The whole state, to save and restore a point of a run.
    uint64_t state() const { return state_; }
    void set_state(uint64_t state) { state_ = state; }

private:
    int RangeRejecting(int minInclusive, uint64_t bound);

    struct Jump {
        uint64_t multiplier;
        uint64_t increment;
    };
    // kJumps[n]: n steps of the state as one (state * multiplier + increment, modulo 2^64).
    static constexpr std::array<Jump, kMaxJump + 1> kJumps = [] {
        std::array<Jump, kMaxJump + 1> jumps{};
        jumps[0] = {1, 0};
        for (size_t n = 1; n <= kMaxJump; ++n)
            jumps[n] = {jumps[n - 1].multiplier * kMultiplier,
                        jumps[n - 1].increment * kMultiplier + kIncrement};
        return jumps;
    }();

    uint64_t state_ = 0;
};

class Random {
public:
    static void InitState(int32_t seed);
    static int Range(int minInclusive, int maxExclusive) {
        return Generator().Range(minInclusive, maxExclusive);
    }
    static float Range(float min, float max) { return Generator().Range(min, max); }
    static float value() { return Generator().Value(); }
    // The shared generator (seed 0 until InitState).
    static RandomGenerator& Generator();
};

}  // namespace engine
