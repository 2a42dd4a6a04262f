/*
 * Maps a level mode number to a fixed name through a switch.
 */
#include "data/defines/GameDefine.h"

std::string GameDefine::GetGameModeString(int32_t mode) {
    switch (mode) {
        case COLLECT_MODE:
            return "COLLECT_MODE";
        case BRING_DOWN_MODE:
            return "BRING_DOWN_MODE";
        // This text is not the constant's own name, so it cannot be derived from it.
        case TILE_MODE:
            return "COLLECTTILE_MODE_MODE";
        case SPLASH_MODE:
            return "SPLASH_MODE";
        default:
            return "";
    }
}
