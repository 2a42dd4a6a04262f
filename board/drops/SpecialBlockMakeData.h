#pragma once
// The payload of SPECIAL_BLOCK_MAKE: one match as the match finders leave it, with a copy of the
// matched cells.
#include <cstdint>
#include <string>
#include <vector>

#include "board/model/BoardTypes.h"

class TileSlot;

struct SpecialBlockMakeData {
    TileSlot* keySlot = nullptr;
    std::vector<TileSlot*> matchingSlots;
    int32_t colStreak = 0;
    int32_t rowStreak = 0;
    MATCHING_TYPE match_type = MATCHING_TYPE::FAIL;
    std::string matchingCode;
    bool isCombo = false;
};
