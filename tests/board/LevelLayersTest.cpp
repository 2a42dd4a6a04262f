// The layer texts of a record are checked before any board is built from them: a record the
// board could not be built from is rejected with the layer and the entry named.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "board/content/BlockContent.h"
#include "board/model/LevelLayers.h"
#include "data/defines/DataError.h"
#include "tests/support/LevelFixtures.h"

namespace {

class LevelLayersTest : public ::testing::Test {
protected:
    // Loaded once for the whole suite, since the tests only hand it to Parse; the pointer is null
    // before and after the suite runs.
    static void SetUpTestSuite() { content = new BlockContent(BlockContent::LoadShipped()); }
    static void TearDownTestSuite() {
        delete content;
        content = nullptr;
    }
    static BlockContent* content;
};
BlockContent* LevelLayersTest::content = nullptr;

// `block_data` of 81 empty cells with one cell set.
std::string OneCell(int col, int row, const std::string& code) {
    // Entries are column-major, index col * 9 + row: (4, 4) is entry 40 and (1, 2) is entry 11,
    // the numbers the rejection cases expect in block_data[n].
    std::string text;
    for (int k = 0; k < 81; ++k) {
        // A separator stands before each entry but the first, so 81 entries take 80 slashes, and
        // with an empty last cell the text ends in one.
        if (k > 0)
            text += "/";
        if (k == col * 9 + row)
            text += code;
    }
    return text;
}

}  // namespace

TEST_F(LevelLayersTest, ReadsEveryLayerOfAPlayableRecord) {
    const LevelLayers layers = LevelLayers::Parse(levelfixtures::Playable(), *content);
    // Sizes are asserted before an entry is indexed, since reading past the end of a vector would
    // be undefined behaviour instead of a failed test.
    ASSERT_EQ(layers.tiles.size(), 3u);
    EXPECT_EQ(layers.tiles[2], (LevelCellEntry{4, 4, "tsf1x22"}));
    EXPECT_EQ(layers.tileCovers.size(), 4u);
    ASSERT_EQ(layers.generators.size(), 9u);
    EXPECT_EQ(layers.generators[8], (LevelCellEntry{8, 8, ""}));
    ASSERT_EQ(layers.blockCovers.size(), 2u);
    EXPECT_EQ(layers.blockCovers[0], (LevelCellEntry{2, 5, "oro2"}));
    // Column-major: the first nine entries are column 0 from the bottom row up.
    EXPECT_EQ(layers.BlockAt(0, 2), "bla");
    // The code 0 marks a missing cell: a cover put on (8, 0) of this same record is rejected below
    // with "no cell".
    EXPECT_EQ(layers.BlockAt(8, 0), "0");
    EXPECT_EQ(layers.BlockAt(4, 4), "R1_b4");
    EXPECT_EQ(layers.BlockAt(3, 1), "T_r");
    EXPECT_EQ(layers.BlockAt(2, 5), "ot2");
}

TEST_F(LevelLayersTest, SkipsWhatTheGrammarSkips) {
    LevelData d = levelfixtures::Playable();
    // Empty entries from leading or doubled slashes are dropped, which leaves one tile.
    d.tile = "/0_0_tsp//";
    d.tile_cover_data = "";
    // A generator needs a column and a row, and further parts are ignored; a tile entry must have
    // exactly three parts, as the rejection cases show.
    d.general_generator = "/3_8_ignored_parts/";
    d.block_cover_data = "/junk/2_5_oro2";  // entries without "_" are no cover entries
    d.block_data += "/b1/b2/b3";            // entries past the 81st are ignored
    const LevelLayers layers = LevelLayers::Parse(d, *content);
    EXPECT_EQ(layers.tiles.size(), 1u);
    EXPECT_TRUE(layers.tileCovers.empty());
    ASSERT_EQ(layers.generators.size(), 1u);
    EXPECT_EQ(layers.generators[0].col, 3);
    EXPECT_EQ(layers.blockCovers.size(), 1u);
}

TEST_F(LevelLayersTest, RejectsRecordsTheBoardCannotBeBuiltFrom) {
    using Edit = std::function<void(LevelData&)>;
    // Each case spoils one layer of a playable record. The field must name the layer and the
    // zero-based entry, so for a doubled cell it is the second entry that is blamed: tile[1].
    struct Case {
        const char* what;
        Edit edit;
        const char* field;  // the layer and entry named
        const char* words;  // part of the reason
    };
    // Only the first cell is filled, so the last character is a separator; with a piece in the
    // last cell, pop_back would shorten its code and leave 81 entries.
    std::string shortBlocks = OneCell(0, 0, "b1");
    shortBlocks.pop_back();  // the last separator: 80 entries
    // A sofa's last two digits are width and height, and it reaches right and down from its cell.
    // Width 2 at column 8 would need column 9, and height 2 at row 0 would need row -1, so both
    // are outside the board. A hit point digit is checked against the piece's own range: 1 to 3
    // for ot, 1 to 5 for obg.
    const Case cases[] = {
        {"80 block entries", [&](LevelData& d) { d.block_data = shortBlocks; }, "block_data", "81"},
        {"column off the board", [](LevelData& d) { d.tile = "9_0_tsp"; }, "tile[0]", "column 9"},
        {"row not a number", [](LevelData& d) { d.tile = "0_x_tsp"; }, "tile[0]", "not a decimal"},
        {"negative row", [](LevelData& d) { d.general_generator = "0_-1"; }, "general_generator[0]",
         "not a decimal"},
        {"tile entry of two parts", [](LevelData& d) { d.tile = "0_0"; }, "tile[0]", "column_row_code"},
        {"tile entry of four parts", [](LevelData& d) { d.tile = "0_0_tsp_x"; }, "tile[0]",
         "column_row_code"},
        {"unknown tile", [](LevelData& d) { d.tile = "0_0_tzz"; }, "tile[0]", "no tile"},
        {"tile cover in the tile layer", [](LevelData& d) { d.tile = "0_0_th2"; }, "tile[0]",
         "tile_cover_data"},
        {"sofa wider than the board", [](LevelData& d) { d.tile = "8_4_tsf1x21"; }, "tile[0]",
         "outside the board"},
        {"sofa below the bottom row", [](LevelData& d) { d.tile = "3_0_tsf2x12"; }, "tile[0]",
         "outside the board"},
        {"sofa without sizes", [](LevelData& d) { d.tile = "3_4_tsf1"; }, "tile[0]", "width and height"},
        {"sofa of size 0", [](LevelData& d) { d.tile = "3_4_tsf1x02"; }, "tile[0]", "width and height"},
        {"two tiles on one cell", [](LevelData& d) { d.tile = "1_1_tsp/1_1_tsp"; }, "tile[1]", "twice"},
        {"ice without hit points", [](LevelData& d) { d.tile_cover_data = "3_4_th"; }, "tile_cover_data[0]",
         "digit"},
        {"ice hit points too high", [](LevelData& d) { d.tile_cover_data = "3_4_th9"; }, "tile_cover_data[0]",
         "outside 1 to"},
        {"no tile cover", [](LevelData& d) { d.tile_cover_data = "3_4_tsp"; }, "tile_cover_data[0]",
         "not a tile cover"},
        {"generator of one part", [](LevelData& d) { d.general_generator = "3"; }, "general_generator[0]",
         "column_row"},
        {"two generators on one cell", [](LevelData& d) { d.general_generator = "3_8/3_8"; },
         "general_generator[1]", "twice"},
        {"unknown piece", [](LevelData& d) { d.block_data = OneCell(4, 4, "zz9"); }, "block_data[40]",
         "no piece"},
        {"piece code of one character", [](LevelData& d) { d.block_data = OneCell(4, 4, "x"); },
         "block_data[40]", "no piece can be made"},
        {"brick without hit points", [](LevelData& d) { d.block_data = OneCell(1, 2, "obr"); },
         "block_data[11]", "digit"},
        {"popcorn without hit points", [](LevelData& d) { d.block_data = OneCell(1, 2, "opo"); },
         "block_data[11]", "digit"},
        {"wood hit points too high", [](LevelData& d) { d.block_data = OneCell(1, 2, "ot7"); },
         "block_data[11]", "outside 1 to 3"},
        {"brick of 0 hit points", [](LevelData& d) { d.block_data = OneCell(1, 2, "obg0"); },
         "block_data[11]", "outside 1 to 5"},
        {"rocket without colour", [](LevelData& d) { d.block_data = OneCell(0, 0, "R"); }, "block_data[0]",
         "rocket"},
        {"rocket of an unknown direction", [](LevelData& d) { d.block_data = OneCell(0, 0, "R2_b3"); },
         "block_data[0]", "rocket"},
        {"TNT of an unknown colour", [](LevelData& d) { d.block_data = OneCell(0, 0, "T_b9"); },
         "block_data[0]", "colour"},
        {"boomerang without separator", [](LevelData& d) { d.block_data = OneCell(0, 0, "Bxb3"); },
         "block_data[0]", "colour"},
        {"cover in the block layer", [](LevelData& d) { d.block_data = OneCell(0, 0, "oro2"); },
         "block_data[0]", "block_cover_data"},
        {"block in the cover layer", [](LevelData& d) { d.block_cover_data = "2_5_b3"; },
         "block_cover_data[0]", "not a cover"},
        {"cover hit points too high", [](LevelData& d) { d.block_cover_data = "2_5_oro5"; },
         "block_cover_data[0]", "outside 1 to 4"},
        {"cover on a missing cell", [](LevelData& d) { d.block_cover_data = "8_0_oac1"; },
         "block_cover_data[0]", "no cell"},
        {"cover entry of two parts", [](LevelData& d) { d.block_cover_data = "2_oac1"; },
         "block_cover_data[0]", "column_row_code"},
    };
    for (const Case& c : cases) {
        // A fresh record for each case, so one case's edit cannot cause the next one's rejection.
        LevelData d = levelfixtures::Playable();
        c.edit(d);
        try {
            LevelLayers::Parse(d, *content);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const DataError& e) {
            EXPECT_EQ(e.source(), "level 7") << c.what;
            EXPECT_EQ(e.field(), c.field) << c.what << ": " << e.what();
            // Source and field must match exactly, but only a part of the reason is compared, so
            // its wording may change around those words.
            EXPECT_NE(e.reason().find(c.words), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

TEST_F(LevelLayersTest, AcceptsEveryMarkerAndExtendedCode) {
    LevelData d = levelfixtures::Playable();
    // The codes include edges of the ranges: ot3 is the highest for ot and obg1 the lowest for
    // obg. ot also passes without a digit, while obr and opo need one.
    d.block_data = levelfixtures::BlockData({
        ". bla 0 br R0_r R1_r Rr_r T_r B_r",
        "b1 b7 R0_b1 R1_b2 Rr_b3 T_b4 B_b5 UFO brf",
        "ot ot3 oto oto2 ocu ocu2 obr5 obg1 opo5",
        "och b4 u3 13 boox2 r_boo t_boo b2 b3",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
    });
    // oro4 is the highest this cover allows, as oro5 is rejected above; obu passes without a
    // digit.
    d.block_cover_data = "0_5_opu3/1_5_obu/2_5_oac2/3_5_oro4/4_0_oro1";
    d.tile_cover_data = "";
    // A sofa of width 1 and height 1 just fits the corner cell (8, 8).
    d.tile = "0_0_twa/0_1_tpi/8_8_tsf2x11";
    EXPECT_NO_THROW(LevelLayers::Parse(d, *content));
}
