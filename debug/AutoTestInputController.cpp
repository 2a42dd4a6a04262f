#include "debug/AutoTestInputController.h"

#include <algorithm>

#include "board/Block.h"
#include "board/InputController.h"
#include "board/MapDataManager.h"
#include "board/MatchingController.h"
#include "board/SpecialBlock.h"
#include "board/TileSlot.h"
#include "board/TurnCompleteController.h"
#include "data/GameDefine.h"
#include "engine/Random.h"
#include "level/GameManager.h"
#include "level/IngameDataStorage.h"

AutoTestInputController::AutoTestInputController() {
    for (auto& list : _allMatchingEnableSlots) list.reserve(32);
    _rowCheckList.reserve(9);
    _colCheckList.reserve(9);
    checkedTileFor2by2.reserve(8);
    _neighbours.reserve(4);
}

MapDataManager* AutoTestInputController::Map() {
    if (!_mapDataManager)
        _mapDataManager = MapDataManager::Instance();
    return _mapDataManager.Get();
}

bool AutoTestInputController::Check() {
    for (auto& list : _allMatchingEnableSlots) list.clear();
    const bool playedBefore = _playedKind >= 0;
    _playedKind = -1;
    if (!Map())
        return true;
    // A swap the board refused leaves every cell and the moves as they were. Such a swap is never
    // played again until the board changes, so a rule on which this player and the board disagree
    // ends the run as stuck instead of repeating the swap for ever.
    BoardKey(_boardKey);
    if (playedBefore && _boardKey == _boardKeyAtPlay)
        _refusedSwaps.push_back(_played);
    else if (_boardKey != _boardKeyAtPlay)
        _refusedSwaps.clear();
    for (int32_t row = GameDefine::CURRENT_MAX_ROW; row >= GameDefine::CURRENT_MIN_ROW; --row)
        for (int32_t col = GameDefine::CURRENT_MIN_COL; col <= GameDefine::CURRENT_MAX_COL; ++col) {
            CheckLeftRight(col, row);
            CheckUpDown(col, row);
        }
    Swap();
    return true;
}

void AutoTestInputController::CheckLeftRight(int32_t col, int32_t row) {
    MapDataManager* map = Map();
    CheckPair(map->getTileSlot(col, row), map->getTileSlot(col + 1, row));
}

void AutoTestInputController::CheckUpDown(int32_t col, int32_t row) {
    MapDataManager* map = Map();
    CheckPair(map->getTileSlot(col, row), map->getTileSlot(col, row - 1));
}

void AutoTestInputController::CheckPair(TileSlot* first, TileSlot* second) {
    if (CheckMixBlocks(first, second))
        return;
    if (!IsSwapEnable(first, second))
        return;
    _trialA = first;
    _trialB = second;
    MatchingCheck(first, second);
    MatchingCheck(second, first);
    _trialA = _trialB = nullptr;
}

const Block* AutoTestInputController::BlockOf(const TileSlot* cell) const {
    if (!cell)
        return nullptr;
    if (cell == _trialA)
        return _trialB->connectedBlock();
    if (cell == _trialB)
        return _trialA->connectedBlock();
    return cell->connectedBlock();
}

const std::string& AutoTestInputController::MatchingCodeOf(const TileSlot* cell) const {
    static const std::string kNone;
    const Block* block = BlockOf(cell);
    return block ? block->Matching_Code() : kNone;
}

bool AutoTestInputController::CheckMixBlocks(TileSlot* first, TileSlot* second) {
    if (!IsTheSwapEnableSpecial(first) || !IsTheSwapEnableSpecial(second))
        return false;
    // Only what the board's matching step combines: a special under a cover (a bubble moves with
    // its block, so the pair is swappable) does not combine, and the swap is examined for lines
    // like any other.
    if (!MatchingController::IsMixBlockEnable(second->connectedBlock(), first->connectedBlock()))
        return false;
    AddMatchingEnableTiles(MIX, first, second);
    return true;
}

void AutoTestInputController::MatchingCheck(TileSlot* cell, TileSlot* partner) {
    if (!IsHintEnable(cell))
        return;
    const int32_t rowCount = RowLineCheck(cell);
    const int32_t colCount = ColLineCheck(cell);
    int32_t kind = -1;
    if (rowCount >= 5 || colCount >= 5)
        kind = WILD;
    else if (Check3By3(rowCount, colCount))
        kind = TNT;
    else if (rowCount >= 4 || colCount >= 4)
        kind = ROCKET;
    else if (SquarePossible(cell, rowCount, colCount) && Is2By2Matching(cell))
        kind = BOOMERANG;
    else if (rowCount >= 3 || colCount >= 3)
        kind = BASIC;
    if (kind >= 0)
        AddMatchingEnableTiles(kind, cell, partner);
}

int32_t AutoTestInputController::RowLineCheck(TileSlot* cell) {
    MapDataManager* map = Map();
    _rowCheckList.clear();
    _rowCheckList.push_back(BlockOf(cell));
    const LineColour colour = ColourOf(cell);
    for (int32_t c = cell->col() - 1;; --c) {
        const Block* next = colour.Matches(BlockOf(map->getTileSlot(c, cell->row())));
        if (!next)
            break;
        _rowCheckList.push_back(next);
    }
    for (int32_t c = cell->col() + 1;; ++c) {
        const Block* next = colour.Matches(BlockOf(map->getTileSlot(c, cell->row())));
        if (!next)
            break;
        _rowCheckList.push_back(next);
    }
    return static_cast<int32_t>(_rowCheckList.size());
}

int32_t AutoTestInputController::ColLineCheck(TileSlot* cell) {
    MapDataManager* map = Map();
    _colCheckList.clear();
    _colCheckList.push_back(BlockOf(cell));
    const LineColour colour = ColourOf(cell);
    for (int32_t r = cell->row() - 1;; --r) {
        const Block* next = colour.Matches(BlockOf(map->getTileSlot(cell->col(), r)));
        if (!next)
            break;
        _colCheckList.push_back(next);
    }
    for (int32_t r = cell->row() + 1;; ++r) {
        const Block* next = colour.Matches(BlockOf(map->getTileSlot(cell->col(), r)));
        if (!next)
            break;
        _colCheckList.push_back(next);
    }
    return static_cast<int32_t>(_colCheckList.size());
}

AutoTestInputController::LineColour AutoTestInputController::ColourOf(const TileSlot* cell) const {
    const Block* block = BlockOf(cell);
    return {block && block->IsMatchingBlock() ? &block->Matching_Code() : nullptr};
}

const Block* AutoTestInputController::LineColour::Matches(const Block* other) const {
    if (!code || !other || !other->IsMatchingBlock())
        return nullptr;
    const std::string& own = other->Matching_Code();
    return (&own == code || own == *code) ? other : nullptr;
}

bool AutoTestInputController::Check3By3(int32_t rowCount, int32_t colCount) {
    return rowCount >= 3 && colCount >= 3;
}

bool AutoTestInputController::SquarePossible(const TileSlot* cell, int32_t rowCount, int32_t colCount) const {
    // Every square around a cell holds one neighbour of its row and one of its column. For a
    // matching block the lines tested those neighbours against its code already: a line of one
    // leaves no square. (A special that does not match has lines of one and is asked anyway.)
    return !CanMatchingBlock(cell) || (rowCount > 1 && colCount > 1);
}

bool AutoTestInputController::Is2By2Matching(TileSlot* cell) {
    MapDataManager* map = Map();
    const std::string& code = MatchingCodeOf(cell);
    if (code.empty())
        return false;
    map->GetRightUnderClockWiseTile(cell, checkedTileFor2by2);
    if (LoopFor2By2Matching(cell, code))
        return true;
    map->GetRightTopClockWiseTile(cell, checkedTileFor2by2);
    if (LoopFor2By2Matching(cell, code))
        return true;
    map->GetLeftUnderClockWiseTile(cell, checkedTileFor2by2);
    if (LoopFor2By2Matching(cell, code))
        return true;
    map->GetLeftTopClockWiseTile(cell, checkedTileFor2by2);
    return LoopFor2By2Matching(cell, code);
}

bool AutoTestInputController::LoopFor2By2Matching(TileSlot* cell, const std::string& code) {
    int32_t matching = 0;
    for (TileSlot* t : checkedTileFor2by2)
        if (t != cell && IsMatching(t, code))
            ++matching;
    if (matching < 3)
        return false;
    // The square's first matching neighbour joins the list, as the board's own square search
    // does; nothing here reads it.
    MapDataManager* map = Map();
    const size_t squareSize = checkedTileFor2by2.size();
    for (size_t i = 0; i < squareSize; ++i) {
        map->getTileSlot4Dir(checkedTileFor2by2[i], _neighbours);
        for (TileSlot* n : _neighbours)
            if (IsMatching(n, code) && std::find(checkedTileFor2by2.begin(), checkedTileFor2by2.end(), n) ==
                                           checkedTileFor2by2.end()) {
                checkedTileFor2by2.push_back(n);
                return true;
            }
    }
    return true;
}

bool AutoTestInputController::CanMatchingBlock(const TileSlot* cell) const {
    const Block* block = BlockOf(cell);
    return block && block->IsMatchingBlock();
}

bool AutoTestInputController::IsMatching(const TileSlot* a, const TileSlot* b) const {
    if (!CanMatchingBlock(a) || !CanMatchingBlock(b))
        return false;
    return MatchingCodeOf(a) == MatchingCodeOf(b);
}

bool AutoTestInputController::IsMatching(const TileSlot* cell, const std::string& code) const {
    if (!CanMatchingBlock(cell))
        return false;
    const std::string& own = MatchingCodeOf(cell);
    return !own.empty() && own == code;
}

bool AutoTestInputController::IsTheSwapEnable(const TileSlot* cell) {
    const Block* block = cell ? cell->connectedBlock() : nullptr;
    return block && block->IsDropEnableBlock() && block->IsMatchingBlock();
}

bool AutoTestInputController::IsTheSwapEnableSpecial(const TileSlot* cell) {
    const Block* block = cell ? cell->connectedBlock() : nullptr;
    return block && dynamic_cast<const SpecialBlock*>(block) && block->IsDropEnableBlock();
}

bool AutoTestInputController::IsHintEnable(const TileSlot* cell) const {
    const Block* block = BlockOf(cell);
    return block && block->IsDropEnableBlock() &&
           (block->IsMatchingBlock() || dynamic_cast<const SpecialBlock*>(block));
}

bool AutoTestInputController::IsSwapEnable(const TileSlot* a, const TileSlot* b) {
    return IsTheSwapEnable(a) && IsTheSwapEnable(b);
}

void AutoTestInputController::AddMatchingEnableTiles(int32_t key, TileSlot* owner, TileSlot* sub) {
    for (const MatchingEnableSlotData& refused : _refusedSwaps)
        if ((refused.owenr == owner && refused.sub == sub) || (refused.owenr == sub && refused.sub == owner))
            return;
    _allMatchingEnableSlots[static_cast<size_t>(key)].push_back({owner, sub});
}

void AutoTestInputController::BoardKey(BoardState& out) {
    out.cells.clear();
    MapDataManager* map = Map();
    for (int32_t row = GameDefine::CURRENT_MIN_ROW; row <= GameDefine::CURRENT_MAX_ROW; ++row)
        for (int32_t col = GameDefine::CURRENT_MIN_COL; col <= GameDefine::CURRENT_MAX_COL; ++col) {
            const TileSlot* cell = map->getTileSlot(col, row);
            const Block* block = cell ? cell->connectedBlock() : nullptr;
            out.cells.push_back(block);
            out.cells.push_back(block ? block->GetBlockCover() : nullptr);
        }
    // Every swap the board takes spends a move, so the count tells a played turn from a refused
    // one even when pooled blocks come back to the same cells.
    const IngameDataStorage* storage = IngameDataStorage::Instance();
    out.moves = storage ? storage->moveCount.Value() : 0;
}

void AutoTestInputController::SwapData(TileSlot* a, TileSlot* b) {
    Block* first = a->disconnectBlock();
    Block* second = b->disconnectBlock();
    a->connectBlock(second);
    b->connectBlock(first);
}

const MatchingEnableSlotData* AutoTestInputController::GetSwapTargetForMatching() {
    for (int32_t key = MIX; key <= BASIC; ++key) {
        const auto& list = _allMatchingEnableSlots[static_cast<size_t>(key)];
        if (list.empty())
            continue;
        _playedKind = key;
        return &list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
    }
    return nullptr;
}

void AutoTestInputController::Swap() {
    const MatchingEnableSlotData* target = GetSwapTargetForMatching();
    if (!target)
        return;
    InputController* input = inputController;
    if (!input)
        if (GameManager* gm = GameManager::Instance())
            input = gm->findController<InputController>();
    if (!input) {
        _playedKind = -1;
        return;
    }
    _played = *target;
    _boardKeyAtPlay = _boardKey;
    if (TurnCompleteController* turn = TurnCompleteController::Current())
        turn->IS_TURN_COMPLETE = false;
    // The player's own path: the exchange in the board data, the swap animation and effect, and
    // MATCHING with (owner, partner) when the partner's block has arrived.
    input->CheckSelectedTiles(_played.owenr, _played.sub);
}
