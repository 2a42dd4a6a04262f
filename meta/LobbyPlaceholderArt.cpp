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
    engine::PlaceholderArt::RegisterRules(kTable, std::move(rules));
}
