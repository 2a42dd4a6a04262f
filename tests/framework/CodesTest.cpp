// Episode, slot and item codes: making them from their parts, taking them apart again, and the
// boundaries where a career number would run into the special range.
#include <gtest/gtest.h>

#include <map>
#include <unordered_set>

#include "framework/codes/Codes.h"

using VexaFramework::EpisodeCode;
using VexaFramework::ItemCode;
using VexaFramework::SlotId;

namespace {

// The kinds of a code by its range, and the number it decodes to under each rule.
enum class Kind { Career, Special, Neither };

// The inputs are no and sub; the other fields are what the code made from them must give. careerNo
// and specialNo are expected whatever the kind, so a row also pins the decoder that doesn't fit
// its range.
struct EpisodeCase {
    int32_t no, sub;
    int32_t code;
    Kind kind;
    int32_t careerNo, specialNo, episodeNo;
};

}  // namespace

TEST(CodesTest, EpisodeCodesFromNumberAndSubNumber) {
    // Up to number 2000 the code is 10000 + no * 10 + sub, above that just no * 10 + sub: 42-7
    // gives 10000 + 420 + 7 = 10427, and 2013-4 gives 20134. Dropping the last digit leaves the
    // special number, and that modulo 1000 is the career number: 12345 gives 345.
    const EpisodeCase cases[] = {
        {1, 1, 10011, Kind::Career, 1, 1001, 1},
        {1, 0, 10010, Kind::Career, 1, 1001, 1},
        {42, 7, 10427, Kind::Career, 42, 1042, 42},
        {999, 9, 19999, Kind::Career, 999, 1999, 999},
        // Number 1000 and above are still made as career codes but leave the career range: 1000
        // lands in the gap below the first special code, 1001 on the code of special 2001.
        {1000, 0, 20000, Kind::Neither, 0, 2000, 0},
        {1001, 1, 20011, Kind::Special, 1, 2001, 2001},
        {2000, 9, 30009, Kind::Special, 0, 3000, 3000},
        {2001, 1, 20011, Kind::Special, 1, 2001, 2001},
        {2013, 4, 20134, Kind::Special, 13, 2013, 2013},
        {12345, 6, 123456, Kind::Special, 345, 12345, 12345},
    };
    for (const EpisodeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.no << "-" << c.sub);
        const EpisodeCode code = EpisodeCode::FromParts(c.no, c.sub);
        EXPECT_EQ(code.Value(), c.code);
        EXPECT_EQ(code, EpisodeCode(c.code));
        // This judges the number before encoding, so it holds for 1001 too, although the finished
        // code 20011 is special.
        EXPECT_EQ(EpisodeCode::IsCareerNo(c.no), c.no <= 2000);
        EXPECT_EQ(code.IsCareer(), c.kind == Kind::Career);
        EXPECT_EQ(code.IsSpecial(), c.kind == Kind::Special);
        EXPECT_EQ(code.CareerNo(), c.careerNo);
        EXPECT_EQ(code.SpecialNo(), c.specialNo);
        // The episode number follows the range of the code: the career number for 10427, the
        // special number for 20134, and 0 for 20000 in the gap. Numbers from 1000 to 2000
        // therefore don't come back as they went in: 1001-1 decodes to 2001.
        EXPECT_EQ(code.EpisodeNo(), c.episodeNo);
        EXPECT_EQ(code.SubNo(), c.sub);
    }
    // Sub-number 0 lies inside both ranges, yet the first episode of each is its part 1.
    EXPECT_EQ(EpisodeCode::FirstCareer(), EpisodeCode(10011));
    EXPECT_EQ(EpisodeCode::FirstSpecial(), EpisodeCode(20011));
}

TEST(CodesTest, EpisodeRangesMeetNowhere) {
    // Each range is tested on both sides of its edges: career runs from 10010 to 19999, special
    // starts at 20010 and still holds at the int32_t maximum. A negative code belongs to neither,
    // whatever its digits.
    const struct {
        int32_t code;
        Kind kind;
    } cases[] = {
        {0, Kind::Neither},     {10009, Kind::Neither},  {10010, Kind::Career},
        {19999, Kind::Career},  {20000, Kind::Neither},  {20009, Kind::Neither},
        {20010, Kind::Special}, {-10011, Kind::Neither}, {2147483647, Kind::Special},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(EpisodeCode(c.code).IsCareer(), c.kind == Kind::Career);
        EXPECT_EQ(EpisodeCode(c.code).IsSpecial(), c.kind == Kind::Special);
    }
}

TEST(CodesTest, SlotsAndItemsRoundTripThroughTheirEpisode) {
    for (const int32_t episodeValue : {10011, 19999, 20011, 20134}) {
        const EpisodeCode episode(episodeValue);
        // A slot takes two decimal digits and stores index + 1, so 98 is the highest index that
        // fits; 99 would carry into the episode's digits.
        for (const int32_t slotIndex : {0, 5, 98}) {
            SCOPED_TRACE(testing::Message() << episodeValue << " slot " << slotIndex);
            const SlotId slot = episode.Slot(slotIndex);
            EXPECT_EQ(slot, SlotId::FromParts(episode, slotIndex));
            EXPECT_EQ(slot.Value(), episodeValue * 100 + slotIndex + 1);
            EXPECT_EQ(slot.Episode(), episode);
            EXPECT_EQ(slot.SlotIndex(), slotIndex);
            // The default image is the item whose last digit is 0. Variants store index + 1 there,
            // which is why it decodes to variant -1.
            EXPECT_EQ(slot.DefaultImage().Value(), slot.Value() * 10);
            EXPECT_EQ(slot.DefaultImage().Slot(), slot);
            EXPECT_EQ(slot.DefaultImage().VariantIndex(), -1);
            for (const int32_t variant : {0, 4}) {
                const ItemCode item = slot.Item(variant);
                EXPECT_EQ(item.Value() % 10, variant + 1);
                EXPECT_EQ(item.Slot(), slot);
                EXPECT_EQ(item.VariantIndex(), variant);
                EXPECT_EQ(item.Slot().Episode(), episode);
                // Building from decoded parts works because EpisodeNo picks the same range again:
                // 19999 gives 999, which gets its 10000 back, while 20134 gives 2013, which gets
                // none.
                EXPECT_EQ(ItemCode::FromParts(episode.EpisodeNo(), episode.SubNo(), slotIndex, variant),
                          item);
            }
        }
    }
    // The item codes the messages carry: only career codes hold the 10000000 term.
    EXPECT_EQ(ItemCode::FromParts(1, 1, 0, 0).Value(), 10011011);
    EXPECT_EQ(ItemCode::FromParts(2001, 1, 0, 0).Value(), 20011011);
    // Every part at its highest tested value: episode 19999, then slot digits 99, then variant
    // digit 5.
    EXPECT_EQ(ItemCode::FromParts(999, 9, 98, 4).Value(), 19999995);
    // Slot number 0 is no slot.
    EXPECT_EQ(SlotId(1001100).SlotIndex(), -1);
}

TEST(CodesTest, NextEpisodeNumberStartsAtPartOne) {
    const struct {
        // The sub-number is dropped, not counted up: 20019 becomes number 2002, part 1. 20991
        // shows the carry from 2099 to 2100.
        int32_t code, next;
    } cases[] = {{20012, 20021}, {20019, 20021}, {20010, 20021}, {20991, 21001}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(EpisodeCode(c.code).NextNumberFirstPart(), EpisodeCode(c.next));
    }
}

TEST(CodesTest, CodesOrderAndHashByTheirValue) {
    // These are checked at compile time, so the constructors, builders and comparisons must stay
    // constexpr.
    static_assert(EpisodeCode(10011) < EpisodeCode(10012) && EpisodeCode(19999) < EpisodeCode(20011));
    static_assert(SlotId(1001101) < SlotId(1001102) && ItemCode(10011011) > ItemCode(10011010));
    static_assert(EpisodeCode::FromParts(2001, 1).Slot(0).Item(0) == ItemCode(20011011));

    std::unordered_set<EpisodeCode> episodes{EpisodeCode(10011), EpisodeCode(20011), EpisodeCode(10011)};
    EXPECT_EQ(episodes.size(), 2u);
    EXPECT_TRUE(episodes.contains(EpisodeCode::FirstSpecial()));
    std::unordered_set<SlotId> slots{SlotId(1001101), SlotId(1001101)};
    EXPECT_EQ(slots.size(), 1u);
    std::unordered_set<ItemCode> items{ItemCode(10011011), ItemCode(10011012)};
    EXPECT_EQ(items.size(), 2u);

    // Inserted in descending order, so the map itself must sort. The episode forms the leading
    // digits, so slots group by episode first.
    std::map<SlotId, int> bySlot{{SlotId(2001102), 2}, {SlotId(1001101), 1}};
    EXPECT_EQ(bySlot.begin()->first, SlotId(1001101));
}
