#pragma once
// The payload of an episode card's click: only move the carousel to the card, or enter the
// episode (`IsConfirmation`) with its number and sub-number.
#include <cstdint>

struct CellClickParam {
    bool IsConfirmation = false;
    int32_t episodeID = 0;
    int32_t episodeSubID = 0;
};
