// The code arithmetic every screen and message relies on: episodes, slots, items and the names
// built from them, and the order in which episodes follow one another.
#include <gtest/gtest.h>

#include "MetaWorld.h"
#include "data/episodes/EpisodeProgressContainer.h"
#include "data/episodes/SpecialEpisodeProgressContainer.h"
#include "framework/util/GlobalFunctions.h"

using VexaFramework::GlobalFunctions;

// An episode code is the number times ten plus the sub number, with 10000 added for a career
// number: 1 and 2 give 10000 + 10 + 2 = 10012, while 2013 and 4 give 20134 with nothing added.
// Numbers 999 and 9 give 19999, the last code before the special ones.
TEST(EpisodeCodesTest, EpisodeSlotAndItemCodesNestInOneAnother) {
    struct Case {
        int32_t no, sub, code, decodedNo;
    } cases[] = {
        {1, 1, 10011, 1},     {1, 2, 10012, 1},       {2, 1, 10021, 2},
        {999, 9, 19999, 999}, {2001, 1, 20011, 2001}, {2013, 4, 20134, 2013},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(GlobalFunctions::GetEpisodeCode(c.no, c.sub), c.code);
        // The decoder has to be picked by range, because a career code must lose its 10000 before
        // the division by ten and a special code must not.
        const bool career = c.code < 20000;
        EXPECT_EQ(career ? GlobalFunctions::GetCareerEpisodeNo(c.code)
                         : GlobalFunctions::GetSpecialEpisodeNo(c.code),
                  c.decodedNo);
        EXPECT_EQ(GlobalFunctions::GetEpisodeSubNo(c.code), c.sub);
        // Slot 98 is the top of the range: a slot is written as index plus one in two digits, so
        // index 99 would become 100 and carry into the episode code.
        for (int32_t slot : {0, 5, 98})
            for (int32_t variant : {0, 4}) {
                // For episode 20134, slot 5 and variant 4, the slot ID is 20134 * 100 + 6 =
                // 2013406 and the item code is 2013406 * 10 + 5 = 20134065. Each division below
                // peels one level off again.
                const int32_t item = GlobalFunctions::GetSlotItemCode(c.no, c.sub, slot, variant);
                const int32_t slotID = GlobalFunctions::GetSlotID(c.code, slot);
                EXPECT_EQ(item / 10, slotID);
                EXPECT_EQ(item % 10, variant + 1);
                EXPECT_EQ(GlobalFunctions::GetEpisodeCodeFromSlotID(slotID), c.code);
                EXPECT_EQ(slotID % 100 - 1, slot);
            }
    }
    // Only career item codes carry the 10000000 term, through their episode code.
    EXPECT_EQ(GlobalFunctions::GetSlotItemCode(1, 1, 0, 0), 10011011);
    EXPECT_EQ(GlobalFunctions::GetSlotItemCode(2001, 1, 0, 0), 20011011);
}

TEST(EpisodeCodesTest, CareerNumbersStayBelowTheSpecialRange) {
    EXPECT_TRUE(GlobalFunctions::IsValidCareerEpisodeNo(999));
    EXPECT_FALSE(GlobalFunctions::IsValidCareerEpisodeNo(1000));
    EXPECT_FALSE(GlobalFunctions::IsValidCareerEpisodeNo(0));
    // The collision a career number of 1000 would give.
    EXPECT_EQ(GlobalFunctions::GetEpisodeCode(1001, 1), GlobalFunctions::GetEpisodeCode(2001, 1));
}

TEST(EpisodeCodesTest, SpriteNamesAndTextKeys) {
    EXPECT_EQ(GlobalFunctions::GetSlotTypeImageName(1), "SlotIcon_1");
    // A variant digit of 0 belongs to no placed variant, since those start at 1; this is the name
    // used for a slot's default picture.
    EXPECT_EQ(GlobalFunctions::GetSlotImageName(1001101 * 10), "10011010_img");
    EXPECT_EQ(GlobalFunctions::GetSlotImageName(10011012), "10011012_img");
    EXPECT_EQ(GlobalFunctions::GetSlotImageIconName(10011012), "10011012_icon");
    EpisodeProgressInfo record;
    record.episodeCode = 10012;
    EXPECT_EQ(record.episodeTitleKey(), "EP10012_Title");
    EXPECT_EQ(record.episodeDescKey(), "EP10012_Description");
    EXPECT_EQ(record.episodeNo(), 1);
    record.episodeCode = 20011;  // the record's career rule, also for a special code
    // The record takes off 10000 whatever the range: (20011 - 10000) / 10 gives 1, where
    // GetSpecialEpisodeNo gives 2001 for the same code.
    EXPECT_EQ(record.episodeNo(), 1);
}

TEST(EpisodeCodesTest, NextEpisodeInCareerAndSpecialOrder) {
    EpisodeProgressContainer career;
    for (int32_t code : {10011, 10012, 10021})
        career.episodeProgressInfo.push_back(meta_test::Record(code, {}));
    // The career order is the order of the records. The last one answers -1, a code without a
    // record falls back to the first one, and an empty list has nothing to fall back to.
    EXPECT_EQ(career.GetNextEpisodeCode(10011), 10012);
    EXPECT_EQ(career.GetNextEpisodeCode(10021), -1);
    EXPECT_EQ(career.GetNextEpisodeCode(55555), 10011);
    EXPECT_EQ(EpisodeProgressContainer{}.GetNextEpisodeCode(10011), -1);

    SpecialEpisodeProgressContainer special;
    for (int32_t code : {20011, 20012, 20021})
        special.episodeProgressInfo.push_back(meta_test::Record(code, {}));
    EXPECT_EQ(special.GetNextEpisodeCode(20011), 20012);
    // The special order is worked out from the code: 20013 has no record, so the first episode of
    // the next number, 20021, is taken.
    EXPECT_EQ(special.GetNextEpisodeCode(20012), 20021);
    EXPECT_EQ(special.GetNextEpisodeCode(20021), -1);
    special.episodeProgressInfo.push_back(meta_test::Record(20031, {}));
    EXPECT_EQ(special.GetNextEpisodeCode(20029), 20031);  // tries 20030, then 20031
    special.currentEpisodeCode = 20011;
    EXPECT_EQ(special.currentEpisodeNo(), 2001);
    EXPECT_EQ(special.currentEpisodeSubNo(), 1);
}
