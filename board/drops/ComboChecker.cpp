#include "board/drops/ComboChecker.h"

#include <algorithm>

#include "board/drops/MatchScan.h"
#include "board/drops/MatchingAroundObstacleController.h"
#include "board/drops/MatchingController.h"
#include "board/drops/SpecialBlockMakeData.h"
#include "board/model/Block.h"
#include "board/model/IBoardContext.h"
#include "board/model/MapDataManager.h"
#include "board/tiles/TileSlot.h"
#include "board/turn/HintController.h"
#include "board/turn/LogicDispatcher.h"
#include "data/defines/GameDefine.h"

ComboChecker::ComboChecker() {
    for (auto* list : {&_matchingSlots, &_listContainedBubbleBlock, &_hasLayerdObtacleTiles, &_rowList,
                       &_colList, &_crossList, &_squareSet, &_neighbours, &_sorted})
        list->reserve(16);
}

void ComboChecker::LevelStart() {
    _map = context->map();
    if (!_map)
        return;
    for (TileSlot* cell : _map->GetAllSlots()) cell->SetComboChecker(this);
    _listening = true;
}

void ComboChecker::LevelFinish() {
    if (!_map || !_listening)
        return;
    for (TileSlot* cell : _map->GetAllSlots()) cell->SetComboChecker(nullptr);
    _listening = false;
}

void ComboChecker::OnBlockArriveDropHandler(TileSlot* cell) {
    _keySlot = cell;
    ComboCheck();
}

bool ComboChecker::ComboCheckOnLevelStart() {
    if (!_map)
        _map = context->map();
    bool found = false;
    for (int32_t r = GameDefine::CURRENT_MAX_ROW; r >= GameDefine::CURRENT_MIN_ROW; --r) {
        for (int32_t c = GameDefine::CURRENT_MIN_COL; c <= GameDefine::CURRENT_MAX_COL; ++c) {
            TileSlot* cell = _map->getTileSlot(c, r);
            if (!cell || !MatchingController::CanMatchingBlock(cell->connectedBlock()))
                continue;
            _keySlot = cell;
            if (ComboCheck())
                found = true;
        }
    }
    return found;
}

void ComboChecker::AddUnique(std::vector<TileSlot*>& list, TileSlot* cell) {
    MatchScan::AddUnique(list, cell);
}

void ComboChecker::NoteBubble(TileSlot* cell) {
    MatchScan::NoteBubble(cell, _listContainedBubbleBlock);
}

ComboChecker::MatchKey ComboChecker::KeyOf(const TileSlot* a) {
    const Block* ba = a ? a->connectedBlock() : nullptr;
    if (!MatchingController::CanMatchingBlock(ba))
        return {};
    return {&ba->Matching_Code()};
}

bool ComboChecker::Matches(const MatchKey& key, const TileSlot* b) const {
    // MatchingController::IsMatching and the landing test. It runs for every neighbour at every
    // step of every landing bounce, so the key's half is worked out once per scan (nothing
    // changes while a check looks), and the colour, the test that fails most, comes first.
    if (!key.code || !b)
        return false;
    // Nothing on the board changes while the shapes are looked for, so each cell is tested once
    // per key and check: the squares and runs of one check share most of their cells.
    if (key.code != _memoKeyCode) {
        _memoKeyCode = key.code;
        NextMemoEpoch();
    }
    const bool onBoard = MapDataManager::IsInBoard(b->col(), b->row());
    const size_t at = onBoard ? static_cast<size_t>(b->col() * GameDefine::MAX_ROW + b->row()) : 0;
    if (onBoard && _memoStamp[at] == _memoEpoch)
        return _memoValue[at];
    const bool result = MatchesUncached(key, b);
    if (onBoard) {
        _memoStamp[at] = _memoEpoch;
        _memoValue[at] = result;
    }
    return result;
}

void ComboChecker::NextMemoEpoch() const {
    if (++_memoEpoch == 0) {
        _memoStamp.fill(0);
        _memoEpoch = 1;
    }
}

bool ComboChecker::MatchesUncached(const MatchKey& key, const TileSlot* b) const {
    const Block* bb = b->connectedBlock();
    if (!bb || !MatchScan::SameCode(*key.code, bb->Matching_Code()) ||
        !MatchingController::CanMatchingBlock(bb))
        return false;
    const engine::Vector3 blockPos = bb->gameObject()->transform().localPosition();
    const engine::Vector3 cellPos = b->gameObject()->transform().localPosition();
    return !(engine::Vector2::Distance(blockPos, cellPos) > LANDED_DISTANCE);
}

int32_t ComboChecker::LineCheck(const TileSlot* base, Coordi from, Coordi step, int32_t max,
                                std::vector<TileSlot*>& list) {
    // The list starts with the key cell even when the run is scanned through another cell.
    list.clear();
    list.push_back(_keySlot);
    NoteBubble(_keySlot);
    // Every run of a check is scanned with the key's colour, worked out once per check.
    const MatchKey key = base == _keySlot ? _key : KeyOf(base);
    return MatchScan::CountRun(
        *_map, from, step, max, [this, &key](const TileSlot* cell) { return Matches(key, cell); }, list,
        _listContainedBubbleBlock);
}

int32_t ComboChecker::RunLength(Coordi from, Coordi step, int32_t max) const {
    // The walk of MatchScan::CountRun, counting only: backwards, then forwards, each way until a
    // cell that does not match, at most `max` cells in all. A cell of another colour ends a run
    // whatever else holds, and most runs end on one. The key's four neighbours were told apart
    // by colour before (_sameColourAround): the first cell each way is not read again.
    const bool aroundKey = from.col == _keySlot->col() && from.row == _keySlot->row();
    int32_t count = 1;
    auto walk = [&](int32_t dc, int32_t dr, int32_t sign) {
        if (count >= max)
            return;
        int32_t c = from.col + dc, r = from.row + dr;
        const TileSlot* cell = _map->getTileSlot(c, r);
        bool same = aroundKey ? (_sameColourAround & AroundBit(step, sign)) != 0 : SameColourAsKey(cell);
        while (same && Matches(_key, cell)) {
            if (++count >= max)
                return;
            c += dc;
            r += dr;
            cell = _map->getTileSlot(c, r);
            same = SameColourAsKey(cell);
        }
    };
    walk(-step.col, -step.row, -1);
    walk(step.col, step.row, 1);
    return count;
}

bool ComboChecker::SameColourAsKey(const TileSlot* cell) const {
    const Block* b = cell ? cell->connectedBlock() : nullptr;
    return b && MatchScan::SameCode(*_key.code, b->Matching_Code());
}

uint8_t ComboChecker::AroundBit(Coordi step, int32_t sign) {
    // The order of the neighbours in CheckByOrder: left, right, below, above.
    const int32_t index = step.col != 0 ? (sign < 0 ? 0 : 1) : (sign < 0 ? 2 : 3);
    return static_cast<uint8_t>(1u << index);
}

int32_t ComboChecker::RowLineCheck(const TileSlot* base, int32_t col, int32_t row, int32_t max,
                                   std::vector<TileSlot*>& list) {
    return LineCheck(base, {col, row}, {1, 0}, max, list);
}

int32_t ComboChecker::ColLineCheck(const TileSlot* base, int32_t col, int32_t row, int32_t max,
                                   std::vector<TileSlot*>& list) {
    return LineCheck(base, {col, row}, {0, 1}, max, list);
}

bool ComboChecker::CheckCrossMatching(const TileSlot* c) const {
    const std::string& code = c->Matching_code();
    static constexpr Coordi kDirs[4] = {{-1, 0}, {0, -1}, {0, 1}, {1, 0}};
    for (Coordi d : kDirs) {
        TileSlot* n = _map->getTileSlot(c->col() + d.col, c->row() + d.row);
        if (!n || !MatchScan::SameCode(n->Matching_code(), code))
            return false;
    }
    return true;
}

bool ComboChecker::Check3By3() {
    auto take = [&](const std::vector<TileSlot*>& withoutKey, const std::vector<TileSlot*>& rest) {
        _matchingSlots.clear();
        for (TileSlot* c : withoutKey)
            if (c != _keySlot)
                AddUnique(_matchingSlots, c);
        for (TileSlot* c : rest) AddUnique(_matchingSlots, c);
    };
    const int32_t h = static_cast<int32_t>(_rowList.size());
    const int32_t v = static_cast<int32_t>(_colList.size());
    if (h >= 3 && v >= 3) {
        take(_rowList, _colList);
        return true;
    }
    if (h >= 3) {
        for (TileSlot* c : _rowList) {
            const int32_t count =
                ColLineCheck(_keySlot, c->col(), c->row(), MatchingController::MAX_STREAK, _crossList);
            if (count < 3)
                continue;
            if (CheckCrossMatching(c))
                return false;
            take(_rowList, _crossList);
            _colStreak = count;
            _rowStreak = h;
            return true;
        }
        return false;
    }
    if (v >= 3) {
        for (TileSlot* c : _colList) {
            const int32_t count = RowLineCheck(_keySlot, c->col(), c->row(), 4, _crossList);
            if (count < 3)
                continue;
            if (CheckCrossMatching(c))
                return false;
            take(_colList, _crossList);
            _colStreak = v;
            _rowStreak = count;
            return true;
        }
    }
    return false;
}

bool ComboChecker::Is2By2Matching(TileSlot* k) {
    static constexpr Coordi kUpperLeft[4] = {{-1, 1}, {0, 1}, {0, 0}, {-1, 0}};
    const MatchKey key = k == _keySlot ? _key : KeyOf(k);
    for (Coordi o : kUpperLeft) {
        TileSlot* upperLeft = _map->getTileSlot(k->col() + o.col, k->row() + o.row);
        if (!upperLeft)
            continue;
        // The square's cells in the order of GetRightUnderClockWiseTile (its corners never repeat),
        // without building the list.
        const int32_t c = upperLeft->col(), r = upperLeft->row();
        TileSlot* const square[4] = {upperLeft, _map->getTileSlot(c + 1, r), _map->getTileSlot(c + 1, r - 1),
                                     _map->getTileSlot(c, r - 1)};
        _squareSet.clear();
        _squareSet.push_back(k);
        NoteBubble(_keySlot);
        for (TileSlot* cell : square) {
            if (!cell)
                continue;
            if (_squareSet.size() >= 4)
                break;
            if (cell == k || !Matches(key, cell))
                continue;
            NoteBubble(cell);
            AddUnique(_squareSet, cell);
        }
        if (_squareSet.size() < 4)
            continue;
        _matchingSlots = _squareSet;
        // At most one more cell of the colour joins the square.
        for (size_t i = 0; i < _squareSet.size(); ++i) {
            _map->getTileSlot4Dir(_squareSet[i], _neighbours);
            for (TileSlot* n : _neighbours) {
                if (!Matches(key, n) ||
                    std::find(_matchingSlots.begin(), _matchingSlots.end(), n) != _matchingSlots.end())
                    continue;
                NoteBubble(n);
                _matchingSlots.push_back(n);
                return true;
            }
        }
        return true;
    }
    return false;
}

MATCHING_TYPE ComboChecker::CheckByOrder() {
    const int32_t col = _keySlot->col(), row = _keySlot->row();
    // No neighbour on either line matches: every 2x2 square around the key holds one of those
    // neighbours, so no shape can form. Most landing steps end here, before any line is built
    // (what a failed check noted is never read). The colour alone settles most of them: a
    // neighbour of another colour never matches, whatever its state or place.
    {
        static constexpr Coordi kDirs[4] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
        const Block* keyBlock = _keySlot->connectedBlock();
        if (!keyBlock)
            return MATCHING_TYPE::FAIL;
        const std::string& keyCode = keyBlock->Matching_Code();
        TileSlot* sameColour[4];
        size_t sameColourCount = 0;
        _sameColourAround = 0;
        for (size_t i = 0; i < 4; ++i) {
            TileSlot* n = _map->getTileSlot(col + kDirs[i].col, row + kDirs[i].row);
            const Block* nb = n ? n->connectedBlock() : nullptr;
            if (nb && MatchScan::SameCode(keyCode, nb->Matching_Code())) {
                sameColour[sameColourCount++] = n;
                _sameColourAround = static_cast<uint8_t>(_sameColourAround | (1u << i));
            }
        }
        if (sameColourCount == 0)
            return MATCHING_TYPE::FAIL;
        _key = KeyOf(_keySlot);
        bool any = false;
        for (size_t i = 0; i < sameColourCount && !any; ++i) any = Matches(_key, sameColour[i]);
        if (!any)
            return MATCHING_TYPE::FAIL;
    }
    // Neither line reaches three and one of them is the key alone: no run, and every square
    // around the key holds a neighbour of that line, so the key's square fails and nothing is
    // left for the squares of the runs' cells to join. The lengths alone decide it, before the
    // lines are listed.
    // Only whether a length is 1, 2 or at least 3 matters here, so the walks stop at 3, and
    // the second one at the length that decides.
    {
        const int32_t most = std::min<int32_t>(MatchingController::MAX_STREAK, 3);
        const int32_t across = RunLength({col, row}, {1, 0}, most);
        if (across < 3) {
            const int32_t upDown =
                RunLength({col, row}, {0, 1}, across == 1 ? most : std::min<int32_t>(most, 2));
            if (upDown < 3 && (across == 1 || upDown == 1))
                return MATCHING_TYPE::FAIL;
        }
    }
    _rowStreak = RowLineCheck(_keySlot, col, row, MatchingController::MAX_STREAK, _rowList);
    _colStreak = ColLineCheck(_keySlot, col, row, MatchingController::MAX_STREAK, _colList);
    if (_rowStreak >= 5) {
        _matchingSlots = _rowList;
        return MATCHING_TYPE::M_5_BY_1;
    }
    if (_colStreak >= 5) {
        _matchingSlots = _colList;
        return MATCHING_TYPE::M_1_BY_5;
    }
    if (Check3By3())
        return MATCHING_TYPE::M_3_BY_3;
    if (_rowStreak >= 4) {
        _matchingSlots = _rowList;
        return MATCHING_TYPE::M_4_BY_1;
    }
    if (_colStreak >= 4) {
        _matchingSlots = _colList;
        return MATCHING_TYPE::M_1_BY_4;
    }
    if (Is2By2Matching(_keySlot)) {
        _rowStreak = 2;
        _colStreak = 2;
        return MATCHING_TYPE::M_2_BY_2;
    }
    MATCHING_TYPE type = MATCHING_TYPE::FAIL;
    if (_rowStreak >= 3) {
        _matchingSlots = _rowList;
        type = MATCHING_TYPE::DEFAULT;
    } else if (_colStreak >= 3) {
        _matchingSlots = _colList;
        type = MATCHING_TYPE::DEFAULT;
    }
    for (size_t i = 0; i < _matchingSlots.size(); ++i)
        if (Is2By2Matching(_matchingSlots[i]))
            type = MATCHING_TYPE::M_2_BY_2;
    return type;
}

void ComboChecker::FindKeySlot() {
    std::stable_sort(_matchingSlots.begin(), _matchingSlots.end(),
                     [](const TileSlot* a, const TileSlot* b) { return a->col() < b->col(); });
    while (true) {
        TileSlot* pick = nullptr;
        for (TileSlot* cell : _matchingSlots) {
            if (std::find(_hasLayerdObtacleTiles.begin(), _hasLayerdObtacleTiles.end(), cell) !=
                _hasLayerdObtacleTiles.end())
                continue;
            if (!pick || cell->row() > pick->row())
                pick = cell;
        }
        if (!pick) {
            bool allTnt = !_matchingSlots.empty();
            for (TileSlot* cell : _matchingSlots)
                allTnt = allTnt && IsPieceKind(cell->connectedBlock(), PIECE_KIND::TNT);
            if (allTnt)
                _keySlot = _matchingSlots.front();
            else
                _matching_type = MATCHING_TYPE::FAIL;
            return;
        }
        Block* b = pick->connectedBlock();
        if (b && !b->GetBlockCover() && !IsPieceKind(b, PIECE_KIND::TNT)) {
            _keySlot = pick;
            return;
        }
        _hasLayerdObtacleTiles.push_back(pick);
    }
}

void ComboChecker::RemoveMathingBlocks() {
    MatchScan::RemoveMatchingBlocks(_matching_type, _matchingSlots);
}

bool ComboChecker::ComboCheck() {
    if (!_map)
        _map = context->map();
    if (!_keySlot || !_map)
        return false;
    // A new check: what the last one found of each cell no longer holds.
    _memoKeyCode = nullptr;
    NextMemoEpoch();
    _matchingSlots.clear();
    _listContainedBubbleBlock.clear();
    _hasLayerdObtacleTiles.clear();
    _rowStreak = 1;
    _colStreak = 1;

    _matching_type = CheckByOrder();
    if (_matching_type == MATCHING_TYPE::FAIL)
        return false;
    // The key's code before FindKeySlot may move the key (a check changes nothing on the board).
    _matchingCode = _keySlot->Matching_code();

    LogicDispatcher* gm = context->dispatcher();
    if (gm)
        if (HintController* hint = gm->findController<HintController>())
            hint->StopTimer();

    if (!_listContainedBubbleBlock.empty())
        _matching_type = MATCHING_TYPE::DEFAULT;
    if (_matching_type != MATCHING_TYPE::DEFAULT)
        FindKeySlot();
    IsComboForShuffleCheck = true;
    if (_matching_type != MATCHING_TYPE::FAIL) {
        RemoveMathingBlocks();
        MatchingAroundObstacleController::Instance()->Check(_matchingSlots);
    }

    MatchScan::RequestSpecialBlockMake(
        {_keySlot, _matchingSlots, _colStreak, _rowStreak, _matching_type, _matchingCode, true});
    return true;
}
