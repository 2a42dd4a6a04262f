#pragma once
// The design data of one episode, from its asset bundle: number and sub-number, the decoration
// slots (position i holds the slot whose id ends in i + 1), the room, board and blueprint
// pictures, and the prologue and epilogue cutscenes. The progress containers write the player's
// choices into it; the career room lays the server's slot overrides over it.
//
//   auto data = EpisodeData::LoadFromBundle(*bundle);          // the bundle's own name
//   DataManager::EpisodeProgress().SetCurrentEpisodeData(data);
//   for (DecorationItemSlot& slot : data->listDecorationSlots) ...
//
// Bundle entries: "<bundle name>.json" is this record (the fields below by name; sprites and
// atlases by name), the atlas maps it names (e.g. "<bundle name>_atlas.json") list their sprites.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/episodes/AlteredDecorationItemSlotInfo.h"
#include "data/episodes/CutsceneDataContainer.h"
#include "data/episodes/DecorationItemSlot.h"

namespace engine {
class AssetBundle;
}

class EpisodeData {
public:
    int32_t episodeNo = 0;
    int32_t episodeSubNo = 0;
    std::vector<DecorationItemSlot> listDecorationSlots;
    int32_t tutorialCode = 0;
    // Sprite names: the room background, the blueprint (may be absent), the board background.
    std::string spriteMainBG;
    std::optional<std::string> blutprintImg;
    std::string ingameBG;
    CutsceneDataContainer cutscenePrologue;
    CutsceneDataContainer cutsceneEpilogue;

    // episodeNo * 10 + episodeSubNo, + 10000 for a career number.
    int32_t EpisodeCode() const;
    void Add(DecorationItemSlot item) { listDecorationSlots.push_back(std::move(item)); }
    // A progress record's per-slot choices (variant index + 1, -1 empty): slot i gets choice - 1.
    // A longer choice list is logged; its extra entries are ignored.
    void UpdateProgressData(const std::vector<int32_t>& selectedSlotItems);
    // Sets the placed variant of the slot at list position nSlotIdx (logged no-op outside).
    void UpdateProgressSlotData(int32_t nSlotIdx, int32_t nSelectedIdx);
    // Lays the server overrides over the slots: each goes to the slot at position slotID % 100 - 1
    // when that slot exists and has the same id; others are skipped with a log line.
    void UpdateSlotList(const std::vector<AlteredDecorationItemSlotInfo>& newerSlotList);
    // The slot at that list position, or null.
    DecorationItemSlot* GetSlot(int32_t slotIndex);
    const DecorationItemSlot* GetSlot(int32_t slotIndex) const;
    // Slots that count for stars: all but demolition slots with a default picture.
    int32_t SlotCountExceptCleaning() const;

    // Reads the record of a bundle ("<bundle name>.json" and the atlases it names). Throws
    // DataError naming the entry and field when the record is missing or malformed, when a slot
    // id does not match its position or episode, when a slot has more than five variants, and
    // for a career number of 1000 or more (its codes would collide with special ones).
    static std::shared_ptr<EpisodeData> LoadFromBundle(const engine::AssetBundle& bundle);
    // The same from the record's JSON; `atlasFor` resolves an atlas name (null when unknown).
    static std::shared_ptr<EpisodeData> FromJson(
        const nlohmann::json& record, const std::string& source,
        const std::function<std::shared_ptr<const EpisodeSpriteAtlas>(const std::string&)>& atlasFor);
};
