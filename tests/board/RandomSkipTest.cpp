// The diagonal pass skips the coins nobody looks at in one jump: the generator must stand exactly
// where drawing them one by one leaves it, for short and long runs, or every later draw of the
// game (and every replay) changes.
#include <gtest/gtest.h>

#include <cstdint>

#include "board/RandomSkip.h"
#include "engine/Random.h"

namespace boardtest {
namespace {

TEST(RandomSkipTest, SkippingDrawsLeavesTheGeneratorWhereDrawingThemDoes) {
    for (uint64_t seed : {uint64_t{1}, uint64_t{5}, uint64_t{77}, uint64_t{0xFFFFFFFF}}) {
        for (size_t draws : {size_t{0}, size_t{1}, size_t{2}, size_t{9}, size_t{81}, RandomSkip::kMaxJump,
                             RandomSkip::kMaxJump + 1, size_t{500}}) {
            engine::RandomGenerator drawn(seed);
            engine::RandomGenerator skipped(seed);
            for (size_t i = 0; i < draws; ++i) drawn.Range(0, 2);
            RandomSkip::Skip(skipped, draws);
            EXPECT_EQ(skipped.state(), drawn.state()) << "seed " << seed << ", " << draws << " draws";
            EXPECT_EQ(skipped.NextUInt(), drawn.NextUInt());
        }
    }
}

}  // namespace
}  // namespace boardtest
