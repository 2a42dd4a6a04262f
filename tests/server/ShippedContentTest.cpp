// The content the game ships is what the server reads: it loads without a problem, and its slot
// tables agree with the progress defaults that the players start from.
#include <cstdlib>

#include <gtest/gtest.h>
#include "NestwellPaths.h"

#include "server/rules/LeagueRules.h"
#include "server/rules/SaleRules.h"
#include "server/rules/ServerContent.h"

namespace nestwell::server::test {
namespace {

TEST(ShippedContentTest, LoadsWithoutProblems) {
    ServerContent content;
    content.Load(NESTWELL_CONTENT_DIR);
    for (const auto& problem : content.Problems()) ADD_FAILURE() << problem;
    EXPECT_GT(content.MaxLevel(), 0);
    for (int gid = 1; gid <= content.MaxLevel(); ++gid) EXPECT_NE(content.Level(gid), nullptr) << gid;
    // The request cipher is a setting outside the source: the shipped settings carry none.
    if (!std::getenv("NESTWELL_CIPHER_KEY")) {
        EXPECT_EQ(content.CipherKey(), "");
    }
    // The league's settings: none falls back, every open tier rewards its first ranks, and a room
    // has a distinct name for each of its bots.
    std::vector<std::string> problems;
    LeagueSettings league = LeagueSettings::From(content.League(), content.LeagueBots(), problems);
    for (const auto& problem : problems) ADD_FAILURE() << problem;
    for (int tier = 0; tier < league.OpenTiers(); ++tier) {
        bool first = false;
        for (const auto& bundle : league.rewards)
            first = first || (bundle["league_type"] == tier && bundle["rank"] == 1);
        EXPECT_TRUE(first) << tier;
    }
    EXPECT_GE(league.botNames.size(), static_cast<size_t>(league.roomSize));
    SaleRules sales(content);
    for (const auto& problem : sales.Problems()) ADD_FAILURE() << problem;
}

TEST(ShippedContentTest, SlotTablesMatchTheProgressDefaults) {
    ServerContent content;
    content.Load(NESTWELL_CONTENT_DIR);
    int tables = 0;
    for (const auto* defaults : {&content.CareerDefaults(), &content.SpecialDefaults()}) {
        for (const auto& record : (*defaults)["episodeProgressInfo"]) {
            int code = record["episodeCode"];
            const EpisodeSlots* slots = content.Slots(code);
            if (!slots)
                continue;
            ++tables;
            EXPECT_EQ(record["selectedSlotItems"].size(), slots->slots.size()) << code;
            EXPECT_LE(record["slotCountExceptCleaning"].get<size_t>(), slots->slots.size()) << code;
            for (const auto& variants : slots->slots) EXPECT_FALSE(variants.empty()) << code;
        }
    }
    EXPECT_NE(content.Slots(10011), nullptr);
    EXPECT_GT(tables, 0);
}

}  // namespace
}  // namespace nestwell::server::test
