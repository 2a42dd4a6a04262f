// Reading piece and tile codes: the splitting rule that reduces a code to its spec code, and the
// data extended codes carry.
#include <gtest/gtest.h>

#include "board/content/BlockCodeTable.h"
#include "board/model/BlockCode.h"

namespace {

// Checks how piece and tile codes are cut down to their spec code and what is read from the rest.
// Table builds a small code table in memory, and GetSpecCode looks there before it applies its own
// splitting rules. The Read functions take hit points, colour, rocket direction or sofa shape from
// a code and return an empty optional when the code does not fit, so the tests cover both
// outcomes.
BlockCodeTable Table(std::initializer_list<std::pair<const char*, const char*>> rows) {
    BlockCodeTable table;
    for (auto [from, to] : rows) table.codeTable.emplace(from, to);
    return table;
}

}  // namespace

TEST(BlockCodeTest, SpecCodeOfEveryKindOfCode) {
    const BlockCodeTable table = Table({{"opu3", "opu"}, {"Rxx", "ot"}});
    struct Case {
        const char* code;
        const char* spec;
    };
    // A closing digit is dropped where it gives hit points ("ocu2" to "ocu"), but "b3", "13",
    // "boox2" and "zz9" stay whole. "R1_b5" loses direction and colour and becomes "R", while the
    // lower-case "r_boo" is left as it is.
    const Case cases[] = {
        {"b3", "b3"},
        {"UFO", "UFO"},
        {"R", "R"},
        {"T", "T"},
        {"B", "B"},
        {"R0_b3", "R"},
        {"R1_b5", "R"},
        {"Rr_b2", "R"},
        {"T_b2", "T"},
        {"B_b4", "B"},
        {"oto", "oto"},
        {"oto3", "oto"},
        {"ot", "ot"},
        {"ot3", "ot"},
        {"ocu", "ocu"},
        {"ocu2", "ocu"},
        {"obr2", "obr"},
        {"obg3", "obg"},
        {"oro2", "oro"},
        {"oac2", "oac"},
        {"opo3", "opo"},
        {"opu3", "opu"},
        {"13", "13"},
        {"boox2", "boox2"},
        {"r_boo", "r_boo"},
        {"t_boo", "t_boo"},
        {"brf", "brf"},
        {"obr", "obr"},
        {"zz9", "zz9"},
        // A table row wins even over the prefix rules.
        {"Rxx", "ot"},
    };
    for (const Case& c : cases) {
        const auto spec = BlockCode::GetSpecCode(c.code, table);
        // This has to stop the test, since reading an empty optional is undefined; a wrong value
        // below is merely recorded and the loop goes on.
        ASSERT_TRUE(spec.has_value()) << c.code;
        EXPECT_EQ(*spec, c.spec) << c.code;
    }
}

TEST(BlockCodeTest, CodesThatCannotBeSplit) {
    const BlockCodeTable table = Table({{"x", "b1"}});
    EXPECT_FALSE(BlockCode::GetSpecCode("", table).has_value());
    EXPECT_FALSE(BlockCode::GetSpecCode("o", table).has_value());
    EXPECT_FALSE(BlockCode::GetSpecCode("7", table).has_value());
    // A single character is too short to split, as "o" and "7" show, yet "x" gets an answer
    // because its table row is found first.
    EXPECT_EQ(BlockCode::GetSpecCode("x", table), "b1");
}

TEST(BlockCodeTest, HitPointsFromTheLastDigit) {
    EXPECT_EQ(BlockCode::ReadHitPoints("ot"), 1);
    EXPECT_EQ(BlockCode::ReadHitPoints("ocu"), 1);
    EXPECT_EQ(BlockCode::ReadHitPoints("ot3"), 3);
    EXPECT_EQ(BlockCode::ReadHitPoints("ocu2"), 2);
    EXPECT_EQ(BlockCode::ReadHitPoints("obr2"), 2);
    // "ot" and "ocu" without a digit mean one hit point, but "obr" and "opo" without one have no
    // value.
    EXPECT_FALSE(BlockCode::ReadHitPoints("obr").has_value());
    EXPECT_FALSE(BlockCode::ReadHitPoints("opo").has_value());
    EXPECT_EQ(BlockCode::ReadIceHitPoints("th3"), 3);
    EXPECT_FALSE(BlockCode::ReadIceHitPoints("th").has_value());
    // Ice takes exactly one digit: "th12" is refused and not read as 1 or 2.
    EXPECT_FALSE(BlockCode::ReadIceHitPoints("th12").has_value());
}

TEST(BlockCodeTest, TileSpecCodes) {
    EXPECT_EQ(BlockCode::GetTileSpecCode("th3"), "th");
    EXPECT_EQ(BlockCode::GetTileSpecCode("tsf1x22"), "tsf1");
    EXPECT_EQ(BlockCode::GetTileSpecCode("tsf2a21"), "tsf2");
    EXPECT_EQ(BlockCode::GetTileSpecCode("tsp"), "tsp");
    EXPECT_EQ(BlockCode::GetTileSpecCode("th"), "th");
    // A tile code that fits no pattern comes back unchanged, where GetSpecCode would give no value
    // for a code it cannot split.
    EXPECT_EQ(BlockCode::GetTileSpecCode("th12"), "th12");
    EXPECT_EQ(BlockCode::GetTileSpecCode("ts"), "ts");
}

TEST(BlockCodeTest, ExtendedCodeData) {
    EXPECT_EQ(BlockCode::ReadMatchingCode("R1_b4"), "b4");
    EXPECT_EQ(BlockCode::ReadRocketDirection("R1_b4"), '1');
    EXPECT_EQ(BlockCode::ReadRocketDirection("Rr_b4"), 'r');
    EXPECT_FALSE(BlockCode::ReadRocketDirection("R2_b4").has_value());
    EXPECT_TRUE(BlockCode::IsGeneralBlockCode("b7"));
    // b7 is the last general block; "b10" must not pass as a b1 with something behind it.
    EXPECT_FALSE(BlockCode::IsGeneralBlockCode("b8"));
    EXPECT_FALSE(BlockCode::IsGeneralBlockCode("b10"));
    EXPECT_TRUE(BlockCode::IsRandomSpecialCode("Rr_r"));
    EXPECT_FALSE(BlockCode::IsRandomSpecialCode("R_r"));

    // The digit after "tsf" is the type and the last two digits are the size. A missing digit
    // ("x2") or a letter in its place ("xa2") makes the whole shape invalid.
    const auto sofa = BlockCode::ReadSofaShape("tsf1x22");
    ASSERT_TRUE(sofa.has_value());
    EXPECT_EQ(sofa->type, '1');
    EXPECT_EQ(sofa->width, 2);
    EXPECT_EQ(sofa->height, 2);
    EXPECT_FALSE(BlockCode::ReadSofaShape("tsf1x2").has_value());
    EXPECT_FALSE(BlockCode::ReadSofaShape("tsf1xa2").has_value());
    // The shape is cut off and a g added, so the goal code depends on the sofa's type and not on
    // its size.
    EXPECT_EQ(BlockCode::SofaGoalCode("tsf2x21"), "tsf2g");
}
