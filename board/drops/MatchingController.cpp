/*
 * Decides what a swap of two cells does: combine the two blocks, play the matches found at either
 * cell, or report a failed swap. execute tries the combination first, then runs Check on each
 * cell. Check finds the shape with CheckByOrder, removes plain matches, hits the surrounding cells
 * and requests the creation step. The key cell, the streaks and the cell lists are members shared
 * by these methods, and Check must reset them before any scan.
 */
#include "board/drops/MatchingController.h"

#include "board/drops/BlockSpawner.h"
#include "board/drops/MatchScan.h"
#include "board/drops/MatchingAroundObstacleController.h"
#include "board/drops/MixBlockMakeData.h"
#include "board/drops/SpecialBlockMakeData.h"
#include "board/model/Block.h"
#include "board/model/BoardRandom.h"
#include "board/model/IBoardContext.h"
#include "board/model/ILevelPlay.h"
#include "board/model/MapDataManager.h"
#include "board/model/SpecialBlock.h"
#include "board/tiles/TileSlot.h"
#include "board/tiles/TileSlotList.h"
#include "board/turn/LogicDispatcher.h"
#include "board/turn/StepPayload.h"
#include "board/turn/TurnCompleteController.h"

MatchingController::MatchingController() {
    // The lists are cleared and refilled for each check, so the reserved room is used again; a
    // larger match still grows them.
    _matchingSlots.reserve(32);
    _listContainedBubbleBlock.reserve(16);
    _rowList.reserve(8);
    _colList.reserve(8);
    _square.reserve(4);
    _neighbours.reserve(4);
}

MapDataManager* MatchingController::map() const {
    return context->map();
}

bool MatchingController::CanMatchingBlock(const Block* block) {
    return block && block->IsMatchingBlock() && block->currentState == BLOCK_STATE::IDLE;
}

bool MatchingController::IsMatching(const TileSlot* a, const TileSlot* b) {
    if (!a || !b)
        return false;
    const Block* ba = a->connectedBlock();
    const Block* bb = b->connectedBlock();
    // A key block that is not IDLE matches nothing: both its runs stay at 1 and the check ends in
    // FAIL.
    if (!CanMatchingBlock(ba) || !CanMatchingBlock(bb))
        return false;
    return MatchScan::SameCode(ba->Matching_Code(), bb->Matching_Code());
}

bool MatchingController::IsMixBlockEnable(const Block* sel, const Block* sub) {
    if (!sel || !sub)
        return false;
    const bool selSpecial = SpecialOf(sel) != nullptr;
    const bool subSpecial = SpecialOf(sub) != nullptr;
    // Each side must be special or matching by itself; a UFO does not make up for a partner that
    // is neither.
    if (!(selSpecial || sel->IsMatchingBlock()) || !(subSpecial || sub->IsMatchingBlock()))
        return false;
    if (sel->GetBlockCover() || sub->GetBlockCover())
        return false;
    if (selSpecial && subSpecial)
        return true;
    // At least one side is not special here, so a special block that is no UFO does not combine
    // with a coloured one and the swap goes on to the match check.
    return sel->Kind() == PIECE_KIND::UFO || sub->Kind() == PIECE_KIND::UFO;
}

void MatchingController::execute(const ObserverData& data) {
    _IsMatchingSuccess = false;
    const TileSlotList& list = StepPayload<TileSlotList>(data, LOGIC_SEQUENCE::MATCHING);
    if (list.size() != 2)
        throw LogicError(std::string(ToString(LOGIC_SEQUENCE::MATCHING)) + ": a swap hands on two cells");
    TileSlot* first = list.at(0);
    TileSlot* second = list.at(1);
    ILevelPlay* storage = LogicDispatcher::Level();
    LogicDispatcher* gm = context->dispatcher();

    // The block in the second cell becomes sel and the one in the first becomes sub; the mix step
    // receives them in that order.
    Block* sel = second->connectedBlock();
    Block* sub = first->connectedBlock();
    // A combination wins over any match: the cells are not checked, and _IsMatchingSuccess stays
    // false although a move is spent.
    if (IsMixBlockEnable(sel, sub)) {
        if (storage) {
            storage->SaveBigqueryData(BIGQUERY_ACTION::MATCH);
            storage->DecreaseMoveCount();
        }
        ObserverData mix;
        mix.addParams(MixBlockMakeData{sel, sub});
        gm->executeLogic(LOGIC_SEQUENCE::MIX_BLOCK_MAKE, mix, false);
        return;
    }

    // Check acts on its match at once, so the second cell is tested on the board as the first
    // match left it. One success is enough.
    Check(first);
    Check(second);

    if (_IsMatchingSuccess) {
        if (storage && storage->IsBringDownMode()) {
            if (Block* f = first->connectedBlock(); IsPieceKind(f, PIECE_KIND::FLAMINGO))
                f->DoDropEndPerform();
            else if (Block* s = second->connectedBlock(); IsPieceKind(s, PIECE_KIND::FLAMINGO))
                s->DoDropEndPerform();
        }
        // The row is written before the swap's move is spent: its moves still count it.
        if (storage) {
            storage->SaveBigqueryData(BIGQUERY_ACTION::MATCH);
            // Spent once per swap, even when both cells made a match.
            storage->DecreaseMoveCount();
        }
        return;
    }
    if (storage && storage->IsTutorialWaitWhileDrop())
        storage->CompleteCurrentTutorial(false);
    // No move is spent on this path; the listeners get both cells of the swap.
    MATCHING_FAIL.Emit(list);
}

void MatchingController::AddUnique(std::vector<TileSlot*>& list, TileSlot* cell) {
    MatchScan::AddUnique(list, cell);
}

void MatchingController::NoteBubble(TileSlot* cell) {
    MatchScan::NoteBubble(cell, _listContainedBubbleBlock);
}

int32_t MatchingController::LineCheck(Coordi from, Coordi step, int32_t max, std::vector<TileSlot*>& list) {
    // CountRun counts the key but neither lists it nor notes its bubble, so that is done here.
    // With two equal cells on the left and one on the right it returns 4 and lists 3.
    NoteBubble(_keySlot);
    const TileSlot* key = _keySlot;
    return MatchScan::CountRun(
        *map(), from, step, max, [key](const TileSlot* cell) { return IsMatching(key, cell); }, list,
        _listContainedBubbleBlock);
}

int32_t MatchingController::RowLineCheck(int32_t col, int32_t row, int32_t max,
                                         std::vector<TileSlot*>& list) {
    return LineCheck({col, row}, {1, 0}, max, list);
}

int32_t MatchingController::ColLineCheck(int32_t col, int32_t row, int32_t /*max*/,
                                         std::vector<TileSlot*>& list) {
    // The column run always goes up to the longest streak, whatever the caller asks.
    return LineCheck({col, row}, {0, 1}, MAX_STREAK, list);
}

bool MatchingController::Is2By2Matching() {
    // The four squares that contain the key, tried in this order until one fits. For a key at
    // column 3, row 4 the corners are (2,5), (3,5), (3,4) and (2,4).
    static constexpr Coordi kUpperLeft[4] = {{-1, 1}, {0, 1}, {0, 0}, {-1, 0}};
    MapDataManager* m = map();
    for (Coordi o : kUpperLeft) {
        TileSlot* upperLeft = m->getTileSlot(_keySlot->col() + o.col, _keySlot->row() + o.row);
        if (!upperLeft)
            continue;
        m->GetRightUnderClockWiseTile(upperLeft, _square);
        // An alias of _matchingSlots, so each try starts again from the key alone and a square
        // that fits is already the result.
        std::vector<TileSlot*>& set = _matchingSlots;
        set.clear();
        set.push_back(_keySlot);
        NoteBubble(_keySlot);
        for (TileSlot* cell : _square) {
            if (set.size() >= 4)
                break;
            if (!IsMatching(_keySlot, cell))
                continue;
            NoteBubble(cell);
            AddUnique(set, cell);
        }
        if (set.size() < 4)
            continue;
        // The square grows over the whole connected area of the key's colour.
        for (size_t i = 0; i < set.size(); ++i) {
            // The set grows while it is walked, so added cells get their own neighbours examined
            // too. Walk it by index: push_back may move the storage and would break iterators.
            m->getTileSlot4Dir(set[i], _neighbours);
            for (TileSlot* n : _neighbours) {
                if (!IsMatching(_keySlot, n))
                    continue;
                NoteBubble(n);
                AddUnique(set, n);
            }
        }
        return true;
    }
    // Drops what the last failed square left behind, because CheckByOrder may still add a plain
    // run of three to this list.
    _matchingSlots.clear();
    _matchingSlots.push_back(_keySlot);
    return false;
}

MATCHING_TYPE MatchingController::CheckByOrder() {
    _rowList.clear();
    _colList.clear();
    _rowStreak = RowLineCheck(_keySlot->col(), _keySlot->row(), MAX_STREAK, _rowList);
    _colStreak = ColLineCheck(_keySlot->col(), _keySlot->row(), MAX_STREAK, _colList);
    auto take = [&](const std::vector<TileSlot*>& a, const std::vector<TileSlot*>* b) {
        for (TileSlot* c : a) AddUnique(_matchingSlots, c);
        if (b)
            for (TileSlot* c : *b) AddUnique(_matchingSlots, c);
    };
    // The order of the tests is the priority of the shapes. A row of 5 crossed by a column of 3
    // takes the row alone, and the column's other cells stay out of the match.
    if (_rowStreak >= 5) {
        take(_rowList, nullptr);
        return MATCHING_TYPE::M_5_BY_1;
    }
    if (_colStreak >= 5) {
        take(_colList, nullptr);
        return MATCHING_TYPE::M_1_BY_5;
    }
    // Must come before the test for four: a row of 4 crossing a column of 3 counts as M_3_BY_3 and
    // takes both runs.
    if (_rowStreak >= 3 && _colStreak >= 3) {
        take(_rowList, &_colList);
        return MATCHING_TYPE::M_3_BY_3;
    }
    if (_rowStreak >= 4) {
        take(_rowList, nullptr);
        return MATCHING_TYPE::M_4_BY_1;
    }
    if (_rowStreak < 3 && _colStreak >= 4) {
        take(_colList, nullptr);
        return MATCHING_TYPE::M_1_BY_4;
    }
    // Tried after the runs of four but before those of three, so a row of 3 that also holds a
    // square becomes M_2_BY_2. The streaks are then set to 2 and 2, whatever the runs measured.
    if (Is2By2Matching()) {
        _rowStreak = 2;
        _colStreak = 2;
        return MATCHING_TYPE::M_2_BY_2;
    }
    if (_rowStreak >= 3) {
        take(_rowList, nullptr);
        return MATCHING_TYPE::DEFAULT;
    }
    if (_colStreak >= 3) {
        take(_colList, nullptr);
        return MATCHING_TYPE::DEFAULT;
    }
    return MATCHING_TYPE::FAIL;
}

void MatchingController::RemoveMathingBlocks() {
    MatchScan::RemoveMatchingBlocks(_matching_type, _matchingSlots);
}

void MatchingController::Check(TileSlot* key) {
    _matchingSlots.clear();
    _listContainedBubbleBlock.clear();
    _rowStreak = 1;
    _colStreak = 1;
    _keySlot = key;
    _matchingSlots.push_back(key);
    // Read before the blocks are removed, since the creation step is given this code afterwards.
    _matchingCode = key->Matching_code();

    _matching_type = CheckByOrder();
    // Leaves _IsMatchingSuccess alone, so a failure at the second cell does not undo a match at
    // the first.
    if (_matching_type == MATCHING_TYPE::FAIL)
        return;
    // Has to precede the removal, which takes blocks away only for DEFAULT. The streaks keep the
    // values of the shape that was found.
    if (!_listContainedBubbleBlock.empty())
        _matching_type = MATCHING_TYPE::DEFAULT;

    RemoveMathingBlocks();

    ILevelPlay* storage = LogicDispatcher::Level();
    TurnCompleteController* turn = TurnCompleteController::Current();
    // TakeFlamingo stands last in the test, so it is called only after a match in bring-down mode.
    if (storage && storage->IsBringDownMode() && turn && turn->TakeFlamingo()) {
        // The list holds at least the key, so there is a cell to draw from; only its column is
        // sent on.
        TileSlot* pick = _matchingSlots[static_cast<size_t>(
            BoardRandom::Range(0, static_cast<int32_t>(_matchingSlots.size())))];
        if (BoardSignals* signals = LogicDispatcher::Signals())
            signals->SIGNAL_START_CREATE_FLAMINGO.Emit(pick->col());
    }
    _IsMatchingSuccess = true;
    MatchingAroundObstacleController::Instance()->Check(_matchingSlots);

    // Plain matches are handed on too. The column streak goes before the row streak, and swapping
    // them would turn the shape.
    MatchScan::RequestSpecialBlockMake(
        {_keySlot, _matchingSlots, _colStreak, _rowStreak, _matching_type, _matchingCode, false});
}
