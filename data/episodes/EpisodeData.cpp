/*
 * Turns an episode's JSON record into an EpisodeData object and keeps the slots in it current
 * afterwards. LoadFromBundle fetches the record and builds an atlas resolver, then FromJson walks
 * the fields through small readers that throw DataError on a bad value, so a caller gets a whole
 * object or an exception. Slot ids are checked against their list position while loading, which
 * lets GetSlot index the list directly later. The update methods change slots in place, and they
 * log a mismatch instead of throwing.
 */
#include "data/episodes/EpisodeData.h"

#include <algorithm>
#include <map>

#include <fmt/format.h>

#include "data/bundles/AssetBundleDataManager.h"
#include "data/defines/DataError.h"
#include "data/defines/JsonReader.h"
#include "engine/io/AssetBundle.h"
#include "framework/codes/Codes.h"
#include "framework/services/SharedLog.h"
#include "framework/util/GlobalFunctions.h"

using VexaFramework::GlobalFunctions;

namespace {

// A missing key gives a default vector, but a key that is present must hold two or three numbers:
// [3, 4] becomes (3, 4, 0), while [3] throws.
engine::Vector3 ReadVector(const JsonReader& parent, std::string_view key) {
    if (!parent.Has(key))
        return {};
    const JsonReader v = parent.Array(key);
    if (v.Size() < 2 || v.Size() > 3)
        throw DataError(parent.source(), parent.FieldPath(key), "expected [x, y] or [x, y, z]");
    return {v.At(0).AsFloat(), v.At(1).AsFloat(), v.Size() == 3 ? v.At(2).AsFloat() : 0.0f};
}

// A missing key gives a default container, so callers can't tell an absent cutscene from one whose
// fields are all defaults. Script lines keep their order from the JSON array.
CutsceneDataContainer ReadCutscene(const JsonReader& parent, std::string_view key) {
    CutsceneDataContainer cutscene;
    if (!parent.Has(key))
        return cutscene;
    const JsonReader node = parent.Object(key);
    cutscene.cutsceneID = node.Int("cutsceneID", 0);
    cutscene.isAbleToSkip = node.Bool("isAbleToSkip", false);
    if (node.Has("cutsceneScripts")) {
        const JsonReader scripts = node.Array("cutsceneScripts");
        for (std::size_t i = 0; i < scripts.Size(); ++i) {
            const JsonReader line = scripts.At(i);
            CutsceneScript script;
            script.textKey = line.String("textKey");
            script.characterName = line.String("characterName", "");
            script.type = static_cast<EnumCharacter>(line.Int("type", 0));
            script.characterType = line.String("characterType", "");
            // The value is checked as an int before it is narrowed; a plain cast to uint8_t would
            // turn 256 into 0 without a word.
            const int32_t pos = line.Int("pos", 0);
            if (pos < 0 || pos > 255)
                throw DataError(line.source(), line.FieldPath("pos"), "expected a byte");
            script.pos = static_cast<uint8_t>(pos);
            cutscene.cutsceneScripts.push_back(std::move(script));
        }
    }
    return cutscene;
}

// Reads through int32_t so that the range test sees the real number. A missing key counts as 0.
uint8_t ReadByte(const JsonReader& node, std::string_view key) {
    const int32_t v = node.Int(key, 0);
    if (v < 0 || v > 255)
        throw DataError(node.source(), node.FieldPath(key), "expected a byte");
    return static_cast<uint8_t>(v);
}

// The limits are the enum's Coin and AD values, so a pay type added after AD is refused until the
// upper bound moves. A missing key reads as 0, which is coin.
int32_t ReadPayType(const JsonReader& node, std::string_view key) {
    const int32_t v = node.Int(key, 0);
    if (v < static_cast<int32_t>(EnumSlotPayType::Coin) || v > static_cast<int32_t>(EnumSlotPayType::AD))
        throw DataError(node.source(), node.FieldPath(key),
                        "expected a pay type 0 (coin), 1 (jewel) or 2 (ad)");
    return v;
}

int32_t ReadPrice(const JsonReader& node, std::string_view key) {
    const int32_t v = node.Int(key, 0);
    if (v < 0)
        throw DataError(node.source(), node.FieldPath(key), "a price is never negative");
    return v;
}

}  // namespace

int32_t EpisodeData::EpisodeCode() const {
    return GlobalFunctions::GetEpisodeCode(episodeNo, episodeSubNo);
}

// Choices {3, -1} applied to three slots give slot 0 the index 2 and slot 1 the index -2, which is
// still negative. Slot 2 keeps the value it had, because a shorter list leaves the remaining slots
// untouched.
void EpisodeData::UpdateProgressData(const std::vector<int32_t>& selectedSlotItems) {
    if (selectedSlotItems.size() > listDecorationSlots.size())
        VexaFramework::SharedLog::Error(fmt::format("{0}, {1} episode count error",
                                                    listDecorationSlots.size(), selectedSlotItems.size()));
    const size_t n = std::min(selectedSlotItems.size(), listDecorationSlots.size());
    for (size_t i = 0; i < n; ++i) listDecorationSlots[i].CurrnetSelectedItemIdx = selectedSlotItems[i] - 1;
}

// nSelectedIdx is stored as given, zero-based, unlike the one-higher values that
// UpdateProgressData takes from a progress record.
void EpisodeData::UpdateProgressSlotData(int32_t nSlotIdx, int32_t nSelectedIdx) {
    DecorationItemSlot* slot = GetSlot(nSlotIdx);
    if (slot == nullptr) {
        VexaFramework::SharedLog::Error(
            fmt::format("episode {0} has no slot {1} to place a variant in", EpisodeCode(), nSlotIdx));
        return;
    }
    slot->CurrnetSelectedItemIdx = nSelectedIdx;
}

void EpisodeData::UpdateSlotList(const std::vector<AlteredDecorationItemSlotInfo>& newerSlotList) {
    for (const AlteredDecorationItemSlotInfo& info : newerSlotList) {
        DecorationItemSlot* slot = GetSlot(VexaFramework::SlotId(info.slotID).SlotIndex());
        // The position alone is not proof of a match, since slots of different episodes share the
        // same final digits. Comparing the full id keeps an override for another episode from
        // landing here.
        if (slot == nullptr || slot->slotID != info.slotID) {
            VexaFramework::SharedLog::Error(fmt::format(
                "{0} slot override skipped: episode {1} has no such slot", info.slotID, EpisodeCode()));
            continue;
        }
        slot->UpdateSlotInfo(info);
    }
}

// The pointer leads into listDecorationSlots, so a later Add may reallocate the list and leave it
// dangling. Fetch it again after the list grows.
DecorationItemSlot* EpisodeData::GetSlot(int32_t slotIndex) {
    if (slotIndex < 0 || slotIndex >= static_cast<int32_t>(listDecorationSlots.size()))
        return nullptr;
    return &listDecorationSlots[static_cast<size_t>(slotIndex)];
}

// The non-const overload only reads the list, so casting const away here modifies nothing, and the
// result is const again for the caller.
const DecorationItemSlot* EpisodeData::GetSlot(int32_t slotIndex) const {
    return const_cast<EpisodeData*>(this)->GetSlot(slotIndex);
}

// Both conditions must hold for a slot to be left out: a category 1 slot without a default image
// still counts, and so does a slot of another category that has one.
int32_t EpisodeData::SlotCountExceptCleaning() const {
    int32_t count = 0;
    for (const DecorationItemSlot& slot : listDecorationSlots)
        if (!(slot.hasDefaultImage && slot.slotCategory == 1))
            ++count;
    return count;
}

std::shared_ptr<EpisodeData> EpisodeData::FromJson(
    const nlohmann::json& record, const std::string& source,
    const std::function<std::shared_ptr<const EpisodeSpriteAtlas>(const std::string&)>& atlasFor) {
    JsonReader root(record, source);
    root.RequireObject();
    auto data = std::make_shared<EpisodeData>();
    data->episodeNo = root.Int("episodeNo");
    data->episodeSubNo = root.Int("episodeSubNo");
    if (data->episodeNo < 1)
        throw DataError(source, root.FieldPath("episodeNo"), "an episode number starts at 1");
    // By the code formula, career number 1001 with sub-number 0 would give 1001 * 10 + 10000 =
    // 20010, the same as special number 2001 with sub-number 0.
    if (GlobalFunctions::IsCareerEpisodeNo(data->episodeNo) &&
        !GlobalFunctions::IsValidCareerEpisodeNo(data->episodeNo))
        throw DataError(source, root.FieldPath("episodeNo"),
                        "a career episode number stays below 1000 (special numbers start at 2001)");
    // The sub-number fills the last decimal digit of the code. With 10 allowed, episode 3 sub 10
    // and episode 4 sub 0 would both come to 40 before the career offset.
    if (data->episodeSubNo < 0 || data->episodeSubNo > 9)
        throw DataError(source, root.FieldPath("episodeSubNo"), "a sub-number is one digit");
    data->tutorialCode = root.Int("tutorialCode", 0);
    data->spriteMainBG = root.String("spriteMainBG", "");
    // An empty string is treated like a missing key, so a set blutprintImg holds a non-empty name.
    if (root.Has("blutprintImg") && !root.String("blutprintImg").empty())
        data->blutprintImg = root.String("blutprintImg");
    data->ingameBG = root.String("ingameBG", "");
    data->cutscenePrologue = ReadCutscene(root, "cutscenePrologue");
    data->cutsceneEpilogue = ReadCutscene(root, "cutsceneEpilogue");

    // The code depends on both numbers read above, so it is taken only after they have passed
    // their checks. Each slot id below is tested against it.
    const int32_t code = data->EpisodeCode();
    const JsonReader slots = root.Array("listDecorationSlots");
    // The slot number takes the last two digits of a slot id, starting at 01, so a hundredth slot
    // would not fit.
    if (slots.Size() > 99)
        throw DataError(source, root.FieldPath("listDecorationSlots"), "an episode holds at most 99 slots");
    for (std::size_t i = 0; i < slots.Size(); ++i) {
        const JsonReader node = slots.At(i);
        DecorationItemSlot slot;
        slot.slotID = node.Int("slotID");
        // The position is passed zero-based, while the message prints i + 1. A gap, a duplicate or
        // a swapped pair in the list fails here, which keeps list position and slot id
        // interchangeable.
        if (slot.slotID != GlobalFunctions::GetSlotID(code, static_cast<int32_t>(i)))
            throw DataError(
                source, node.FieldPath("slotID"),
                fmt::format("expected {0} (episode {1}, slot {2})",
                            GlobalFunctions::GetSlotID(code, static_cast<int32_t>(i)), code, i + 1));
        slot.itemName = node.String("itemName", "");
        slot.slotCategory = ReadByte(node, "slotCategory");
        slot.slotType = ReadByte(node, "slotType");
        slot.iconPos = ReadVector(node, "iconPos");
        slot.slot_icon_pos = ReadVector(node, "slot_icon_pos");
        slot.price = ReadPrice(node, "price");
        slot.layerPriority = node.Int("layerPriority", 0);
        slot.priority_1 = node.Int("priority_1", 0);
        slot.priority_2 = node.Int("priority_2", 0);
        slot.hasDefaultImage = node.Bool("hasDefaultImage", false);
        const JsonReader items = node.Array("itemList");
        // The pay type and price fields further down come in five numbered pairs, one for each
        // possible variant.
        if (items.Size() > static_cast<size_t>(DecorationItemSlotInfo::MaxVariantCount))
            throw DataError(source, node.FieldPath("itemList"), "a slot has at most five variants");
        for (std::size_t j = 0; j < items.Size(); ++j) {
            const JsonReader item = items.At(j);
            DecorationItemDetail detail;
            detail.itemID = item.Int("itemID");
            // The item id follows from the slot id and the variant's position, so reordering
            // itemList without renumbering it is refused.
            const int32_t expected = VexaFramework::SlotId(slot.slotID).Item(static_cast<int32_t>(j)).Value();
            if (detail.itemID != expected)
                throw DataError(source, item.FieldPath("itemID"), fmt::format("expected {0}", expected));
            detail.spriteName = item.String("spriteName", "");
            detail.prefItem = item.String("prefItem", "");
            slot.itemList.push_back(std::move(detail));
        }
        slot.cutscene = ReadCutscene(node, "cutscene");
        // atlasFor may be an empty function, and calling one would throw. In that case the atlas
        // pointers stay unset and the rest of the slot still loads.
        if (node.Has("slotAtlas") && atlasFor)
            slot.slotAtlas = atlasFor(node.String("slotAtlas"));
        if (node.Has("episodeAtlas") && atlasFor)
            slot.episodeAtlas = atlasFor(node.String("episodeAtlas"));
        // All five pairs are read whatever the length of itemList; a pair missing from the record
        // becomes coin with price 0.
        slot.slot_1_pay_type = ReadPayType(node, "slot_1_pay_type");
        slot.slot_1_price = ReadPrice(node, "slot_1_price");
        slot.slot_2_pay_type = ReadPayType(node, "slot_2_pay_type");
        slot.slot_2_price = ReadPrice(node, "slot_2_price");
        slot.slot_3_pay_type = ReadPayType(node, "slot_3_pay_type");
        slot.slot_3_price = ReadPrice(node, "slot_3_price");
        slot.slot_4_pay_type = ReadPayType(node, "slot_4_pay_type");
        slot.slot_4_price = ReadPrice(node, "slot_4_price");
        slot.slot_5_pay_type = ReadPayType(node, "slot_5_pay_type");
        slot.slot_5_price = ReadPrice(node, "slot_5_price");
        data->Add(std::move(slot));
    }
    return data;
}

// A missing record is fatal, but a missing atlas only costs a warning, so an episode can be shown
// without some of its pictures.
std::shared_ptr<EpisodeData> EpisodeData::LoadFromBundle(const engine::AssetBundle& bundle) {
    const std::string entry = bundle.name() + ".json";
    auto record = bundle.GetJson(entry);
    if (!record)
        throw DataError(bundle.name() + "/" + entry, "", "the bundle holds no episode record");
    // This cache lives for one load. Slots naming the same atlas share one object, and its map is
    // parsed once.
    std::map<std::string, std::shared_ptr<const EpisodeSpriteAtlas>> atlases;
    // The lambda captures locals by reference, so it must not outlive this call; FromJson uses it
    // while reading and doesn't keep it.
    auto atlasFor = [&](const std::string& name) -> std::shared_ptr<const EpisodeSpriteAtlas> {
        if (auto it = atlases.find(name); it != atlases.end())
            return it->second;
        std::shared_ptr<const EpisodeSpriteAtlas> atlas;
        const std::string mapEntry = name + ".json";
        const engine::AssetBundle* holder = bundle.Contains(mapEntry) ? &bundle : nullptr;
        // Declared outside the branch so that the shared bundle stays held while holder points at
        // it and the map is read.
        AssetBundleManager::BundlePtr common;
        // The episode's own bundle takes precedence. Only when it lacks the map is a loaded bundle
        // with the atlas's name tried, and HasInstance lets loading work without the manager.
        if (holder == nullptr) {
            if (AssetBundleManager::AssetBundleDataManager::HasInstance())
                common = AssetBundleManager::AssetBundleDataManager::Instance()->LoadedBundle(name);
            if (common && common->Contains(mapEntry))
                holder = common.get();
        }
        if (holder != nullptr) {
            if (auto map = holder->GetJson(mapEntry))
                atlas = EpisodeSpriteAtlas::FromJson(name, map.value(), holder->name() + "/" + mapEntry);
        }
        if (!atlas)
            VexaFramework::SharedLog::Warning("atlas " + name +
                                              " is not loaded; its pictures show as absent");
        // A null result is stored too, so an absent atlas is searched for and warned about once
        // per load, however many slots name it.
        atlases[name] = atlas;
        return atlas;
    };
    return FromJson(record.value(), bundle.name() + "/" + entry, atlasFor);
}
