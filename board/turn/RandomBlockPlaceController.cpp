/*
 * Chooses a colour code for each random cell, gets the block from the factory and puts it into the
 * cell, still inactive. Each candidate colour is tested against the neighbours through the map, so
 * cells must be filled one by one: a block has to be in its slot before the next cell draws.
 * Special pieces draw their colour by the same test as ordinary ones.
 */
#include "board/turn/RandomBlockPlaceController.h"

#include <algorithm>

#include "board/model/Block.h"
#include "board/model/BlockFactory.h"
#include "board/model/BoardRandom.h"
#include "board/model/MapDataManager.h"
#include "board/tiles/TileSlot.h"

RandomBlockPlaceController::RandomBlockPlaceController(MapDataManager* mapDataManager,
                                                       BlockFactory* blockFactory)
    : _mapDataManager(mapDataManager), _blockFactory(blockFactory) {
    _allDropBlockCount = mapDataManager ? static_cast<int32_t>(mapDataManager->allDropBlocks.size()) : 0;
    checkedTileFor2by2.reserve(4);
}

void RandomBlockPlaceController::RandomGeneralBlockPlace(const std::vector<TileSlot*>& slots) {
    for (TileSlot* slot : slots) {
        const std::string code = GetCode(slot);
        Block* block = _blockFactory->GetBlock(code);
        block->gameObject()->SetActive(false);
        slot->AddBlock(block);
    }
}

void RandomBlockPlaceController::RandomSpecialBlockPlaceController(
    const std::vector<RANDOM_SPECIAL_BLOCK_PLACE_DATA>& randomDatas) {
    for (const RANDOM_SPECIAL_BLOCK_PLACE_DATA& data : randomDatas) {
        const std::string colour = GetCode(data.slot);
        std::string kind = data.code.substr(0, data.code.find('_'));
        // Range excludes its upper bound, so this gives R0 or R1. For example "Rr_r" is cut to
        // "Rr", becomes "R1", and the drawn colour is then added after an underscore.
        if (kind == "Rr")
            kind = "R" + std::to_string(BoardRandom::Range(0, 2));
        Block* block = _blockFactory->GetBlock(kind + "_" + colour);
        block->gameObject()->SetActive(false);
        data.slot->AddBlock(block);
    }
}

bool RandomBlockPlaceController::IsMatching(const TileSlot* cell, const std::string& code) const {
    if (!cell)
        return false;
    const std::string& matching = cell->Matching_code();
    // A cell without a matching code ends a run, even if the code being tested were empty too.
    if (matching.empty())
        return false;
    Block* block = cell->connectedBlock();
    return block && block->IsMatchingBlock() && matching == code;
}

int32_t RandomBlockPlaceController::RowLineCheck(int32_t col, int32_t row, const std::string& code) const {
    // The count starts at 1 for the cell being filled, which is never read itself and may still be
    // empty. Two equal neighbours on the left, or one on each side, give 3; counting stops there,
    // as longer runs change nothing.
    int32_t count = 1;
    for (int32_t c = col - 1; count < 3 && IsMatching(_mapDataManager->getTileSlot(c, row), code); --c)
        ++count;
    for (int32_t c = col + 1; count < 3 && IsMatching(_mapDataManager->getTileSlot(c, row), code); ++c)
        ++count;
    return count;
}

int32_t RandomBlockPlaceController::ColLineCheck(int32_t col, int32_t row, const std::string& code) const {
    int32_t count = 1;
    for (int32_t r = row - 1; count < 3 && IsMatching(_mapDataManager->getTileSlot(col, r), code); --r)
        ++count;
    for (int32_t r = row + 1; count < 3 && IsMatching(_mapDataManager->getTileSlot(col, r), code); ++r)
        ++count;
    return count;
}

bool RandomBlockPlaceController::Is2By2Matching(TileSlot* slot, const std::string& code) {
    using Query = std::vector<TileSlot*>& (MapDataManager::*)(TileSlot*, std::vector<TileSlot*>&) const;
    static constexpr Query kSquares[4] = {
        &MapDataManager::GetRightUnderClockWiseTile, &MapDataManager::GetRightTopClockWiseTile,
        &MapDataManager::GetLeftUnderClockWiseTile, &MapDataManager::GetLeftTopClockWiseTile};
    for (Query query : kSquares) {
        (_mapDataManager->*query)(slot, checkedTileFor2by2);
        // Fewer than four tiles cannot form the square, so this corner is passed over.
        if (checkedTileFor2by2.size() < 4)
            continue;
        bool all = true;
        // Index 0 is skipped because it stands for the cell being filled, whose block is not
        // placed yet; the other three must carry the code.
        for (size_t i = 1; i < checkedTileFor2by2.size() && all; ++i)
            all = IsMatching(checkedTileFor2by2[i], code);
        if (all)
            return true;
    }
    return false;
}

std::string RandomBlockPlaceController::GetCode(TileSlot* slot) {
    std::vector<std::string> rejected;
    std::string code;
    for (int32_t draw = 1;; ++draw) {
        code = _blockFactory->GetGeneralBlockCodeByPercent();
        if (RowLineCheck(slot->col(), slot->row(), code) <= 2 &&
            ColLineCheck(slot->col(), slot->row(), code) <= 2 && !Is2By2Matching(slot, code))
            return code;
        // Tested only after a draw has failed, so the loop ends even where no colour fits. With a
        // count of 4, the draw that fails after five different codes were rejected is kept, if the
        // limit of 12 draws does not come first.
        if (draw >= MAX_DRAWS || static_cast<int32_t>(rejected.size()) > _allDropBlockCount)
            return code;
        // Each code is stored once; repeats of a heavily weighted colour must not use up the
        // allowance for different codes.
        if (std::find(rejected.begin(), rejected.end(), code) == rejected.end())
            rejected.push_back(code);
    }
}
