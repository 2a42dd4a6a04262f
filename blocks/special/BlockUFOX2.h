#pragma once
// UFO with UFO ("18"): after a build-up of 3.283 s every cell of the board is hit, ring by ring
// outward from the piece's cell (the ring of squared distance d is hit d x 0.01 s after the sweep
// starts); then the piece leaves and releases the turn.
#include <cstdint>
#include <utility>
#include <vector>

#include "blocks/special/BlockMix.h"

class BlockUFOX2 : public BlockMix {
public:
    static inline const std::string SHOOT_SOUND = "zk_sfx_in_wild_double_shoot";
    static constexpr float BUILD_UP_TIME = 3.283f;
    static constexpr float RING_INTERVAL = 0.01f;
    static constexpr float SWEEP_LOCK_TIME = 2.0f;

    // Rings by squared distance, in the order the keys were first met.
    std::vector<std::pair<int32_t, std::vector<TileSlot*>>> _dicTargetSlots;

    void Run() override { Attack(); }
    void Attack() override;
    void OnReturnToPool() override;

private:
    void CollectTargetSlotsByDistance();
    void PlayActionEffect();
    void Annihilation();
    void ReturnThis();
};
