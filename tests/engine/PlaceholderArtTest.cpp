// The engine's generated looks: its own rows for names no table knows, and the tables a game
// registers in front of them.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/PlaceholderArt.h"

using namespace engine;

namespace {

// Looks up generated art by name and checks the kind, label, colour, shape and glyph that come
// back. A name is split into tokens, registered rule tables are asked first, and the engine's own
// rows answer for whatever is left. Registered tables are shared by the whole process and the test
// that adds one does not remove it; its rule claims only names that start with the token "probe",
// so the names in the other tests still reach the engine's rows. The outline and glyph tests walk
// the enums by number to check the geometry.
TEST(PlaceholderArtTest, UiNamesAndEveryOtherNameGetTheirRowAndLabel) {
    struct Case {
        std::string name, kind, label;
        bool stretches;
    };
    // A label holds at most sixteen characters: the last name keeps its first fifteen and ends in
    // a tilde, while episode_room_42, with fifteen, stays whole. Particles and effects carry no
    // label and do not stretch.
    const Case cases[] = {
        {"btn_start", "ui", "btn_start", true},
        {"popup_panel", "ui", "popup_panel", true},
        {"dim", "ui", "dim", true},
        {"spark_small", "particle", "", false},
        {"FX_BlockSwap", "effect", "", false},
        {"episode_room_42", "other", "episode_room_42", true},
        {"a_name_longer_than_sixteen", "other", "a_name_longer_t~", true},
    };
    for (const Case& k : cases) {
        PlaceholderLook look = PlaceholderArt::Describe(k.name);
        EXPECT_EQ(look.kind, k.kind) << k.name;
        EXPECT_EQ(look.label, k.label) << k.name;
        EXPECT_EQ(look.stretches(), k.stretches) << k.name;
    }
    // The same name always looks the same; other names differ.
    EXPECT_EQ(PlaceholderArt::LookFor("episode_room_42").fill,
              PlaceholderArt::Describe("episode_room_42").fill);
    // The two names differ only in their last digit, so the fill has to depend on the number as
    // well as the words.
    EXPECT_NE(PlaceholderArt::Describe("episode_room_42").fill,
              PlaceholderArt::Describe("episode_room_43").fill);
}

TEST(PlaceholderArtTest, ARegisteredTableComesFirstAndRegisteringItAgainChangesNothing) {
    // This is a reference, not a copy. It is taken before the table exists and read again after
    // the same name has been given a new look, so a lookup must not overwrite or free what it
    // returned earlier.
    const PlaceholderLook& before = PlaceholderArt::LookFor("probe_btn");
    ASSERT_EQ(before.kind, "ui");
    // Makes a rule that returns false to pass a name on, or true to settle the look it has filled
    // in. The captured kind is only a pointer, which holds because string literals last for the
    // whole run.
    const auto probe = [](const char* kind) {
        return [kind](const PlaceholderName& p, PlaceholderLook& look) {
            // The emptiness test has to come first, since front() on an empty list is undefined.
            if (p.tokens.empty() || p.tokens.front() != "probe")
                return false;
            look.kind = kind;
            look.shape = PlaceholderShape::Star;
            // For probe_btn the tokens are "probe" and "btn", so the label is "btn"; a bare
            // "probe" would get an empty one.
            look.label = p.tokens.size() > 1 ? p.tokens[1] : "";
            return true;
        };
    };
    PlaceholderArt::RegisterRules("probe-table", {probe("probe")});
    EXPECT_TRUE(PlaceholderArt::HasRules("probe-table"));
    EXPECT_FALSE(PlaceholderArt::HasRules("no-such-table"));
    // The table is asked before the engine's "button" row, also for a name looked up before.
    EXPECT_EQ(PlaceholderArt::LookFor("probe_btn").kind, "probe");
    EXPECT_EQ(PlaceholderArt::Describe("probe_btn").label, "btn");
    EXPECT_EQ(before.kind, "ui") << "a look handed out before stays valid";
    // A second registration under the same name keeps the first table.
    PlaceholderArt::RegisterRules("probe-table", {probe("other-probe")});
    EXPECT_EQ(PlaceholderArt::Describe("probe_btn").kind, "probe");
    EXPECT_EQ(PlaceholderArt::Describe("btn_start").kind, "ui") << "names the table does not know";
}

TEST(PlaceholderArtTest, NamesAreTakenApartAtSeparatorsAndPrefixes) {
    // Underscore, hyphen, dot and slash all separate, giving block, ot3, big, x and y. The bare
    // name loses the leading block_ but keeps the separators after it.
    const PlaceholderName p = PlaceholderArt::ParseName("block_ot3-big.x/y");
    EXPECT_EQ(p.bare, "ot3-big.x/y");
    ASSERT_EQ(p.tokens.size(), 5u);
    EXPECT_TRUE(p.HasToken("ot3"));
    // Null means that no token fits, so this is asserted before the pointer is followed. Only
    // digits may come after the prefix, as the 3 does in ot3.
    ASSERT_NE(p.TokenWithPrefix("ot"), nullptr);
    EXPECT_EQ(*p.TokenWithPrefix("ot"), "ot3");
    EXPECT_EQ(p.TokenWithPrefix("bi"), nullptr) << "a prefix followed by more than digits";
    EXPECT_TRUE(p.TokenContainsAny({"big"}));
    EXPECT_TRUE(PlaceholderArt::ParseName("Button_OK").TokenContainsAny({"button"})) << "case-blind";
}

TEST(PlaceholderArtTest, OutlinesStayInsideTheUnitSquare) {
    // The loop reaches every shape only while Hole is the last value and the numbers have no gaps;
    // a shape added after Hole would go unchecked.
    for (int s = 0; s <= static_cast<int>(PlaceholderShape::Hole); ++s) {
        auto pts = PlaceholderArt::Outline(static_cast<PlaceholderShape>(s));
        EXPECT_GE(pts.size(), 3u) << s;
        for (Vector2 p : pts) {
            // The small slack allows for float rounding in computed corners.
            EXPECT_GE(p.x, -1e-4f) << s;
            EXPECT_LE(p.x, 1 + 1e-4f) << s;
            EXPECT_GE(p.y, -1e-4f) << s;
            EXPECT_LE(p.y, 1 + 1e-4f) << s;
        }
    }
}

TEST(PlaceholderArtTest, IconNamesGetAGlyphByTheirWordsAndBackgroundsStillStretch) {
    struct Case {
        std::string name;
        PlaceholderGlyph glyph;  // None: a stretching background
    };
    // Several names hold words that point to different rows, so the table also fixes which one
    // wins: "lock" gives a glyph in ui_booster_lock but not in ui_box_lock.
    const Case cases[] = {
        {"ui_icon_coin", PlaceholderGlyph::Coin},
        {"ui_icon_jewel", PlaceholderGlyph::Gem},
        {"ui_icon_battery", PlaceholderGlyph::Battery},
        {"ui_icon_heart", PlaceholderGlyph::Heart},
        {"icon_life_1hr", PlaceholderGlyph::Heart},
        {"ui_icon_option", PlaceholderGlyph::Gear},
        {"ui_icon_capture", PlaceholderGlyph::Camera},
        {"ui_booster_lock", PlaceholderGlyph::Lock},
        {"ui_icon_ad", PlaceholderGlyph::Video},
        {"ui_all_slot_button", PlaceholderGlyph::Grid},  // before the "button" row
        {"ui_star_on", PlaceholderGlyph::Star},
        {"ui_star_gage_fill", PlaceholderGlyph::None},  // a gauge, though it says "star"
        {"ui_small_panel", PlaceholderGlyph::None},     // "all" is a whole word, not part of "small"
        {"ui_box_lock", PlaceholderGlyph::None},        // a button's background
        {"FX_star", PlaceholderGlyph::None},            // effects stay glows
    };
    for (const Case& k : cases) {
        PlaceholderLook look = PlaceholderArt::Describe(k.name);
        EXPECT_EQ(look.glyph, k.glyph) << k.name;
        // Without a glyph a look stretches unless its name starts with FX: ui_small_panel does,
        // ui_icon_coin and FX_star do not. Searching with rfind from position 0 can match only at
        // the start.
        EXPECT_EQ(look.stretches(), k.glyph == PlaceholderGlyph::None && k.name.rfind("FX", 0) != 0)
            << k.name;
        if (k.glyph != PlaceholderGlyph::None) {
            EXPECT_EQ(look.label, "") << k.name;
            EXPECT_NE(look.glyphColor, look.fill) << k.name << ": the glyph must show on its shape";
        }
    }
}

TEST(PlaceholderArtTest, EveryGlyphIsDrawnInsideTheUnitSquare) {
    // Value 0 is left out here; None, which must have no parts, is checked after the loop. Item
    // has to stay the last glyph for the loop to cover them all.
    for (int g = 1; g <= static_cast<int>(PlaceholderGlyph::Item); ++g) {
        const auto parts = PlaceholderArt::GlyphParts(static_cast<PlaceholderGlyph>(g));
        ASSERT_FALSE(parts.empty()) << g;
        EXPECT_FALSE(parts.front().knockout) << g << ": a glyph starts with something to see";
        for (const PlaceholderGlyphPart& part : parts) {
            EXPECT_GE(part.polygon.size(), 3u) << g;
            for (Vector2 p : part.polygon) {
                EXPECT_TRUE(p.x >= -1e-4f && p.x <= 1 + 1e-4f && p.y >= -1e-4f && p.y <= 1 + 1e-4f) << g;
            }
        }
    }
    EXPECT_TRUE(PlaceholderArt::GlyphParts(PlaceholderGlyph::None).empty());
}

TEST(PlaceholderArtTest, DecorationItemsAreDrawnAsWhatTheirNamesSay) {
    struct Case {
        std::string itemName;
        PlaceholderGlyph glyph;
    };
    // A pair of words can outweigh a single one: "Old boxes" is a box but "Window box" is a plant,
    // and "Window lights" is a lamp. Plurals match too, and a name with no known word, even an
    // empty one, falls back to Item.
    const Case cases[] = {
        {"Floor lamp", PlaceholderGlyph::Lamp},  {"Window lights", PlaceholderGlyph::Lamp},
        {"Armchair", PlaceholderGlyph::Seat},    {"Coffee table", PlaceholderGlyph::Table},
        {"Window box", PlaceholderGlyph::Plant},  // a plant box, not a window or a box
        {"Mirror", PlaceholderGlyph::Frame},     {"Dusty rugs", PlaceholderGlyph::Rug},
        {"Old boxes", PlaceholderGlyph::Box},    {"Spice rack", PlaceholderGlyph::Shelf},
        {"Fountain", PlaceholderGlyph::Item},    {"", PlaceholderGlyph::Item},
    };
    for (const Case& k : cases) EXPECT_EQ(PlaceholderArt::ItemGlyph(k.itemName), k.glyph) << k.itemName;
}

}  // namespace
