/*
 * Builds episode data from JSON made in code and gives each test a clean state to use it in. Slot
 * records are gathered into an episode record, which a test may edit before it is turned into
 * episode data along with an atlas naming its pictures. The data manager is shared between tests,
 * so the fixture resets the parts it uses before each one. Its log handler points back into the
 * fixture and has to be removed before the fixture goes away.
 */
#pragma once
// A world for the episode model: a fresh data manager (1000 coins, 50 jewels, career entered,
// empty progress), a popup library, episode data built from a small record, and the error lines
// collected. Suites that talk to the server add a testsupport::ScriptedServer.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/DataManager.h"
#include "data/episodes/EpisodeData.h"
#include "engine/core/World.h"
#include "framework/popups/PopupLibrary.h"
#include "framework/services/SharedLog.h"

namespace meta_test {

// The JSON of one slot of episode `code`, index `index`, with `variants` coin-priced variants
// (100, 200, ...); the caller changes members as a case needs.
inline nlohmann::json SlotJson(int32_t code, int32_t index, int32_t variants = 3) {
    // Ids nest by decimal places: episode 10011, index 0 gives slot 1001101, with variants
    // 10011011, 10011012 and so on. This leaves room for nine variants, as a tenth would take the
    // number of the next slot's default picture.
    const int32_t slotID = code * 100 + index + 1;
    nlohmann::json slot = {{"slotID", slotID},          {"itemName", "slot " + std::to_string(index + 1)},
                           {"slotCategory", 0},         {"price", 100},
                           {"layerPriority", index},    {"priority_1", 1},
                           {"priority_2", index},       {"iconPos", {10.0 * index, 20, 0}},
                           {"episodeAtlas", "ep_atlas"}};
    nlohmann::json items = nlohmann::json::array();
    for (int32_t v = 0; v < variants; ++v) {
        items.push_back({{"itemID", slotID * 10 + v + 1}});
        // Pay type and price sit on the slot under keys counted from 1, not on the item. A case
        // that changes a variant's price must edit the slot.
        slot["slot_" + std::to_string(v + 1) + "_pay_type"] = 0;
        slot["slot_" + std::to_string(v + 1) + "_price"] = 100 * (v + 1);
    }
    slot["itemList"] = items;
    return slot;
}

inline nlohmann::json EpisodeJson(int32_t no, int32_t sub, int32_t slots) {
    // Up to number 2000 the code is shifted by 10000: number 1, sub-number 2 gives 10012. Above
    // that it is not, so 2001 with 1 gives 20011.
    const int32_t code = no <= 2000 ? no * 10 + sub + 10000 : no * 10 + sub;
    nlohmann::json list = nlohmann::json::array();
    for (int32_t i = 0; i < slots; ++i) list.push_back(SlotJson(code, i));
    return {{"episodeNo", no},
            {"episodeSubNo", sub},
            {"spriteMainBG", "EP" + std::to_string(code) + "_MainBG"},
            {"ingameBG", "EP" + std::to_string(code) + "_IngameBG"},
            {"listDecorationSlots", list}};
}

// Every variant picture and default picture of the record's slots, so that pictures exist.
inline std::shared_ptr<EpisodeData> Episode(const nlohmann::json& record) {
    auto atlas = std::make_shared<EpisodeSpriteAtlas>();
    atlas->name = "ep_atlas";
    for (const auto& slot : record["listDecorationSlots"]) {
        // The default picture takes the variant digit 0, so slot 1001101 has "10011010_img" ahead
        // of its first variant's "10011011_img".
        atlas->spriteNames.insert(std::to_string(slot["slotID"].get<int32_t>() * 10) + "_img");
        for (const auto& item : slot["itemList"])
            atlas->spriteNames.insert(std::to_string(item["itemID"].get<int32_t>()) + "_img");
    }
    // The lookup knows one atlas, the name SlotJson writes, and returns null for any other.
    // Capturing the shared pointer keeps the atlas alive as long as the lookup itself.
    return EpisodeData::FromJson(record, "test episode", [atlas](const std::string& name) {
        return name == atlas->name ? std::shared_ptr<const EpisodeSpriteAtlas>(atlas) : nullptr;
    });
}

// The record comes out opened, with the choices stored in the order given and not checked against
// any episode.
inline EpisodeProgressInfo Record(int32_t code, std::vector<int32_t> choices, int32_t slotsForStars = 0) {
    EpisodeProgressInfo record;
    record.episodeCode = code;
    record.selectedSlotItems = std::move(choices);
    record.slotCountExceptCleaning = slotsForStars;
    record.isOpened = true;
    return record;
}

class MetaWorld : public ::testing::Test {
protected:
    void SetUp() override {
        world = std::make_unique<engine::World>();
        // Made current before anything else is set up, so that nothing below runs against the
        // world of an earlier test.
        world->MakeCurrent();
        UserInfo& me = DataManager::MyInfo();
        me = UserInfo{};
        me.coin = 1000;
        me.cash = 50;
        DataManager::EpisodeProgress() = EpisodeProgressContainer{};
        DataManager::SpecialEpisodeProgress() = SpecialEpisodeProgressContainer{};
        DataManager::AlteredDecorationItemSlotInfo() = AlteredDecorationItemSlotInfoContainer{};
        DataManager::SetCurrentEnteredEpisodeType(EPISODE_TYPE::CAREER);
        // An empty sender replaces whatever an earlier test may have installed.
        DataManager::Instance()->SetSelectEpisodeSlotSender({});
        VexaFramework::Popup::PopupLibrary::Build();
        logHandler = VexaFramework::SharedLog::AddMessageHandler(
            [this](const std::string& m, const std::string&, VexaFramework::LogType type) {
                // Other log types are dropped, so a test can take an empty list to mean that no
                // error was logged.
                if (type == VexaFramework::LogType::Error)
                    errors.push_back(m);
            });
    }
    void TearDown() override {
        VexaFramework::SharedLog::RemoveMessageHandler(logHandler);
        // The world is destroyed here and not with the fixture's members, after the handler is
        // gone, so errors logged while it closes are not collected.
        world.reset();
    }

    // Matches any part of a line, so a test need not repeat the full message.
    bool ErrorLogHas(const std::string& part) const {
        return std::any_of(errors.begin(), errors.end(),
                           [&](const std::string& e) { return e.find(part) != std::string::npos; });
    }
    void Frames(int count = 1, double seconds = 1.0 / 60) {
        for (int i = 0; i < count; ++i) world->StepFrame(seconds);
    }

    std::unique_ptr<engine::World> world;
    std::vector<std::string> errors;
    VexaFramework::SharedLog::HandlerId logHandler{};
};

}  // namespace meta_test
