// The shipped episodes: every bundle reads as episode data, matches the server's slot and price
// table and the new player's progress record, and has its pictures, texts and thumbnail.
#include <gtest/gtest.h>
#include "NestwellPaths.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "data/bundles/EpisodeAssetManager.h"
#include "data/episodes/EpisodeData.h"
#include "engine/io/AssetBundle.h"
#include "framework/util/GlobalFunctions.h"

namespace {

// Root of all paths built below, for the game data, bundles, server tables, texts and pictures.
const std::filesystem::path kContent = NESTWELL_CONTENT_DIR;

// A missing file leaves the stream empty, and parsing empty input throws, so the test fails at
// once instead of comparing against nothing.
nlohmann::json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

// Does not fail on a missing file: the result is an empty string, which shows up later as text
// keys that are not found.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// For each listed episode, the bundle is the reference and the other sources are compared with it.
// A failed ASSERT ends the whole test, so later episodes are then not checked.
TEST(ShippedEpisodesTest, EveryEpisodeBundleMatchesTheServerAndTheNewPlayer) {
    const nlohmann::json career = ReadJson(kContent / "gamedata" / "episode_progress.json");
    const nlohmann::json special = ReadJson(kContent / "gamedata" / "special_episode_progress.json");
    // Career and special records share one map keyed by episode code. Should a code occur in both
    // files, the special record, read second, wins.
    std::map<int32_t, nlohmann::json> records;
    for (const auto* container : {&career, &special})
        for (const auto& record : (*container)["episodeProgressInfo"])
            records[record["episodeCode"]] = record;

    // Pairs of episode number and sub number. Only the pairs listed here are checked, so a new
    // episode needs its own entry.
    for (const auto& [no, sub] :
         std::vector<std::pair<int, int>>{{1, 1}, {1, 2}, {2, 1}, {2, 2}, {2001, 1}}) {
        const int32_t code = VexaFramework::GlobalFunctions::GetEpisodeCode(no, sub);
        SCOPED_TRACE(code);
        const std::string name = AssetBundleManager::EpisodeAssetManager::BundleNameFor(no, sub);
        auto bundle = engine::AssetBundle::ReadFile(kContent / "AssetBundleFiles" / "android" / name);
        ASSERT_TRUE(bundle) << bundle.error();
        std::shared_ptr<EpisodeData> data = EpisodeData::LoadFromBundle(bundle.value());
        ASSERT_EQ(data->EpisodeCode(), code);
        const auto& slots = data->listDecorationSlots;
        EXPECT_GE(slots.size(), 6u);
        EXPECT_LE(slots.size(), 12u);
        EXPECT_TRUE(
            std::any_of(slots.begin(), slots.end(), [](const auto& s) { return s.IsDemolitionSlot(); }));
        EXPECT_FALSE(data->cutscenePrologue.IsEmpty());
        EXPECT_FALSE(data->cutsceneEpilogue.IsEmpty());

        const nlohmann::json server =
            ReadJson(kContent / "episodes" / ("episode_" + std::to_string(code) + ".json"));
        // Must stop on a mismatch, because the loop below uses the bundle's slot index on this
        // const JSON array, which has no bounds check.
        ASSERT_EQ(server["listDecorationSlots"].size(), slots.size());
        // Checked first because operator[] on the map would insert a null record for an unknown
        // code.
        ASSERT_TRUE(records.count(code));
        EXPECT_EQ(records[code]["selectedSlotItems"].size(), slots.size());
        EXPECT_EQ(records[code]["slotCountExceptCleaning"], data->SlotCountExceptCleaning());

        const std::string texts = ReadText(kContent / "Language" / (std::to_string(code) + ".csv"));
        // The trailing comma closes the key, so _Prologue_1, is not satisfied by a key such as
        // _Prologue_10.
        for (const char* key : {"_Title,", "_Description,", "_Prologue_1,", "_Epilogue_2,"})
            EXPECT_NE(texts.find("EP" + std::to_string(code) + key), std::string::npos) << key;
        EXPECT_TRUE(std::filesystem::exists(kContent / "EpisodeSelectImages" /
                                            ("Img_episode_" + std::to_string(code) + ".jpg")));

        // Slots and server rows are paired by position, so both must keep the same order; the
        // slotID check proves the pairing.
        for (size_t i = 0; i < slots.size(); ++i) {
            const DecorationItemSlot& slot = slots[i];
            const nlohmann::json& table = server["listDecorationSlots"][i];
            SCOPED_TRACE(slot.slotID);
            EXPECT_EQ(table["slotID"], slot.slotID);
            ASSERT_TRUE(slot.episodeAtlas);
            EXPECT_EQ(slot.GetDefaultDecorationImage().has_value(), slot.hasDefaultImage);
            for (int32_t v = 0; v < static_cast<int32_t>(slot.itemList.size()); ++v) {
                EXPECT_TRUE(slot.GetSlotDecorationImage(v).has_value());
                EXPECT_TRUE(slot.episodeAtlas->HasSprite(
                    VexaFramework::GlobalFunctions::GetSlotImageIconName(slot.itemList[v].itemID)));
                // The server's columns count from 1 while variants count from 0: variant 0 is
                // compared with slot_1_pay_type and slot_1_price.
                EXPECT_EQ(table["slot_" + std::to_string(v + 1) + "_pay_type"],
                          static_cast<int32_t>(slot.GetPayType(v)));
                EXPECT_EQ(table["slot_" + std::to_string(v + 1) + "_price"], slot.GetPrice(v));
            }
        }
        // The size check above is only an EXPECT and lets the test run on, so slots[0] needs its
        // own guard.
        ASSERT_FALSE(slots.empty());
        EXPECT_TRUE(slots[0].episodeAtlas->HasSprite(data->spriteMainBG));
    }
}
