#pragma once
// Feeds one column of the board with new blocks. It stands one row above the cell it feeds;
// during the drop step the straight pass reaches it through that cell, and whenever the cell is
// free and the block spawned before has moved far enough away it makes a block and starts its
// fall into the lowest free cell below. Codes come first from the column's fixed codes, then
// from its weighted table; in bring-down mode a signal makes the next block the bring-down item.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "board/drops/LevelDropTables.h"
#include "board/model/BoardTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/events/Signal.h"
#include "framework/services/TLog.h"

class Block;
class BlockFactory;
class IBoardContext;
class TileSlot;

class BlockSpawner : public engine::Component {
public:
    // The board scene the spawner feeds; handed over by the controller that places it.
    IBoardContext* context = nullptr;
    // Failed spawns in a row after which the spawner reports the error and stops spawning.
    static constexpr int32_t MAX_EXCEPTION_COUNT = 3;
    static inline const std::string ERROR_POPUP = "ErrorPopup";
    static inline const std::string QUIT_POPUP = "IngameQuitPopUp";

    void ConnectSlot(TileSlot* slot);
    TileSlot* connectedSlot() const { return _connectedSlot; }
    int32_t col() const { return _col; }

    // The spawn step, called by the straight pass at the spawner's cell.
    void SpawnUpdate();
    virtual std::string getCode();

    bool IsSpawnEnable() const;
    bool stoppedByErrors() const { return _stoppedByErrors; }
    int32_t exceptionCount() const { return _exceptionCount; }
    const std::deque<std::string>& defaultDropBlocks() const { return _defaultDropBlocks; }

    void Start() override;
    void OnDestroy() override;

private:
    static bool CanTakeSpawnedBlock(const TileSlot* cell);
    void Spawn();
    void Drop();
    std::string DrawWeightedCode() const;
    void OnCreateFlamingoSignal(int32_t col);
    void ReportSpawnFailure();

    TileSlot* _connectedSlot = nullptr;
    int32_t _col = -1;
    BlockFactory* _blockFactory = nullptr;
    std::deque<std::string> _defaultDropBlocks;
    const std::vector<BlockCodeAndCount>* _blockDropPercents = nullptr;
    int32_t _creationPercentageTotal = 0;
    std::deque<engine::WeakRef<Block>> _queue;
    engine::WeakRef<Block> _droppingBlock;
    bool _isOnTimeCreateFlamingo = false;
    int32_t _exceptionCount = 0;
    // Bring-down levels: the board's SIGNAL_START_CREATE_FLAMINGO, heard while the spawner lives.
    VexaFramework::Connection _createFlamingo;
    bool _stoppedByErrors = false;
    VexaFramework::TLog _log{"BlockSpawner"};
};
