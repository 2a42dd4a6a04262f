/*
 * Lays out a centred row of reward slots and fills it from a package record, packing the usable
 * rewards to the front so that gaps in the record leave no gap on screen.
 */
#include "economy/sales/PackageContents.h"

PackageContents PackageContents::Build(engine::GameObject& parent, int count, float y) {
    PackageContents made;
    for (int i = 0; i < count; ++i) {
        // Slots stand 140 apart around x = 0: a count of 3 gives -140, 0 and 140.
        const float x = -((count - 1) * 140.f) / 2 + 140.f * static_cast<float>(i);
        made.slots.push_back(SaleRewardSlot::Build(parent, "Reward" + std::to_string(i + 1), {x, y}));
    }
    return made;
}

void PackageContents::Show(const ExposeList& p) {
    const std::pair<int32_t, int32_t> rewards[] = {{1001, p.cash},
                                                   {p.bundle_1_id, p.bundle_1_cnt},
                                                   {p.bundle_2_id, p.bundle_2_cnt},
                                                   {p.bundle_3_id, p.bundle_3_cnt},
                                                   {p.bundle_4_id, p.bundle_4_cnt},
                                                   {p.bundle_5_id, p.bundle_5_cnt},
                                                   {p.bundle_6_id, p.bundle_6_cnt},
                                                   {p.bundle_7_id, p.bundle_7_cnt},
                                                   {p.bundle_8_id, p.bundle_8_cnt}};
    size_t slot = 0;
    for (const auto& [id, count] : rewards) {
        // A pair without a positive id and count uses up no slot; once the slots are full, further
        // rewards are dropped.
        if (id <= 0 || count <= 0 || slot >= slots.size())
            continue;
        slots[slot++].Set(id, count);
    }
    // Carries on from the first unfilled slot, which also clears rewards left by an earlier Show.
    for (; slot < slots.size(); ++slot) slots[slot].Set(0, 0);
}
