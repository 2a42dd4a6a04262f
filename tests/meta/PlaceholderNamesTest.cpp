// Every sprite the game draws without art says what it is: icons carry a glyph, pieces and goals
// their picture and hit points, decoration items a drawing of the item, and no placeholder
// shows an internal code as its label.
#include <gtest/gtest.h>

#include "NestwellPaths.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "blocks/BlockPlaceholderArt.h"
#include "data/DataManager.h"
#include "data/episodes/EpisodeData.h"
#include "engine/core/World.h"
#include "engine/render/PlaceholderArt.h"
#include "meta/lobby/LobbyPlaceholderArt.h"

using engine::PlaceholderArt;
using engine::PlaceholderGlyph;
using engine::PlaceholderLook;
using engine::PlaceholderMark;

namespace {

const std::filesystem::path kContent = NESTWELL_CONTENT_DIR;

nlohmann::json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

// A label is a code when it is the name or one of its parts ("ot2" of "ot2", "b3" of "R1_b3").
bool LabelIsACode(const std::string& name, const PlaceholderLook& look) {
    if (look.label.empty())
        return false;
    if (look.label == name)
        return true;
    for (const std::string& token : PlaceholderArt::ParseName(name).tokens)
        if (look.label == token)
            return true;
    return false;
}

class PlaceholderNamesTest : public ::testing::Test {
protected:
    // The game's data (the room shown) lives in a world, as in the game.
    engine::World world;

    void SetUp() override {
        world.MakeCurrent();
        BlockPlaceholderArt::Register();
        LobbyPlaceholderArt::Register();
    }
    void TearDown() override { DataManager::EpisodeProgress().currentEpisodeData.reset(); }
};

TEST_F(PlaceholderNamesTest, IconsTheScreensNameGetTheirGlyph) {
    struct Case {
        const char* name;
        PlaceholderGlyph glyph;
    };
    const Case cases[] = {
        // The top bar and the lobby.
        {"ui_icon_heart", PlaceholderGlyph::Heart},
        {"ui_icon_coin", PlaceholderGlyph::Coin},
        {"ui_icon_jewel", PlaceholderGlyph::Gem},
        {"ui_icon_battery", PlaceholderGlyph::Battery},
        {"ui_icon_option", PlaceholderGlyph::Gear},
        {"ui_icon_capture", PlaceholderGlyph::Camera},
        {"ui_icon_blueprint", PlaceholderGlyph::Blueprint},
        {"ui_icon_unlimited", PlaceholderGlyph::Infinity},
        {"ui_icon_new", PlaceholderGlyph::Bang},
        {"ui_icon_ad", PlaceholderGlyph::Video},
        {"ui_badge_alert", PlaceholderGlyph::Bang},
        {"ui_badge_sale", PlaceholderGlyph::Percent},
        {"ui_lobby_all_slot_button", PlaceholderGlyph::Grid},
        {"SlotIcon_0", PlaceholderGlyph::Plus},
        {"SlotIcon_1", PlaceholderGlyph::Hammer},
        {"ui_tutorial_finger", PlaceholderGlyph::Finger},
        // Locks.
        {"ui_booster_lock", PlaceholderGlyph::Lock},
        {"ui_item_lock", PlaceholderGlyph::Lock},
        {"ui_episode_lock", PlaceholderGlyph::Lock},
        {"ui_progress_lock", PlaceholderGlyph::Lock},
        {"ui_lock", PlaceholderGlyph::Lock},
        // Stars and progress.
        {"ui_star", PlaceholderGlyph::Star},
        {"ui_star_on", PlaceholderGlyph::Star},
        {"ui_star_off", PlaceholderGlyph::Star},
        {"ui_progress_half", PlaceholderGlyph::Clock},
        {"ui_progress_done", PlaceholderGlyph::Check},
        {"ui_episode_complete", PlaceholderGlyph::Check},
        // Boosters, in-level items and rewards.
        {"booster_rocket", PlaceholderGlyph::Rocket},
        {"booster_tnt", PlaceholderGlyph::Bomb},
        {"booster_wild", PlaceholderGlyph::Rainbow},
        {"ui_booster_check", PlaceholderGlyph::Check},
        {"item_hammer", PlaceholderGlyph::Hammer},
        {"item_drill", PlaceholderGlyph::Drill},
        {"item_bomb", PlaceholderGlyph::Bomb},
        {"item_vacuum", PlaceholderGlyph::Vacuum},
        {"ui_item_plus", PlaceholderGlyph::Plus},
        {"img_ingame_item_1", PlaceholderGlyph::Hammer},
        {"img_ingame_item_2", PlaceholderGlyph::Drill},
        {"img_ingame_item_3", PlaceholderGlyph::Vacuum},
        {"img_ingame_item_4", PlaceholderGlyph::Bomb},
        {"icon_life", PlaceholderGlyph::Heart},
        {"icon_unlimited_life", PlaceholderGlyph::Heart},
        {"icon_life_1hr", PlaceholderGlyph::Heart},
        {"icon_life_2hr", PlaceholderGlyph::Heart},
        {"icon_party_time_coin", PlaceholderGlyph::Coin},
    };
    for (const Case& k : cases) {
        const PlaceholderLook look = PlaceholderArt::Describe(k.name);
        EXPECT_EQ(look.glyph, k.glyph) << k.name;
        EXPECT_FALSE(look.stretches()) << k.name << ": an icon keeps its shape";
        EXPECT_FALSE(LabelIsACode(k.name, look)) << k.name << " shows " << look.label;
    }
}

// Every piece of the shipped piece tables, as the board and the goals name it: a picture (a glyph
// or a mark, or a block's own shape) and never its code.
TEST_F(PlaceholderNamesTest, EveryShippedPieceAndGoalShowsAPictureNotItsCode) {
    std::vector<std::string> names;
    for (const char* table : {"block_list.json", "tile_list.json"}) {
        const nlohmann::json specs = ReadJson(kContent / "blocks" / table);
        for (const auto& spec : specs["blockSpecList"]) {
            names.push_back(spec["code"].get<std::string>());
            if (spec.contains("goal_code") && !spec["goal_code"].get<std::string>().empty())
                names.push_back(spec["goal_code"].get<std::string>());
        }
    }
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        const PlaceholderLook look = PlaceholderArt::Describe(name);
        EXPECT_FALSE(LabelIsACode(name, look)) << name << " shows " << look.label;
        EXPECT_NE(look.kind, "other") << name << " is not in the pieces' table";
        if (look.kind == "obstacle" || look.kind == "tile" || look.kind == "bring-down") {
            EXPECT_TRUE(look.glyph != PlaceholderGlyph::None || look.markKind != PlaceholderMark::None)
                << name;
        }
    }
    // Hit points are dots, so that a crate's three stages tell apart without their codes.
    EXPECT_EQ(PlaceholderArt::Describe("ot").pips, 1);
    EXPECT_EQ(PlaceholderArt::Describe("ot3").pips, 3);
    EXPECT_EQ(PlaceholderArt::Describe("ot3").glyph, PlaceholderGlyph::Crate);
}

// Every decoration picture of the shipped episode atlases is drawn as an item; with its room
// shown, as the item its slot names.
TEST_F(PlaceholderNamesTest, DecorationPicturesAreDrawnItemsNeverTheirItemCodes) {
    int pictures = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kContent / "bundles")) {
        const std::filesystem::path atlas = entry.path() / (entry.path().filename().string() + "_atlas.json");
        if (!std::filesystem::exists(atlas))
            continue;
        const nlohmann::json map = ReadJson(atlas);
        for (const auto& sprite : map["sprites"]) {
            const std::string name = sprite["name"].get<std::string>();
            if (!name.ends_with("_img") && !name.ends_with("_icon"))
                continue;
            ++pictures;
            const PlaceholderLook look = PlaceholderArt::Describe(name);
            EXPECT_EQ(look.kind, "decoration") << name;
            EXPECT_NE(look.glyph, PlaceholderGlyph::None) << name;
            EXPECT_EQ(look.label, "") << name;
        }
    }
    EXPECT_GT(pictures, 0);

    auto room = std::make_shared<EpisodeData>();
    const nlohmann::json record =
        ReadJson(kContent / "bundles" / "episodedata001-2" / "episodedata001-2.json");
    for (const auto& slot : record["listDecorationSlots"]) {
        DecorationItemSlot s;
        s.slotID = slot["slotID"].get<int32_t>();
        s.itemName = slot["itemName"].get<std::string>();
        room->Add(s);
    }
    DataManager::EpisodeProgress().currentEpisodeData = room;
    // Slot 1001206 is the floor lamp, 1001204 the armchair; variants differ in colour only.
    EXPECT_EQ(PlaceholderArt::Describe("10012061_img").glyph, PlaceholderGlyph::Lamp);
    EXPECT_EQ(PlaceholderArt::Describe("10012063_icon").glyph, PlaceholderGlyph::Lamp);
    EXPECT_EQ(PlaceholderArt::Describe("10012041_icon").glyph, PlaceholderGlyph::Seat);
    EXPECT_NE(PlaceholderArt::Describe("10012061_img").fill, PlaceholderArt::Describe("10012062_img").fill);
}

}  // namespace
