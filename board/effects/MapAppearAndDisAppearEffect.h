#pragma once
// The board's appearing and disappearing, on the board root. At level start the cells grow in
// from the top-left corner, at level end they shrink away towards the bottom-right corner, each
// cell's delay growing with its squared distance from the corner (0.01 s per unit). The end of
// each animation is announced with the event "complete" (COMPLETE), 0.5 s after the last cell
// has finished.
//
//   shown_ = effect->COMPLETE.Connect(this, [this] { OnBoardShown(); });
//   effect->LevelStart();
//   float firstDropAfter = effect->Duration() * 1.05f;
//
// BLOCKING cells take no part: they are neither shown nor hidden nor counted.
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "framework/events/Signal.h"

class IBoardContext;
class TileSlot;

class MapAppearAndDisAppearEffect : public engine::Component {
public:
    static constexpr float BAND_DELAY = 0.01f;     // seconds per unit of squared distance
    static constexpr float SCALE_DURATION = 0.2f;  // each cell's growth or shrinking
    static constexpr float COMPLETE_DELAY = 0.5f;  // from the last cell to "complete"

    // The board scene whose cells grow and shrink; set in the scene when the effect is made.
    IBoardContext* context = nullptr;
    // Raised once per Show or Hide, when its animation has ended.
    VexaFramework::Signal<> COMPLETE{this, "complete"};

    // The bring-down water effect, handed over by the block placer; hidden with the board.
    engine::WeakRef<engine::GameObject> waterEffect;
    int32_t _targetTotalCount = 0;

    // Bands around (column 0, row 8), then Show.
    void LevelStart();
    // Bands around (column 8, row 0), then Hide, then the back key is blocked.
    void LevelFinish();
    // Seconds: number of bands × 0.01 (the bands count, not the largest key).
    float Duration() const { return static_cast<float>(_dicTargetSlots.size()) * BAND_DELAY; }

    // Groups every cell that is not BLOCKING by the whole part of its squared distance to the
    // reference cell, in the registry's order; bands keep the order in which they were made.
    void CollectTargetSlotsByDistance(const TileSlot* reference);
    void Show();
    void Hide();
    void DispatchOnComplete() { COMPLETE.Emit(); }

    // Bands as collected: (key in hundredths of a second, cells).
    const std::vector<std::pair<int32_t, std::vector<TileSlot*>>>& bands() const { return _dicTargetSlots; }

private:
    void CountDone();

    std::vector<std::pair<int32_t, std::vector<TileSlot*>>> _dicTargetSlots;
    std::unordered_map<int32_t, size_t> _bandIndex;
    int32_t _total = 0;
    int32_t _done = 0;
};
