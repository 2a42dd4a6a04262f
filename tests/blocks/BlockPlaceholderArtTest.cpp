// The pieces' generated looks: the pieces a player must tell apart at a glance never share a look.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "blocks/BlockPlaceholderArt.h"
#include "engine/render/PlaceholderArt.h"

using namespace engine;

namespace {

// Gives the hue in degrees from 0 up to 360. For (1, 0.5, 0) red is largest and the spread is 1,
// so h is 0.5 and the hue 30.
float Hue(Color c) {
    float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b}), d = mx - mn;
    // A grey has equal channels and no hue; returning here also avoids a division by zero.
    if (d <= 0)
        return 0;
    float h = mx == c.r   ? std::fmod((c.g - c.b) / d, 6.f)
              : mx == c.g ? (c.b - c.r) / d + 2
                          : (c.r - c.g) / d + 4;
    h *= 60;
    // Red with more blue than green comes out negative: (1, 0, 0.5) gives -30, which becomes 330.
    return h < 0 ? h + 360 : h;
}

class BlockPlaceholderArtTest : public ::testing::Test {
protected:
    // Runs before each test, so every test finds the block looks registered whatever the order or
    // selection.
    void SetUp() override { BlockPlaceholderArt::Register(); }
};

TEST_F(BlockPlaceholderArtTest, SevenBlockColoursDifferInHueAndShapeWhereverTheCodeSits) {
    std::set<PlaceholderShape> shapes;
    std::vector<float> hues;
    for (int i = 1; i <= 7; ++i) {
        std::string code = "b" + std::to_string(i);
        PlaceholderLook look = PlaceholderArt::Describe(code);
        EXPECT_EQ(look.kind, "block") << code;
        EXPECT_FALSE(look.stretches()) << code;
        EXPECT_EQ(look.label, std::to_string(i));
        shapes.insert(look.shape);
        hues.push_back(Hue(look.fill));
        // The code may stand at the end of a name or in the middle; shape and fill must follow it
        // in all three forms.
        for (std::string name : {"block_" + code, "icon_" + code + "_big", "Hint_" + code}) {
            PlaceholderLook same = PlaceholderArt::Describe(name);
            EXPECT_EQ(same.shape, look.shape) << name;
            EXPECT_EQ(same.fill, look.fill) << name;
        }
    }
    // A set drops repeats, so seven entries mean that no two colours share a shape.
    EXPECT_EQ(shapes.size(), 7u);
    for (size_t a = 0; a < hues.size(); ++a)
        for (size_t b = a + 1; b < hues.size(); ++b) {
            float d = std::fabs(hues[a] - hues[b]);
            // Hue is a circle, so the shorter way round counts: 350 and 10 differ by 340 one way
            // but by 20 the other, which would be too close.
            EXPECT_GE(std::min(d, 360 - d), 25.f) << "b" << a + 1 << " and b" << b + 1;
        }
}

TEST_F(BlockPlaceholderArtTest, SpecialPiecesDifferFromBlocksAndFromEachOther) {
    std::set<PlaceholderShape> blockShapes;
    for (int i = 1; i <= 7; ++i) blockShapes.insert(BlockPlaceholderArt::BlockShape(i));
    struct Case {
        std::string name, kind;
        PlaceholderMark mark;
    };
    const Case cases[] = {
        {"R1_b3", "rocket", PlaceholderMark::ArrowsH},  // a row rocket fires sideways
        {"R0_b3", "rocket", PlaceholderMark::ArrowsV},  // a column rocket up and down
        {"T_b3", "tnt", PlaceholderMark::Fuse},        {"B_b3", "boomerang", PlaceholderMark::None},
        {"UFO", "ufo", PlaceholderMark::Dome},         {"13", "combination", PlaceholderMark::None},
    };
    // Shape and mark are taken as a pair, so two pieces may share one of them but not both.
    std::set<std::pair<int, int>> looks;
    for (const Case& k : cases) {
        PlaceholderLook look = PlaceholderArt::Describe(k.name);
        EXPECT_EQ(look.kind, k.kind) << k.name;
        EXPECT_EQ(look.markKind, k.mark) << k.name;
        looks.insert({static_cast<int>(look.shape), static_cast<int>(look.markKind)});
        // The tnt alone may have the shape of a block; its fuse mark, checked above, still sets it
        // apart.
        if (k.kind != "tnt") {
            EXPECT_EQ(blockShapes.count(look.shape), 0u) << k.name;
        }
        // Five of the names are not plain blocks but four of them carry b3, so a fill taken
        // straight from the code would be caught here.
        EXPECT_NE(look.fill, BlockPlaceholderArt::BlockColor(3)) << k.name;
    }
    EXPECT_EQ(looks.size(), std::size(cases));
    // The colour of a special piece shows in its outline.
    EXPECT_EQ(PlaceholderArt::Describe("T_b5").outline, BlockPlaceholderArt::BlockColor(5));
    // A different colour code must change the outline, so it cannot be one fixed colour.
    EXPECT_NE(PlaceholderArt::Describe("T_b5").outline, PlaceholderArt::Describe("T_b6").outline);
}

TEST_F(BlockPlaceholderArtTest, ObstaclesAndTilesShowWhatTheyAreAndTheirHitPointsNeverTheirCode) {
    struct Case {
        std::string name, kind;
        PlaceholderGlyph glyph;
        PlaceholderMark mark;
        // The expected pips follow the hit points in the code: "ot3" has 3 and "ot" without a
        // digit has 1, while the sofa goal and the bring-down piece show none.
        int pips;
    };
    const Case cases[] = {
        {"ot", "obstacle", PlaceholderGlyph::Crate, PlaceholderMark::None, 1},
        {"ot2", "obstacle", PlaceholderGlyph::Crate, PlaceholderMark::None, 2},
        {"ot3", "obstacle", PlaceholderGlyph::Crate, PlaceholderMark::None, 3},
        {"oto2", "obstacle", PlaceholderGlyph::Toaster, PlaceholderMark::None, 2},
        {"ocu2", "obstacle", PlaceholderGlyph::Cushion, PlaceholderMark::None, 2},
        {"obr2", "obstacle", PlaceholderGlyph::None, PlaceholderMark::Bricks, 2},
        {"opu3_1", "obstacle", PlaceholderGlyph::Pudding, PlaceholderMark::None, 3},
        {"tsp4", "tile", PlaceholderGlyph::Splash, PlaceholderMark::None, 4},
        {"th1", "tile", PlaceholderGlyph::Rug, PlaceholderMark::None, 1},
        {"tsf1g", "tile", PlaceholderGlyph::Seat, PlaceholderMark::None, 0},  // the sofa goal
        {"brf", "bring-down", PlaceholderGlyph::ArrowDown, PlaceholderMark::None, 0},
    };
    for (const Case& k : cases) {
        PlaceholderLook look = PlaceholderArt::Describe(k.name);
        EXPECT_EQ(look.kind, k.kind) << k.name;
        EXPECT_EQ(look.glyph, k.glyph) << k.name;
        EXPECT_EQ(look.markKind, k.mark) << k.name;
        EXPECT_EQ(look.pips, k.pips) << k.name;
        // An empty label keeps the code itself off the piece.
        EXPECT_EQ(look.label, "") << k.name;
        EXPECT_FALSE(look.stretches()) << k.name;
    }
}

TEST_F(BlockPlaceholderArtTest, UiNamesKeepTheEngineRows) {
    struct Case {
        std::string name, kind, label;
        bool stretches;
    };
    const Case cases[] = {
        {"btn_start", "ui", "btn_start", true},
        {"popup_panel", "ui", "popup_panel", true},
        {"dim", "ui", "dim", true},
        {"episode_room_42", "other", "episode_room_42", true},
    };
    for (const Case& k : cases) {
        PlaceholderLook look = PlaceholderArt::Describe(k.name);
        EXPECT_EQ(look.kind, k.kind) << k.name;
        EXPECT_EQ(look.label, k.label) << k.name;
        EXPECT_EQ(look.stretches(), k.stretches) << k.name;
    }
    // Both codes are bricks, so their fill has to tell them apart.
    EXPECT_NE(PlaceholderArt::Describe("obr1").fill, PlaceholderArt::Describe("obg1").fill);
    // The same name always looks the same; other names differ.
    EXPECT_EQ(PlaceholderArt::LookFor("episode_room_42").fill,
              PlaceholderArt::Describe("episode_room_42").fill);
    // Names that differ in one digit must still get different fills, so neighbouring rooms can be
    // told apart.
    EXPECT_NE(PlaceholderArt::Describe("episode_room_42").fill,
              PlaceholderArt::Describe("episode_room_43").fill);
}

}  // namespace
