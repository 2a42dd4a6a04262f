#include "debug/AutoTestInputController.h"

#include <algorithm>

#include "board/drops/MatchingController.h"
#include "board/model/Block.h"
#include "board/model/MapDataManager.h"
#include "board/model/SpecialBlock.h"
#include "board/tiles/TileSlot.h"
#include "board/turn/InputController.h"
#include "board/turn/TurnCompleteController.h"
#include "data/defines/GameDefine.h"
#include "engine/core/Random.h"
#include "level/flow/GameManager.h"
#include "level/flow/IngameDataStorage.h"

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
    TakeView();
    for (int32_t row = GameDefine::CURRENT_MAX_ROW; row >= GameDefine::CURRENT_MIN_ROW; --row)
        for (int32_t col = GameDefine::CURRENT_MIN_COL; col <= GameDefine::CURRENT_MAX_COL; ++col) {
            CheckLeftRight(col, row);
            CheckUpDown(col, row);
        }
    // The other moves only when nothing else is on offer: a board that has a line to make plays
    // exactly as it always did (the same candidates, the same draws of the random source).
    const bool none = std::all_of(_allMatchingEnableSlots.begin(), _allMatchingEnableSlots.begin() + OTHER,
                                  [](const auto& list) { return list.empty(); });
    if (none) {
        MapDataManager* map = Map();
        for (int32_t row = GameDefine::CURRENT_MAX_ROW; row >= GameDefine::CURRENT_MIN_ROW; --row)
            for (int32_t col = GameDefine::CURRENT_MIN_COL; col <= GameDefine::CURRENT_MAX_COL; ++col) {
                TileSlot* cell = map->getTileSlot(col, row);
                CheckOtherPair(cell, map->getTileSlot(col + 1, row));
                CheckOtherPair(cell, map->getTileSlot(col, row - 1));
            }
    }
    _viewTaken = false;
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
    BeginTrial(first, second);
    MatchingCheck(first, second);
    MatchingCheck(second, first);
    EndTrial();
}

void AutoTestInputController::BeginTrial(TileSlot* first, TileSlot* second) {
    _trialA = first;
    _trialB = second;
    _trialIndexA = ViewIndex(first->col(), first->row());
    _trialIndexB = ViewIndex(second->col(), second->row());
}

void AutoTestInputController::EndTrial() {
    _trialA = _trialB = nullptr;
    _trialIndexA = _trialIndexB = -1;
}

void AutoTestInputController::CheckOtherPair(TileSlot* first, TileSlot* second) {
    // What the board swaps: two pieces that can move. Pairs the first pass examined are left out.
    const Piece a = PieceOf(first), b = PieceOf(second);
    if (!a.block || !b.block || !a.dropEnable || !b.dropEnable)
        return;
    if ((a.special && b.special) || (a.matching && b.matching))
        return;
    // The board's matching step combines a UFO with a coloured block (no cover on either).
    if (MatchingController::IsMixBlockEnable(b.block, a.block)) {
        AddMatchingEnableTiles(OTHER, first, second);
        return;
    }
    BeginTrial(first, second);
    if (MatchKind(first) >= 0)
        AddMatchingEnableTiles(OTHER, first, second);
    else if (MatchKind(second) >= 0)
        AddMatchingEnableTiles(OTHER, second, first);
    EndTrial();
}

void AutoTestInputController::TakeView() {
    _codes.clear();
    _view.fill(Piece{});
    MapDataManager* map = Map();
    for (int32_t col = 0; col < GameDefine::MAX_COL; ++col)
        for (int32_t row = 0; row < GameDefine::MAX_ROW; ++row) {
            const TileSlot* cell = map->getTileSlot(col, row);
            _view[static_cast<size_t>(ViewIndex(col, row))] =
                PieceOfBlock(cell ? cell->connectedBlock() : nullptr);
        }
    _viewTaken = true;
}

AutoTestInputController::Piece AutoTestInputController::PieceOfBlock(const Block* block) const {
    Piece piece;
    if (!block)
        return piece;
    piece.block = block;
    piece.code = CodeNumber(block->Matching_Code());
    piece.matching = block->IsMatchingBlock();
    piece.dropEnable = block->IsDropEnableBlock();
    piece.special = SpecialOf(block) != nullptr;
    return piece;
}

int32_t AutoTestInputController::CodeNumber(const std::string& code) const {
    if (code.empty())
        return 0;
    for (size_t i = 0; i < _codes.size(); ++i)
        if (_codes[i] == code)
            return static_cast<int32_t>(i) + 1;
    _codes.push_back(code);
    return static_cast<int32_t>(_codes.size());
}

AutoTestInputController::Piece AutoTestInputController::PieceAt(int32_t col, int32_t row) const {
    if (_viewTaken)
        return ViewPiece(ViewIndex(col, row));
    const MapDataManager* map = _mapDataManager.Get();
    const TileSlot* cell = map ? map->getTileSlot(col, row) : nullptr;
    if (!cell)
        return {};
    if (cell == _trialA)
        cell = _trialB;
    else if (cell == _trialB)
        cell = _trialA;
    return PieceOfBlock(cell->connectedBlock());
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
    if (const int32_t kind = MatchKind(cell); kind >= 0)
        AddMatchingEnableTiles(kind, cell, partner);
}

int32_t AutoTestInputController::MatchKind(TileSlot* cell) {
    if (!IsHintEnable(cell))
        return -1;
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
    return kind;
}

int32_t AutoTestInputController::RowLineCheck(TileSlot* cell) {
    return LineLength(cell->col(), cell->row(), 1, 0, _rowCheckList);
}

int32_t AutoTestInputController::ColLineCheck(TileSlot* cell) {
    return LineLength(cell->col(), cell->row(), 0, 1, _colCheckList);
}

int32_t AutoTestInputController::LineLength(int32_t col, int32_t row, int32_t dCol, int32_t dRow,
                                            std::vector<const Block*>& line) const {
    // The place itself, then the matching pieces before it (left, or below) one by one, then
    // those after it. A piece that cannot match gives a line of one.
    line.clear();
    if (!_viewTaken) {
        const Piece own = PieceAt(col, row);
        line.push_back(own.block);
        if (!own.matching)
            return 1;
        for (int32_t step : {-1, 1})
            for (int32_t c = col + step * dCol, r = row + step * dRow;; c += step * dCol, r += step * dRow) {
                const Piece next = PieceAt(c, r);
                if (!next.matching || next.code != own.code)
                    break;
                line.push_back(next.block);
            }
        return static_cast<int32_t>(line.size());
    }
    // In the view a step along the line is a fixed step of the index, and the border stops it.
    const int32_t start = ViewIndex(col, row);
    const Piece& own = ViewPiece(start);
    line.push_back(own.block);
    if (!own.matching)
        return 1;
    const int32_t stride = dCol * VIEW_ROWS + dRow;
    for (int32_t i = start - stride;; i -= stride) {
        const Piece& next = ViewPiece(i);
        if (!next.matching || next.code != own.code)
            break;
        line.push_back(next.block);
    }
    for (int32_t i = start + stride;; i += stride) {
        const Piece& next = ViewPiece(i);
        if (!next.matching || next.code != own.code)
            break;
        line.push_back(next.block);
    }
    return static_cast<int32_t>(line.size());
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
    // The four squares that hold the cell, in the registry's order: right and down, right and up,
    // left and down, left and up. A square counts when its three other cells all match the cell's
    // code; the board's edge or an empty cell leaves a square short. The square that counts is
    // looked up in the registry for the bookkeeping of LoopFor2By2Matching.
    const Piece own = PieceOf(cell);
    if (own.code == 0)
        return false;
    using Lookup = std::vector<TileSlot*>& (MapDataManager::*)(TileSlot*, std::vector<TileSlot*>&) const;
    struct Square {
        int32_t dCol, dRow;
        Lookup lookup;
    };
    static constexpr Square kSquares[] = {{1, -1, &MapDataManager::GetRightUnderClockWiseTile},
                                          {1, 1, &MapDataManager::GetRightTopClockWiseTile},
                                          {-1, -1, &MapDataManager::GetLeftUnderClockWiseTile},
                                          {-1, 1, &MapDataManager::GetLeftTopClockWiseTile}};
    for (const Square& square : kSquares)
        if (Square2By2(cell->col(), cell->row(), own.code, square.dCol, square.dRow)) {
            (Map()->*square.lookup)(cell, checkedTileFor2by2);
            return LoopFor2By2Matching(cell, _codes[static_cast<size_t>(own.code - 1)]);
        }
    return false;
}

bool AutoTestInputController::Square2By2(int32_t col, int32_t row, int32_t code, int32_t dCol,
                                         int32_t dRow) const {
    auto matches = [&](int32_t c, int32_t r) {
        const Piece piece = PieceAt(c, r);
        return piece.matching && piece.code == code;
    };
    return matches(col + dCol, row) && matches(col + dCol, row + dRow) && matches(col, row + dRow);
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
    return PieceOf(cell).matching;
}

bool AutoTestInputController::IsMatching(const TileSlot* a, const TileSlot* b) const {
    const Piece first = PieceOf(a), second = PieceOf(b);
    return first.matching && second.matching && first.code == second.code;
}

bool AutoTestInputController::IsMatching(const TileSlot* cell, const std::string& code) const {
    const Piece piece = PieceOf(cell);
    return piece.matching && piece.code != 0 && piece.code == CodeNumber(code);
}

bool AutoTestInputController::IsTheSwapEnable(const TileSlot* cell) const {
    const Piece piece = PieceOf(cell);
    return piece.block && piece.dropEnable && piece.matching;
}

bool AutoTestInputController::IsTheSwapEnableSpecial(const TileSlot* cell) const {
    const Piece piece = PieceOf(cell);
    return piece.block && piece.special && piece.dropEnable;
}

bool AutoTestInputController::IsHintEnable(const TileSlot* cell) const {
    const Piece piece = PieceOf(cell);
    return piece.block && piece.dropEnable && (piece.matching || piece.special);
}

bool AutoTestInputController::IsSwapEnable(const TileSlot* a, const TileSlot* b) const {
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
    for (int32_t key = MIX; key < LENGTH; ++key) {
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
        turn->StartTurn();
    // The player's own path: the exchange in the board data, the swap animation and effect, and
    // MATCHING with (owner, partner) when the partner's block has arrived.
    input->CheckSelectedTiles(_played.owenr, _played.sub);
}
