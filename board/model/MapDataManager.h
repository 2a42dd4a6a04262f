#pragma once
// The registry of the board of the level being played: cells by column and row, the list of all
// cells in registry order (column 0 rows 0..8, then column 1, ...), the neighbour queries that
// matching, gravity and the special blocks ask, lists of cells by what they hold, the counts of
// what is left at the end of a level, and the level's drop tables (filled by the level parser).
//
// Every walk over all cells follows the registry order; it is the tie-break wherever the first
// cell found wins. Neighbour lists never contain a position off the board.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/drops/LevelDropTables.h"
#include "board/model/BoardTypes.h"
#include "board/model/IBoardContext.h"
#include "board/tiles/TileSlot.h"
#include "data/defines/GameDefine.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class Block;
class TileSlot;

// The drop tables (LevelDropTables) are written by the level parser before the board is built
// and are not changed during play.
class MapDataManager : public engine::Component, public LevelDropTables {
public:
    // The registry of the board scene now running.
    static MapDataManager* Instance() { return CurrentBoardService(&IBoardContext::map); }

    const std::vector<std::string> randomSpecialBlockCodes;

    // Offsets of the 2 by 2 squares (see Get2By2TilesByDirection).
    static constexpr std::array<Coordi, 3> compareRightUnderClockWiseCoordies{{{1, 0}, {1, -1}, {0, -1}}};
    static constexpr std::array<Coordi, 3> compareLeftUnderClockWiseCoordies{{{0, -1}, {-1, -1}, {-1, 0}}};
    static constexpr std::array<Coordi, 3> compareTopClockWiseCoordies{{{-1, 0}, {-1, 1}, {0, 1}}};
    static constexpr std::array<Coordi, 3> compareClockWiseCoordies{{{0, 1}, {1, 1}, {1, 0}}};

    MapDataManager();

    static bool IsInBoard(int32_t col, int32_t row) {
        return col >= 0 && col < GameDefine::MAX_COL && row >= 0 && row < GameDefine::MAX_ROW;
    }
    static bool IsGeneralBlockCode(const std::string& code);
    bool Is_random_special_block_code(const std::string& code) const;

    void addTileSlot(TileSlot* cell);
    TileSlot* getTileSlot(int32_t col, int32_t row) const {
        return IsInBoard(col, row) ? _grid[static_cast<size_t>(col * 9 + row)] : nullptr;
    }
    // The registry's own list; callers read it and must not change it.
    const std::vector<TileSlot*>& GetAllSlots() const { return _mapTileSlot1D; }
    const std::vector<TileSlot*>& mapTileSlot1D() const { return _mapTileSlot1D; }
    Block* GetBlockFromTile(const TileSlot* cell) const;

    // Left, below, above, right.
    std::vector<TileSlot*> getTileSlot4Dir(const TileSlot* cell) const;
    // The same into a caller's list, which is cleared first (no allocation once it has room).
    void getTileSlot4Dir(const TileSlot* cell, std::vector<TileSlot*>& result) const;
    // Clockwise from the upper left.
    std::vector<TileSlot*> getAround8TileSlot(const TileSlot* cell) const;

    // Clears `result`, adds t, then the cell at t + each offset; a cell only when it exists and
    // is not in the list yet. A square cut by the board's edge yields fewer than four cells.
    std::vector<TileSlot*>& Get2By2TilesByDirection(const std::array<Coordi, 3>& offsets, TileSlot* t,
                                                    std::vector<TileSlot*>& result) const;
    std::vector<TileSlot*>& GetRightUnderClockWiseTile(TileSlot* t, std::vector<TileSlot*>& result) const;
    std::vector<TileSlot*>& GetLeftUnderClockWiseTile(TileSlot* t, std::vector<TileSlot*>& result) const;
    std::vector<TileSlot*>& GetLeftTopClockWiseTile(TileSlot* t, std::vector<TileSlot*>& result) const;
    std::vector<TileSlot*>& GetRightTopClockWiseTile(TileSlot* t, std::vector<TileSlot*>& result) const;

    bool IsSplashTile(const TileSlot* cell) const;
    std::vector<TileSlot*> GetObstacleSlots() const;
    std::vector<TileSlot*> GetAllGeneralBlockTiles() const;
    std::vector<TileSlot*> GetAllSpecialBlockTiles() const;
    // Boomerangs, rockets, TNTs and UFOs standing on the board (combinations count in none).
    std::array<int32_t, 4> GetRemainBlockOnLevelResult() const;
    int32_t GetAllObsCountForBigquery() const;

private:
    std::map<int32_t, std::map<int32_t, TileSlot*>> _mapTileSlotDictionary;
    std::vector<TileSlot*> _mapTileSlot1D;
    std::array<TileSlot*, 81> _grid{};  // the same cells, indexed col * 9 + row, for fast lookups
    // The drop facts of the cells of _grid, side by side (TileSlot::KeepDropFactsIn).
    std::shared_ptr<TileSlot::DropFactsTable> _dropFacts = std::make_shared<TileSlot::DropFactsTable>();
};
