#pragma once
// The list of cells a swap hands to match finding, and that a failed swap sends back on the
// "matching_fail" signal.
#include <vector>

class TileSlot;
using TileSlotList = std::vector<TileSlot*>;
