#pragma once
// A row of reward slots showing what a package holds: its jewels first, then its bundle pairs
// (as the server sent them for the starter pack and the Black Friday package).
#include <vector>

#include "data/records/SaleRecords.h"
#include "economy/sales/SaleRewardSlot.h"

struct PackageContents {
    std::vector<SaleRewardSlot> slots;

    // `count` slots side by side under `parent`, centred on `y`.
    static PackageContents Build(engine::GameObject& parent, int count, float y);
    // Fills the slots in order; unused slots hide.
    void Show(const ExposeList& package);
};
