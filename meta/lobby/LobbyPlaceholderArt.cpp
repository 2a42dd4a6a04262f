#include "meta/lobby/LobbyPlaceholderArt.h"

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/episodes/EpisodeData.h"
#include "engine/core/World.h"
#include "engine/render/PlaceholderArt.h"

namespace {

using engine::PlaceholderGlyph;
using engine::PlaceholderLook;
using engine::PlaceholderName;
using engine::PlaceholderShape;

constexpr engine::Color Hex(uint32_t rgb, float a = 1) {
    return engine::PlaceholderArt::Hex(rgb, a);
}

bool AllDigits(const std::string& s) {
    if (s.empty())
        return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

void Picture(PlaceholderLook& look, const char* kind, PlaceholderShape shape, engine::Color fill,
             engine::Color outline, PlaceholderGlyph glyph, engine::Color glyphColor) {
    look = {};
    look.kind = kind;
    look.shape = shape;
    look.fill = fill;
    look.outline = outline;
    look.glyph = glyph;
    look.glyphColor = glyphColor;
}

// The name of the decoration slot `slotID` in the room being shown (career or rental), "" when it
// is not loaded.
std::string SlotItemName(int64_t slotID) {
    if (!engine::World::CurrentOrNull())
        return "";
    for (const std::shared_ptr<EpisodeData>& data :
         {DataManager::EpisodeProgress().GetCurrentEpisodeData(),
          DataManager::SpecialEpisodeProgress().GetCurrentEpisodeData()})
        if (data)
            for (const DecorationItemSlot& slot : data->listDecorationSlots)
                if (slot.slotID == slotID)
                    return slot.itemName;
    return "";
}

// A decoration item's picture or icon ("10011032_img", "10011032_icon": slot 1001103, variant 2),
// and a default picture ("10011070_img": slot 1001107 as it stands): the item drawn as what it
// is, by its name, each variant in its own colour.
bool ItemPicture(const PlaceholderName& name, PlaceholderLook& look) {
    if (name.tokens.size() != 2 || (name.tokens[1] != "img" && name.tokens[1] != "icon") ||
        !AllDigits(name.tokens[0]) || name.tokens[0].size() < 2 || name.tokens[0].size() > 12)
        return false;
    const int64_t code = std::stoll(name.tokens[0]);
    const int variant = static_cast<int>(code % 10);
    static constexpr uint32_t kVariantFills[] = {0xD7CCC8, 0xFFE0B2, 0xC8E6C9, 0xBBDEFB, 0xF8BBD0, 0xE1BEE7};
    const engine::Color fill = Hex(kVariantFills[static_cast<size_t>(variant) % std::size(kVariantFills)]);
    Picture(look, "decoration", PlaceholderShape::Square, fill, Hex(0x6D4C41),
            engine::PlaceholderArt::ItemGlyph(SlotItemName(code / 10)), Hex(0x4E342E));
    return true;
}

// The kind mark of a slot ("SlotIcon_0" to decorate, "SlotIcon_1" to clear away).
bool SlotKindIcon(const PlaceholderName& name, PlaceholderLook& look) {
    if (name.tokens.size() != 2 || name.tokens[0] != "SlotIcon" || !AllDigits(name.tokens[1]))
        return false;
    const bool cleaning = name.tokens[1] == "1";
    Picture(look, "slot", PlaceholderShape::Circle, Hex(0xFFF8E1), Hex(0x8D6E63),
            cleaning ? PlaceholderGlyph::Hammer : PlaceholderGlyph::Plus, Hex(0x6D4C41));
    return true;
}

// The in-level items as rewards ("img_ingame_item_1".."_4": hammer, drill, vacuum, bomb in the
// order of their package detail ids).
bool IngameItemReward(const PlaceholderName& name, PlaceholderLook& look) {
    static constexpr std::pair<std::string_view, PlaceholderGlyph> kItems[] = {
        {"img_ingame_item_1", PlaceholderGlyph::Hammer},
        {"img_ingame_item_2", PlaceholderGlyph::Drill},
        {"img_ingame_item_3", PlaceholderGlyph::Vacuum},
        {"img_ingame_item_4", PlaceholderGlyph::Bomb},
    };
    for (const auto& [sprite, glyph] : kItems)
        if (name.name == sprite) {
            Picture(look, "reward", PlaceholderShape::Circle, Hex(0xFFF3E0), Hex(0x8D6E63), glyph,
                    Hex(0x5D4037));
            return true;
        }
    return false;
}

}  // namespace

void LobbyPlaceholderArt::Register() {
    if (engine::PlaceholderArt::HasRules(kTable))
        return;
    std::vector<engine::PlaceholderRule> rules;
    rules.push_back([](const engine::PlaceholderName& name, engine::PlaceholderLook& look) {
        if (name.name != kTutorialCircle)
            return false;
        // White, so that the image's own colour (the dim's black at 55 %) is what shows.
        look = {};
        look.kind = "spotlight";
        look.shape = engine::PlaceholderShape::Hole;
        look.fill = engine::Color::white();
        look.outline = engine::Color::white();
        look.holeRadius = kTutorialHoleRadius;
        return true;
    });
    // The drag tutorial's pieces: a skin-coloured finger with its rounded end as the tip, a pale
    // ring where it presses, and warm chevrons that point from the drag handle to its slot.
    rules.push_back([](const engine::PlaceholderName& name, engine::PlaceholderLook& look) {
        using engine::PlaceholderArt;
        if (name.name == kFinger) {
            look = {};
            look.kind = "tutorial";
            look.shape = engine::PlaceholderShape::CapsuleV;
            look.fill = PlaceholderArt::Hex(0xF3C7A2);
            look.outline = PlaceholderArt::Hex(0x8A5A3C);
            return true;
        }
        if (name.name == kFingerPress) {
            look = {};
            look.kind = "tutorial";
            look.shape = engine::PlaceholderShape::Circle;
            look.fill = PlaceholderArt::Hex(0xFFFFFF, 0.35f);
            look.outline = PlaceholderArt::Hex(0xFFFFFF);
            return true;
        }
        if (name.name == kDragPointer) {
            look = {};
            look.kind = "tutorial";
            look.shape = engine::PlaceholderShape::Chevron;
            look.fill = PlaceholderArt::Hex(0xFFB43C);
            look.outline = PlaceholderArt::Hex(0x8C4A12);
            return true;
        }
        return false;
    });
    // The map of the room entry: round place markers, pale roads, a red pin pointing down.
    rules.push_back([](const engine::PlaceholderName& name, engine::PlaceholderLook& look) {
        using engine::PlaceholderArt;
        look = {};
        look.kind = "map";
        if (name.name == "ui_episode_map_place") {
            look.shape = engine::PlaceholderShape::Circle;
            look.fill = PlaceholderArt::Hex(0xF6EEDC);
            look.outline = PlaceholderArt::Hex(0x7A6A50);
            return true;
        }
        if (name.name == "ui_episode_map_road") {
            look.fill = PlaceholderArt::Hex(0xE9DFC8);
            look.outline = PlaceholderArt::Hex(0xB8A888);
            return true;
        }
        if (name.name == "ui_episode_map_pin") {
            look.shape = engine::PlaceholderShape::TriangleDown;
            look.fill = PlaceholderArt::Hex(0xD8433A);
            look.outline = PlaceholderArt::Hex(0x7A1E18);
            return true;
        }
        return false;
    });
    rules.push_back(ItemPicture);
    rules.push_back(SlotKindIcon);
    rules.push_back(IngameItemReward);
    engine::PlaceholderArt::RegisterRules(kTable, std::move(rules));
}
