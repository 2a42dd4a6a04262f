/*
 * Registers the cells of a board and answers queries about them. addTileSlot enters a cell in a
 * list, which keeps the order of registration, and in a grid for lookups by position; it has to
 * run before the queries can find the cell. Neighbour queries go through getTileSlot and leave out
 * the positions for which it gives null. The queries by content walk the list instead, look at the
 * piece each cell holds at that moment and return a new list or a count.
 */
#include "board/model/MapDataManager.h"

#include "board/model/Block.h"
#include "board/model/BlockCode.h"
#include "board/model/BlockCover.h"
#include "board/model/IHPBlock.h"
#include "board/model/ILevelPlay.h"
#include "board/model/SpecialBlock.h"
#include "board/tiles/Tile.h"
#include "board/tiles/TileSlot.h"
#include "board/turn/LogicDispatcher.h"
#include "data/defines/GameDefine.h"

MapDataManager::MapDataManager()
    : randomSpecialBlockCodes{GameDefine::BLOCK_ROCKET_0_RANDOM, GameDefine::BLOCK_ROCKET_1_RANDOM,
                              GameDefine::BLOCK_ROCKET_ALL_RANDOM, GameDefine::BLOCK_TNT_RANDOM,
                              GameDefine::BLOCK_BOOMERANG_RANDOM} {}

bool MapDataManager::IsGeneralBlockCode(const std::string& code) {
    return BlockCode::IsGeneralBlockCode(code);
}

bool MapDataManager::Is_random_special_block_code(const std::string& code) const {
    for (const std::string& c : randomSpecialBlockCodes)
        if (c == code)
            return true;
    return false;
}

// The cell must not be null and must already have its column and row. One outside the board enters
// the list and the dictionary but not the grid, so walks reach it and getTileSlot does not.
void MapDataManager::addTileSlot(TileSlot* cell) {
    _mapTileSlotDictionary[cell->col()][cell->row()] = cell;
    _mapTileSlot1D.push_back(cell);
    if (IsInBoard(cell->col(), cell->row())) {
        const size_t at = static_cast<size_t>(cell->col() * 9 + cell->row());
        // The first cell of a position keeps its drop facts in the table; a second one keeps its
        // own, so that no two cells share an entry.
        if (!_grid[at])
            cell->KeepDropFactsIn(_dropFacts, at);
        // A second cell at one position replaces the first in the grid, while the list keeps both.
        _grid[at] = cell;
    }
}

Block* MapDataManager::GetBlockFromTile(const TileSlot* cell) const {
    return cell ? cell->connectedBlock() : nullptr;
}

// The list is cleared even for a null cell, so no entry of an earlier query stays. At the corner
// (0, 0) the left and lower positions give null, which leaves (0, 1) and then (1, 0).
void MapDataManager::getTileSlot4Dir(const TileSlot* cell, std::vector<TileSlot*>& result) const {
    result.clear();
    if (!cell)
        return;
    const int32_t c = cell->col(), r = cell->row();
    if (TileSlot* t = getTileSlot(c - 1, r))
        result.push_back(t);
    if (TileSlot* t = getTileSlot(c, r - 1))
        result.push_back(t);
    if (TileSlot* t = getTileSlot(c, r + 1))
        result.push_back(t);
    if (TileSlot* t = getTileSlot(c + 1, r))
        result.push_back(t);
}

std::vector<TileSlot*> MapDataManager::getTileSlot4Dir(const TileSlot* cell) const {
    std::vector<TileSlot*> result;
    result.reserve(4);
    getTileSlot4Dir(cell, result);
    return result;
}

std::vector<TileSlot*> MapDataManager::getAround8TileSlot(const TileSlot* cell) const {
    std::vector<TileSlot*> result;
    if (!cell)
        return result;
    static constexpr Coordi kOffsets[8] = {{-1, 1}, {0, 1},  {1, 1},   {1, 0},
                                           {1, -1}, {0, -1}, {-1, -1}, {-1, 0}};
    result.reserve(8);
    for (Coordi o : kOffsets)
        if (TileSlot* t = getTileSlot(cell->col() + o.col, cell->row() + o.row))
            result.push_back(t);
    return result;
}

// Returns the caller's own list, so a call can stand directly in an expression. With the offsets
// (1, 0), (1, -1), (0, -1) and t at (2, 0), the two positions in row -1 are left out and the list
// is (2, 0), (3, 0).
std::vector<TileSlot*>& MapDataManager::Get2By2TilesByDirection(const std::array<Coordi, 3>& offsets,
                                                                TileSlot* t,
                                                                std::vector<TileSlot*>& result) const {
    result.clear();
    if (!t)
        return result;
    result.push_back(t);
    // Three distinct offsets other than (0, 0), as every square's are, never give a cell twice.
    const Coordi a = offsets[0], b = offsets[1], c = offsets[2];
    const Coordi zero{0, 0};
    const bool distinct = !(a == b) && !(a == c) && !(b == c) && !(a == zero) && !(b == zero) && !(c == zero);
    for (Coordi o : offsets) {
        TileSlot* cell = getTileSlot(t->col() + o.col, t->row() + o.row);
        if (!cell)
            continue;
        bool present = false;
        if (!distinct)
            for (TileSlot* x : result) present = present || x == cell;
        if (!present)
            result.push_back(cell);
    }
    return result;
}

std::vector<TileSlot*>& MapDataManager::GetRightUnderClockWiseTile(TileSlot* t,
                                                                   std::vector<TileSlot*>& result) const {
    return Get2By2TilesByDirection(compareRightUnderClockWiseCoordies, t, result);
}
std::vector<TileSlot*>& MapDataManager::GetLeftUnderClockWiseTile(TileSlot* t,
                                                                  std::vector<TileSlot*>& result) const {
    return Get2By2TilesByDirection(compareLeftUnderClockWiseCoordies, t, result);
}
std::vector<TileSlot*>& MapDataManager::GetLeftTopClockWiseTile(TileSlot* t,
                                                                std::vector<TileSlot*>& result) const {
    return Get2By2TilesByDirection(compareTopClockWiseCoordies, t, result);
}
std::vector<TileSlot*>& MapDataManager::GetRightTopClockWiseTile(TileSlot* t,
                                                                 std::vector<TileSlot*>& result) const {
    return Get2By2TilesByDirection(compareClockWiseCoordies, t, result);
}

// False for every cell when no level is set or the level is not in splash mode, and false for a
// marked cell while an obstacle stands on it.
bool MapDataManager::IsSplashTile(const TileSlot* cell) const {
    ILevelPlay* storage = LogicDispatcher::Level();
    if (!cell || !storage || !storage->IsSpashMode())
        return false;
    if (!cell->IsSplashTile())
        return false;
    return ObstacleOf(cell->connectedBlock()) == nullptr;
}

// A covered piece counts as well, even when the piece itself is no obstacle.
std::vector<TileSlot*> MapDataManager::GetObstacleSlots() const {
    std::vector<TileSlot*> out;
    for (TileSlot* t : _mapTileSlot1D) {
        Block* b = t->connectedBlock();
        if (b && (ObstacleOf(b) || b->GetBlockCover()))
            out.push_back(t);
    }
    return out;
}

std::vector<TileSlot*> MapDataManager::GetAllGeneralBlockTiles() const {
    std::vector<TileSlot*> out;
    for (TileSlot* t : _mapTileSlot1D)
        if (!t->IsSleep() && IsPieceKind(t->connectedBlock(), PIECE_KIND::GENERAL))
            out.push_back(t);
    return out;
}

// Sleeping cells are left out, so GetRemainBlockOnLevelResult, which starts from this list, does
// not count the pieces on them.
std::vector<TileSlot*> MapDataManager::GetAllSpecialBlockTiles() const {
    std::vector<TileSlot*> out;
    for (TileSlot* t : _mapTileSlot1D)
        if (!t->IsSleep() && SpecialOf(t->connectedBlock()))
            out.push_back(t);
    return out;
}

std::array<int32_t, 4> MapDataManager::GetRemainBlockOnLevelResult() const {
    std::array<int32_t, 4> counts{0, 0, 0, 0};
    for (TileSlot* t : GetAllSpecialBlockTiles()) {
        const Block* b = t->connectedBlock();
        if (IsPieceKind(b, PIECE_KIND::BOOMERANG))
            ++counts[0];
        else if (IsPieceKind(b, PIECE_KIND::ROCKET))
            ++counts[1];
        else if (IsPieceKind(b, PIECE_KIND::TNT))
            ++counts[2];
        else if (IsPieceKind(b, PIECE_KIND::UFO))
            ++counts[3];
    }
    return counts;
}

// Adds up hit points rather than pieces, over all registered cells, sleeping ones included. An
// obstacle with 3 hit points under a cover with 2 gives 1 + (3 - 1) + 2 = 5; an obstacle or a
// cover without hit points gives 1.
int32_t MapDataManager::GetAllObsCountForBigquery() const {
    int32_t count = 0;
    for (TileSlot* t : _mapTileSlot1D) {
        Block* b = t->connectedBlock();
        if (!b)
            continue;
        // A piece that is itself a cover is passed over here. A cherry does not get the 1, only
        // the hit points beyond the first if it has any.
        if (b->AsObstacle() && !b->AsCover()) {
            if (b->Kind() != PIECE_KIND::CHERRY)
                ++count;
            if (IHPBlock* hp = b->AsHPBlock())
                count += hp->GetHP() - 1;
        }
        if (BlockCover* cover = b->GetBlockCover()) {
            IHPBlock* hp = cover->AsHPBlock();
            count += hp ? hp->GetHP() : 1;
        }
    }
    return count;
}
