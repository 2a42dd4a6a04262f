#pragma once
// The tutorial codes the player record keeps in its lists of tutorials still to be shown.
#include <cstdint>

// Lobby tutorials.
enum class Enum_TutorialCode : int32_t { None = 0, FirstSlot = 1 };

// In-level item and booster tutorials; the views remove a code once they have shown it.
enum class Enum_Ingame_TutorialCode : int32_t {
    None = 0,
    Rocket = 16,
    TNT = 17,
    Wild = 18,
    Hammer = 19,
    Vrocket = 20,
    Hrocket = 21,
    Bomb = 22,
};
