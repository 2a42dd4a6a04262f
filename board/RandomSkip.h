#pragma once
// Draws of the board's random source whose values nobody reads, skipped at once. The diagonal
// pass draws a coin for every block at rest that could start a drop, and most of them never look
// at it: skipping n draws leaves the generator exactly where n calls of NextUInt would, so every
// later draw is the same.
//
// The jump is worked out from the generator's step (state * kMultiplier + kIncrement), which
// the test of this class holds against the generator itself.
#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/Random.h"

class RandomSkip {
public:
    static constexpr uint64_t kMultiplier = 6364136223846793005ULL;
    static constexpr uint64_t kIncrement = 1442695040888963407ULL;
    // Skips of up to this many draws take one multiplication; longer ones take several.
    static constexpr size_t kMaxJump = 96;

    // The generator as it would stand after `draws` calls of NextUInt.
    static void Skip(engine::RandomGenerator& generator, size_t draws) {
        uint64_t state = generator.state();
        while (draws > 0) {
            const size_t n = draws < kMaxJump ? draws : kMaxJump;
            state = kJumps[n].multiplier * state + kJumps[n].increment;
            draws -= n;
        }
        generator.set_state(state);
    }

private:
    struct Jump {
        uint64_t multiplier;
        uint64_t increment;
    };
    // kJumps[n]: n steps of the generator as one (state * multiplier + increment, modulo 2^64).
    static constexpr std::array<Jump, kMaxJump + 1> kJumps = [] {
        std::array<Jump, kMaxJump + 1> jumps{};
        jumps[0] = {1, 0};
        for (size_t n = 1; n <= kMaxJump; ++n)
            jumps[n] = {jumps[n - 1].multiplier * kMultiplier,
                        jumps[n - 1].increment * kMultiplier + kIncrement};
        return jumps;
    }();
};
