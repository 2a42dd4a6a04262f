/*
 * Scales the board's cells in or out in waves and reports the end once the last cell is done.
 * LevelStart and LevelFinish group the cells by distance from a reference cell; Show or Hide then
 * gives each cell a timer set by its group, followed by a scale tween. Each finished cell tween
 * calls CountDone, and the last one clears the groups and schedules DispatchOnComplete. Both
 * directions share the groups and the counters, so one run has to end before the next begins.
 */
#include "board/effects/MapAppearAndDisAppearEffect.h"

#include <cmath>

#include "board/model/Block.h"
#include "board/model/BlockCover.h"
#include "board/model/IBoardContext.h"
#include "board/model/MapDataManager.h"
#include "board/tiles/TileSlot.h"
#include "engine/core/BoxCollider2D.h"
#include "engine/reactive/Observable.h"
#include "engine/render/Tweens.h"
#include "framework/popups/BackButtonHandler.h"

namespace {

void SetTouchable(TileSlot* cell, bool on) {
    if (auto* collider = cell->GetComponent<engine::BoxCollider2D>())
        collider->set_enabled(on);
}

}  // namespace

void MapAppearAndDisAppearEffect::LevelStart() {
    // Appearing spreads from cell (0, 8), while LevelFinish measures from (8, 0), so the two waves
    // cross the board in opposite directions.
    if (MapDataManager* map = context ? context->map() : nullptr)
        CollectTargetSlotsByDistance(map->getTileSlot(0, 8));
    Show();
}

void MapAppearAndDisAppearEffect::LevelFinish() {
    if (MapDataManager* map = context ? context->map() : nullptr)
        CollectTargetSlotsByDistance(map->getTileSlot(8, 0));
    Hide();
    // Set as soon as hiding starts, without waiting for the tweens to end.
    if (BackButtonHandler* back = BackButtonHandler::Instance())
        back->bBlockButton = true;
}

// Adds to the groups already present, so it relies on CountDone having emptied them after the
// previous run. Without a map or a reference cell nothing is added.
void MapAppearAndDisAppearEffect::CollectTargetSlotsByDistance(const TileSlot* reference) {
    MapDataManager* map = context ? context->map() : nullptr;
    if (!map || !reference)
        return;
    const engine::Vector3 from = reference->gameObject()->transform().localPosition();
    for (TileSlot* cell : map->mapTileSlot1D()) {
        // Blocking cells join no group, so they are neither scaled nor counted.
        if (cell->currentState == TILE_SLOT_STATE::BLOCKING)
            continue;
        const engine::Vector3 at = cell->gameObject()->transform().localPosition();
        const float dx = at.x - from.x, dy = at.y - from.y;
        // The key is the squared distance rounded down: an offset of (1, 2) gives 5 and one of (3,
        // 0) gives 9. Cells with equal keys move together.
        const int32_t key = static_cast<int32_t>(std::floor(dx * dx + dy * dy));
        // `_bandIndex` maps a key to its position in `_dicTargetSlots`. The current size is
        // offered as that position and is taken only for a new key, whose group is then appended
        // exactly there.
        auto [it, made] = _bandIndex.emplace(key, _dicTargetSlots.size());
        if (made)
            _dicTargetSlots.emplace_back(key, std::vector<TileSlot*>{});
        _dicTargetSlots[it->second].second.push_back(cell);
        ++_targetTotalCount;
    }
}

void MapAppearAndDisAppearEffect::CountDone() {
    // With a total of 3, the first two calls return here and the third goes on.
    if (++_done < _total)
        return;
    _dicTargetSlots.clear();
    _bandIndex.clear();
    engine::Observable::Timer(COMPLETE_DELAY).Subscribe([this] { DispatchOnComplete(); }).AddTo(this);
}

void MapAppearAndDisAppearEffect::Show() {
    _total = 0;
    _done = 0;
    for (auto& [key, cells] : _dicTargetSlots) {
        for (TileSlot* cell : cells) {
            // The collider stays off until the cell's own tween ends, so a cell cannot be touched
            // while it is still growing.
            SetTouchable(cell, false);
            cell->gameObject()->SetActive(true);
            cell->gameObject()->transform().set_localScale({0, 0, 1});
            // The pieces shrunk to zero here are remembered, so the same ones grow back later even
            // if the cell holds another block by then.
            engine::WeakRef<engine::GameObject> block, cover;
            if (Block* b = cell->connectedBlock()) {
                b->gameObject()->SetActive(true);
                b->gameObject()->transform().set_localScale({0, 0, 1});
                block = b->gameObject();
                if (BlockCover* c = b->GetBlockCover()) {
                    c->gameObject()->SetActive(true);
                    c->gameObject()->transform().set_localScale({0, 0, 1});
                    cover = c->gameObject();
                }
            }
            // Counted while the timers are set up, not when they fire, so an early group cannot
            // reach the total before the later ones are included.
            ++_total;
            engine::WeakRef<TileSlot> slot(cell);
            // The wait grows with the squared distance: key 4 waits four times as long as key 1,
            // and the reference cell's key 0 does not wait.
            engine::Observable::Timer(static_cast<float>(key) * BAND_DELAY)
                .Subscribe([this, slot, block, cover] {
                    TileSlot* c = slot.Get();
                    if (!c)
                        return;
                    for (const auto& piece : {block, cover})
                        if (engine::GameObject* go = piece.Get())
                            engine::Tweens::Scale(&go->transform(), {1, 1, 1}, SCALE_DURATION);
                    // Only the cell's tween reports completion; those of the block and cover run
                    // beside it for the same time and are not counted.
                    engine::Tweens::Scale(&c->gameObject()->transform(), {1, 1, 1}, SCALE_DURATION)
                        .OnComplete([this, slot] {
                            if (TileSlot* done = slot.Get())
                                SetTouchable(done, true);
                            CountDone();
                        });
                })
                .AddTo(this);
        }
    }
    // A board with no cell to show still reports its end.
    if (_total == 0)
        engine::Observable::Timer(COMPLETE_DELAY).Subscribe([this] { DispatchOnComplete(); }).AddTo(this);
}

void MapAppearAndDisAppearEffect::Hide() {
    _total = 0;
    _done = 0;
    for (auto& [key, cells] : _dicTargetSlots) {
        for (TileSlot* cell : cells) {
            cell->gameObject()->SetActive(true);
            ++_total;
            engine::WeakRef<TileSlot> slot(cell);
            engine::Observable::Timer(static_cast<float>(key) * BAND_DELAY)
                .Subscribe([this, slot] {
                    TileSlot* c = slot.Get();
                    if (!c)
                        return;
                    // Unlike in Show, the block is looked up when the group's turn comes, so the
                    // one shrunk is whatever the cell holds at that moment.
                    if (Block* b = c->connectedBlock()) {
                        engine::Tweens::Scale(&b->gameObject()->transform(), {0, 0, 1}, SCALE_DURATION);
                        if (BlockCover* cover = b->GetBlockCover())
                            engine::Tweens::Scale(&cover->gameObject()->transform(), {0, 0, 1},
                                                  SCALE_DURATION);
                    }
                    engine::Tweens::Scale(&c->gameObject()->transform(), {0, 0, 1}, SCALE_DURATION)
                        .OnComplete([this, slot] {
                            // The cell is switched off only after it has shrunk, and before
                            // CountDone, so the last cell is already off when completion is
                            // scheduled.
                            if (TileSlot* done = slot.Get())
                                done->gameObject()->SetActive(false);
                            CountDone();
                        });
                })
                .AddTo(this);
        }
    }
    // The water goes at once, ahead of the waves.
    if (engine::GameObject* water = waterEffect.Get())
        water->SetActive(false);
    // With no cells no tween will call CountDone, so the completion has to be scheduled here.
    if (_total == 0)
        engine::Observable::Timer(COMPLETE_DELAY).Subscribe([this] { DispatchOnComplete(); }).AddTo(this);
}
