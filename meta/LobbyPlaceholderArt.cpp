#include "meta/LobbyPlaceholderArt.h"

#include <vector>

#include "engine/PlaceholderArt.h"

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
    engine::PlaceholderArt::RegisterRules(kTable, std::move(rules));
}
