// The engine's generated looks: its own rows for names no table knows, and the tables a game
// registers in front of them.
#include <gtest/gtest.h>

#include <string>

#include "engine/PlaceholderArt.h"

using namespace engine;

namespace {

TEST(PlaceholderArtTest, UiNamesAndEveryOtherNameGetTheirRowAndLabel) {
    struct Case {
        std::string name, kind, label;
        bool stretches;
    };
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
    EXPECT_NE(PlaceholderArt::Describe("episode_room_42").fill,
              PlaceholderArt::Describe("episode_room_43").fill);
}

TEST(PlaceholderArtTest, ARegisteredTableComesFirstAndRegisteringItAgainChangesNothing) {
    const PlaceholderLook& before = PlaceholderArt::LookFor("probe_btn");
    ASSERT_EQ(before.kind, "ui");
    const auto probe = [](const char* kind) {
        return [kind](const PlaceholderName& p, PlaceholderLook& look) {
            if (p.tokens.empty() || p.tokens.front() != "probe")
                return false;
            look.kind = kind;
            look.shape = PlaceholderShape::Star;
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
    const PlaceholderName p = PlaceholderArt::ParseName("block_ot3-big.x/y");
    EXPECT_EQ(p.bare, "ot3-big.x/y");
    ASSERT_EQ(p.tokens.size(), 5u);
    EXPECT_TRUE(p.HasToken("ot3"));
    ASSERT_NE(p.TokenWithPrefix("ot"), nullptr);
    EXPECT_EQ(*p.TokenWithPrefix("ot"), "ot3");
    EXPECT_EQ(p.TokenWithPrefix("bi"), nullptr) << "a prefix followed by more than digits";
    EXPECT_TRUE(p.TokenContainsAny({"big"}));
    EXPECT_TRUE(PlaceholderArt::ParseName("Button_OK").TokenContainsAny({"button"})) << "case-blind";
}

TEST(PlaceholderArtTest, OutlinesStayInsideTheUnitSquare) {
    for (int s = 0; s <= static_cast<int>(PlaceholderShape::Hole); ++s) {
        auto pts = PlaceholderArt::Outline(static_cast<PlaceholderShape>(s));
        EXPECT_GE(pts.size(), 3u) << s;
        for (Vector2 p : pts) {
            EXPECT_GE(p.x, -1e-4f) << s;
            EXPECT_LE(p.x, 1 + 1e-4f) << s;
            EXPECT_GE(p.y, -1e-4f) << s;
            EXPECT_LE(p.y, 1 + 1e-4f) << s;
        }
    }
}

}  // namespace
