#pragma once
// The turn step SHUFFLE, requested once the board has settled. It searches for any swap of two
// neighbouring blocks that would make a match; with one the turn goes on to the result check.
// With none it announces a shuffle, moves the shuffleable blocks into a random arrangement and
// searches again; the fourth time in a row in one step that no swap is found, the level is lost.
//
// The move search is the game's own and keeps its limits on purpose: at a cell it tests the row
// and column runs through it and only the square in which the cell is the upper-left corner.
#include <cstdint>
#include <vector>

#include "board/turn/IController.h"
#include "board/turn/IFlowController.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "framework/events/Signal.h"

class Block;
class MapDataManager;
class TileSlot;

class ShuffleChecker : public engine::Component, public IController, public IFlowController {
public:
    // Raised when the board has a move and the check hands on to the result check.
    VexaFramework::Signal<> COMPLETE{this, "complete"};
    static constexpr int32_t MAX_SHUFFLE_COUNT = 4;  // needing this many in a row ends the level
    static constexpr float SHUFFLE_DELAY = 1.3f;
    static constexpr float SHUFFLE_TEXT_TIME = 2.333f;
    static constexpr float AWAY_TIME = 0.2f;
    static constexpr float MOVE_TIME = 0.4f;

    engine::GameObject* FX_ShuffleText = nullptr;

    LOGIC_SEQUENCE logicSequence() const override { return LOGIC_SEQUENCE::SHUFFLE; }
    void Init() override {}
    void LevelStart() override;
    void LevelFinish() override {}
    void execute(const ObserverData& data) override;

    // True when some swap of two neighbouring blocks would match; collects the shuffleable
    // cells and blocks of the cells it visited.
    bool SearchMove();
    int32_t currentShuffleContinueCount() const { return _currentShuffleContinueCount; }
    int32_t shufflesPerformed() const { return _shufflesPerformed; }

    void Awake() override;

private:
    void HostCheck();
    bool PairIsMove(TileSlot* f, TileSlot* s);
    bool MatchAt(TileSlot* k) const;
    void AnnounceShuffle();
    void PerformShuffle();
    void OnShuffleMoveEnd(size_t index, TileSlot* cell);

    MapDataManager* _mapDataManager = nullptr;
    std::vector<TileSlot*> _collectedShuffleEnableSlots;
    std::vector<Block*> _shuffleBlockBuffer;
    std::vector<TileSlot*> _checkedTilesFor2by2;
    int32_t _currentShuffleContinueCount = 0;
    int32_t _shufflesPerformed = 0;
};
