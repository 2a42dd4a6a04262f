// ISO 8601 dates read as universal time whatever the device's culture; anything else is an error.
#include <gtest/gtest.h>

#include "engine/io/IsoDate.h"

namespace {

// Runs a text-to-seconds parser over a table of accepted spellings, turns seconds back into a day
// on both sides of the epoch, and feeds the parser texts that must give no value.
TEST(IsoDateTest, ReadsDatesTimesAndOffsetsAsUniversalTime) {
    struct Case {
        const char* text;
        int64_t seconds;
    };
    // An offset is taken away to reach universal time: 09:30 at +09:00 is 00:30, and 00:00 at
    // -0130 is 01:30. The quarter second is dropped.
    const Case cases[] = {
        {"1970-01-01", 0},
        {"2026-11-27", 1795737600},
        {"2026-11-27T00:00:00Z", 1795737600},
        {"2026-11-27T09:30Z", 1795737600 + 9 * 3600 + 30 * 60},
        {"2026-11-27T09:30:00+09:00", 1795737600 + 30 * 60},
        {"2026-11-27T00:00:00-0130", 1795737600 + 90 * 60},
        {"2026-11-27T00:00:00.250Z", 1795737600},
        {"2024-02-29", 1709164800},
        {"1969-12-31T23:59:59Z", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::ParseIsoDateUtc(c.text), c.seconds) << c.text;
    }
    // The day rounds down, so -1 belongs to the day before the epoch.
    EXPECT_EQ(engine::IsoDayOf(1795737600 + 86399), "2026-11-27");
    EXPECT_EQ(engine::IsoDayOf(-1), "1969-12-31");
}

TEST(IsoDateTest, ABadDateIsAnErrorNotAGuess) {
    // A time needs Z or an offset, and a zone needs a time.
    for (const char* text : {"", "27/11/2026", "11/27/2026", "2026-13-01", "2026-02-30", "2023-02-29",
                             "2026-11-27T24:00:00Z", "2026-11-27T10:00:00", "2026-11-27Z",
                             "2026-11-27T10:00:00Zx", "2026-11-27 10:00:00+25:00", "2026-1-27", "Friday"})
        EXPECT_EQ(engine::ParseIsoDateUtc(text), std::nullopt) << text;
}

}  // namespace
