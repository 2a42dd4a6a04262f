#pragma once
// The finale of a won level: it counts the special blocks left on the board (boomerang, rocket,
// TNT, UFO), works out the clear coins from the game data's clear-coin table and keeps them in
// the level state for the level-end report and the success popup. It animates nothing and
// raises "on_complete_finale" before StartFinale returns.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "framework/events/Signal.h"

class GameInfoContainer;

class FinaleController : public engine::Component {
public:
    // Raised by StartFinale once the finale has been counted and stored.
    VexaFramework::Signal<> ON_COMPLETE_FINALE{this, "on_complete_finale"};

    // The game data the coins come from; the data manager's unless set.
    const GameInfoContainer* gameInfo = nullptr;
    // The party-time streak step before this win is reported, 0 while party time is off; until
    // the party-time event is installed, party time counts as off.
    std::function<int32_t()> partyTimeStep;

    // Counts, computes, stores IngameDataStorage::totalCoin, raises the event; the clear coins.
    int32_t StartFinale();
    // Absent until the finale has run.
    const std::optional<std::array<int32_t, 4>>& GetRemainSpecialBlocks() const {
        return remainSpecialBlocks;
    }

private:
    std::optional<std::array<int32_t, 4>> remainSpecialBlocks;
};
