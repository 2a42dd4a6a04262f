// The episode's design data: reading it from its record, the player's choices and the server's
// overrides laid over it, and the pictures and prices a slot answers.
#include <gtest/gtest.h>

#include "MetaWorld.h"
#include "data/defines/DataError.h"

using meta_test::Episode;
using meta_test::EpisodeJson;

// Adds nothing of its own; the tests read the log kept by the base through errors and ErrorLogHas,
// since most bad input here is logged and skipped instead of thrown.
class EpisodeDataTest : public meta_test::MetaWorld {};

TEST_F(EpisodeDataTest, ReadsTheRecordAndRefusesWhatCannotBeUsed) {
    auto data = Episode(EpisodeJson(1, 1, 6));
    EXPECT_EQ(data->EpisodeCode(), 10011);
    ASSERT_EQ(data->listDecorationSlots.size(), 6u);
    const DecorationItemSlot& slot = data->listDecorationSlots[5];
    // The ID must agree with the position in the list: index 5 of episode 10011 is 10011 * 100 + 5
    // + 1.
    EXPECT_EQ(slot.slotID, 1001106);
    EXPECT_EQ(slot.SlotIndex(), 5);
    EXPECT_EQ(slot.iconPos.x, 50.0f);
    // Prices are asked for by variant index from 0, so 2 reads the third pair, slot_3.
    EXPECT_EQ(slot.GetPrice(2), 300);
    EXPECT_EQ(slot.CurrnetSelectedItemIdx, -1);

    // Each case breaks one field of an otherwise usable record. The expected path names the list
    // positions from 0, so a designer can find the entry in the JSON.
    struct Case {
        const char* name;
        std::function<void(nlohmann::json&)> spoil;
        const char* field;
    } cases[] = {
        {"slot id out of place", [](nlohmann::json& r) { r["listDecorationSlots"][1]["slotID"] = 1001101; },
         "listDecorationSlots[1].slotID"},
        {"six variants",
         [](nlohmann::json& r) {
             auto& items = r["listDecorationSlots"][0]["itemList"];
             // The slot starts with three variants, and 10011014 to 10011016 are added. The codes
             // fit the slot, so what is refused is the count: a slot has pay types and prices for
             // five variants.
             for (int v = 3; v < 6; ++v) items.push_back({{"itemID", 10011010 + v + 1}});
         },
         "listDecorationSlots[0].itemList"},
        {"item code of another slot",
         [](nlohmann::json& r) { r["listDecorationSlots"][0]["itemList"][0]["itemID"] = 10011021; },
         "listDecorationSlots[0].itemList[0].itemID"},
        {"unknown pay type", [](nlohmann::json& r) { r["listDecorationSlots"][0]["slot_1_pay_type"] = 3; },
         "listDecorationSlots[0].slot_1_pay_type"},
        {"career number in the special range", [](nlohmann::json& r) { r["episodeNo"] = 1000; }, "episodeNo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so that the damage of one case cannot cause the error expected
        // of the next.
        nlohmann::json record = EpisodeJson(1, 1, 6);
        c.spoil(record);
        try {
            // Reading must throw. If it returns, the next line records the failure and the loop
            // still goes on to the remaining cases.
            EpisodeData::FromJson(record, "ep.json", {});
            ADD_FAILURE() << "read";
        } catch (const DataError& e) {
            EXPECT_EQ(e.field(), c.field);
        }
    }
}

TEST_F(EpisodeDataTest, ChoicesOfAProgressRecordPlaceVariants) {
    auto data = Episode(EpisodeJson(1, 1, 3));
    // A progress record counts variants from 1 and marks an empty slot with -1, while the slot
    // itself counts from 0: 2 becomes index 1, and 1 becomes index 0.
    data->UpdateProgressData({2, -1, 1});
    EXPECT_EQ(data->listDecorationSlots[0].CurrnetSelectedItemIdx, 1);
    EXPECT_FALSE(data->listDecorationSlots[1].IsPlaced());
    EXPECT_EQ(data->listDecorationSlots[2].CurrnetSelectedItemIdx, 0);
    EXPECT_TRUE(errors.empty());
    // Four choices for a room of three slots are reported with both counts, the room's first. A
    // single choice for a slot that does not exist is reported by its index.
    data->UpdateProgressData({1, 1, 1, 1});
    EXPECT_TRUE(ErrorLogHas("3, 4 episode count error"));
    data->UpdateProgressSlotData(7, 1);
    EXPECT_TRUE(ErrorLogHas("has no slot 7"));
}

TEST_F(EpisodeDataTest, OverridesApplyOnlyWhenNewerAndInsideTheEpisode) {
    auto data = Episode(EpisodeJson(1, 1, 3));
    // The reference is held across the updates below, so the checks also rely on overrides
    // changing the slot in place.
    DecorationItemSlot& slot = data->listDecorationSlots[1];
    EXPECT_EQ(slot.SlotVersion(), 1u);  // 1 while no override applied
    AlteredDecorationItemSlotInfo first{.slotID = 1001102,
                                        .price = 7,
                                        .priority_1 = 4,
                                        .slot_1_pay_type = 1,
                                        .slot_1_price = 9,
                                        .version = 1};
    // Version 1 is applied although SlotVersion() already answered 1: that answer stands in for
    // "no override yet" and is not what the incoming version is measured against.
    data->UpdateSlotList({first});
    EXPECT_EQ(slot.slotVersion, 1u);
    EXPECT_EQ(slot.GetPayType(0), EnumSlotPayType::Jewel);
    EXPECT_EQ(slot.GetPrice(0), 9);
    // An equal version is not newer, so its price of 99 is dropped and 9 stays.
    AlteredDecorationItemSlotInfo same = first;
    same.slot_1_price = 99;
    data->UpdateSlotList({same});
    EXPECT_EQ(slot.GetPrice(0), 9);
    AlteredDecorationItemSlotInfo newer = first;
    newer.version = 5;
    newer.slot_1_price = 12;
    data->UpdateSlotList({newer});
    EXPECT_EQ(slot.GetPrice(0), 12);
    // An older override arriving late must not undo a newer one. The log names the version held,
    // 5, and then the one received, 1, and the price stays 12.
    data->UpdateSlotList({first});
    EXPECT_TRUE(ErrorLogHas("1001102 slot version sync error! : 5, 1"));
    EXPECT_EQ(slot.GetPrice(0), 12);

    // Slot number 0 (index -1), a number past the slots, another episode's slot: skipped.
    errors.clear();
    // For episode 10011 with three slots, the valid IDs run from 1001101 to 1001103. The first two
    // IDs here miss that range by one on either side, and the third belongs to episode 10021.
    for (int32_t id : {1001100, 1001104, 1002101}) {
        AlteredDecorationItemSlotInfo outside{.slotID = id, .price = 1, .version = 9};
        data->UpdateSlotList({outside});
        EXPECT_TRUE(ErrorLogHas(std::to_string(id) + " slot override skipped")) << id;
    }
    // Version 9 was used by none of the earlier overrides, so finding it on a slot would mean that
    // a skipped override had been written somewhere.
    for (const DecorationItemSlot& s : data->listDecorationSlots) EXPECT_NE(s.slotVersion, 9u);
}

TEST_F(EpisodeDataTest, PicturesAndPricesOfASlot) {
    // The JSON is kept in a variable because the end of the test changes it once more and reads a
    // second episode from it.
    nlohmann::json record = EpisodeJson(1, 1, 2);
    record["listDecorationSlots"][0]["hasDefaultImage"] = true;
    record["listDecorationSlots"][1]["slotCategory"] = 1;  // demolition
    record["listDecorationSlots"][1]["itemList"][0]["prefItem"] = "AnimatedCurtain";
    auto data = Episode(record);
    DecorationItemSlot& withDefault = data->listDecorationSlots[0];
    DecorationItemSlot& demolition = data->listDecorationSlots[1];
    // With nothing placed, the default picture is named by the slot ID with variant digit 0:
    // 1001101 * 10 = 10011010.
    EXPECT_EQ(withDefault.GetSlotDecorationImage(), "10011010_img");
    EXPECT_EQ(demolition.GetSlotDecorationImage(), std::nullopt);  // empty, no default picture
    withDefault.SelectDecorationItem(1);
    demolition.SelectDecorationItem(0);
    // Variant index 1 gives the digit 2, and the placed variant takes precedence over the default
    // picture.
    EXPECT_EQ(withDefault.GetSlotDecorationImage(), "10011012_img");
    EXPECT_EQ(demolition.GetSlotDecorationImage(), std::nullopt);  // a filled demolition slot
    EXPECT_EQ(withDefault.GetSlotDecorationImage(99), std::nullopt);
    EXPECT_EQ(demolition.TryGetAnimationObj(0), "AnimatedCurtain");
    // An index of -1 and a variant without a prefItem both give an empty optional, so callers can
    // ask without checking first. Neither writes to the log, as the check of errors below
    // confirms.
    EXPECT_EQ(demolition.TryGetAnimationObj(-1), std::nullopt);
    EXPECT_EQ(withDefault.TryGetAnimationObj(0), std::nullopt);
    EXPECT_EQ(withDefault.CurrentPrice(), 200);
    EXPECT_TRUE(errors.empty());

    // Beyond the five pairs and for an empty slot: a logged Coin / 0, never a read outside.
    withDefault.SelectDecorationItem(-1);
    EXPECT_EQ(withDefault.CurrentPayType(), EnumSlotPayType::Coin);
    EXPECT_EQ(withDefault.CurrentPrice(), 0);
    EXPECT_TRUE(ErrorLogHas("1001101 slot has no placed variant"));
    EXPECT_EQ(withDefault.GetPrice(5), 0);
    EXPECT_EQ(withDefault.GetPayType(-1), EnumSlotPayType::Coin);
    EXPECT_TRUE(ErrorLogHas("no pay type and price for variant 5"));
    // Being a demolition slot is not enough to be left out of the count, and neither is having a
    // default picture, as slot 0 shows. A slot is left out when it has both, which the changed
    // record gives slot 1.
    EXPECT_EQ(data->SlotCountExceptCleaning(), 2);
    record["listDecorationSlots"][1]["hasDefaultImage"] = true;
    EXPECT_EQ(Episode(record)->SlotCountExceptCleaning(), 1);
}
