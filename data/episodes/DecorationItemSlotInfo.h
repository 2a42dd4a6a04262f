#pragma once
// The design data of one decoration slot, as the episode bundle holds it: its id (episode code *
// 100 + slot index + 1), name, kind (1 = demolition slot), positions, drawing and offer order,
// the item variants (at most five) and a pay type and price per variant.
//
// JSON (in the bundle's episode record): the fields below by name; `iconPos` and `slot_icon_pos`
// as [x, y, z]; `slotAtlas` and `episodeAtlas` as atlas names, resolved by EpisodeData's reader.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/bundles/EpisodeSpriteAtlas.h"
#include "data/defines/EnumSlotPayType.h"
#include "data/episodes/CutsceneDataContainer.h"
#include "data/episodes/DecorationItem.h"
#include "engine/core/Math.h"
#include "framework/codes/Codes.h"

class DecorationItemSlotInfo {
public:
    static constexpr int32_t MaxVariantCount = 5;

    int32_t slotID = 0;
    std::string itemName;
    // 1 = demolition (cleaning) slot; also the argument of the kind icon "SlotIcon_{0}".
    uint8_t slotCategory = 0;
    uint8_t slotType = 0;
    // Local position of the slot object in the room.
    engine::Vector3 iconPos;
    // Position of the slot's icon in the all-slots window.
    engine::Vector3 slot_icon_pos;
    // The slot price shown on the slot icon.
    int32_t price = 0;
    // Drawing order of the slot objects in the room (ascending).
    int32_t layerPriority = 0;
    // Offer group, and the order inside it (0 = the group's root slot).
    int32_t priority_1 = 0;
    int32_t priority_2 = 0;
    bool hasDefaultImage = false;
    std::vector<DecorationItemDetail> itemList;
    // Shown when the slot is filled for the first time.
    CutsceneDataContainer cutscene;
    std::shared_ptr<const EpisodeSpriteAtlas> slotAtlas;
    std::shared_ptr<const EpisodeSpriteAtlas> episodeAtlas;
    int32_t slot_1_pay_type = 0;
    int32_t slot_1_price = 0;
    int32_t slot_2_pay_type = 0;
    int32_t slot_2_price = 0;
    int32_t slot_3_pay_type = 0;
    int32_t slot_3_price = 0;
    int32_t slot_4_pay_type = 0;
    int32_t slot_4_price = 0;
    int32_t slot_5_pay_type = 0;
    int32_t slot_5_price = 0;

    virtual ~DecorationItemSlotInfo() = default;

    // slotID mod 100 - 1.
    int32_t SlotIndex() const { return VexaFramework::SlotId(slotID).SlotIndex(); }
    // The pay type and price of pair index + 1 (index 0 to 4). An index outside the five pairs
    // answers Coin and 0 with a log line.
    EnumSlotPayType GetPayType(int32_t index) const;
    int32_t GetPrice(int32_t index) const;
    // The five pairs as lists (the run-time lookups slotPayTypeList / slotPriceList).
    std::array<int32_t, MaxVariantCount> slotPayTypeList() const;
    std::array<int32_t, MaxVariantCount> slotPriceList() const;
};
