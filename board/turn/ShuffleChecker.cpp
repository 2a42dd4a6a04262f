/*
 * Looks for a swap that would still achieve something on the board and, if there is none, shuffles
 * the movable blocks and looks again. A successful search leads on to the level result check,
 * while too many failed ones in a row end the level. The search also gathers the slots and blocks
 * that the shuffle will use, so a shuffle must follow a search that ran to its end. Timers and
 * tween callbacks carry the work from one round to the next.
 */
#include "board/turn/ShuffleChecker.h"

#include "board/drops/ComboChecker.h"
#include "board/drops/MatchScan.h"
#include "board/effects/BoardSound.h"
#include "board/model/Block.h"
#include "board/model/BoardRandom.h"
#include "board/model/IBoardContext.h"
#include "board/model/ILevelPlay.h"
#include "board/model/MapDataManager.h"
#include "board/tiles/TileSlot.h"
#include "board/turn/LogicDispatcher.h"
#include "data/defines/GameDefine.h"
#include "engine/reactive/Observable.h"
#include "engine/render/Tweens.h"

void ShuffleChecker::Awake() {
    if (FX_ShuffleText)
        FX_ShuffleText->SetActive(false);
}

namespace {
// The board's combo check, through the level controller's registry.
ComboChecker* Combo(const IBoardContext* context) {
    LogicDispatcher* d = context->dispatcher();
    return d ? d->findController<ComboChecker>() : nullptr;
}
}  // namespace

void ShuffleChecker::LevelStart() {
    _mapDataManager = context->map();
}

void ShuffleChecker::execute(const ObserverData& data) {
    // Reset only here, not in HostCheck, so the count runs on through the repeated rounds of one
    // step.
    _currentShuffleContinueCount = 0;
    if (ComboChecker* combo = Combo(context))
        combo->IsComboForShuffleCheck = false;
    HostCheck();
}

void ShuffleChecker::HostCheck() {
    // SearchMove appends to both lists, so leftovers from the round before would put blocks into
    // the shuffle twice.
    _collectedShuffleEnableSlots.clear();
    _shuffleBlockBuffer.clear();
    if (SearchMove()) {
        COMPLETE.Emit();
        if (LogicDispatcher* gm = context->dispatcher())
            gm->executeLogic(LOGIC_SEQUENCE::LEVEL_RESULT_CHECK, {}, true);
        return;
    }
    ++_currentShuffleContinueCount;
    // The count includes the search that just failed, so one step performs at most
    // MAX_SHUFFLE_COUNT - 1 shuffles before the level is ended.
    if (_currentShuffleContinueCount < MAX_SHUFFLE_COUNT) {
        AnnounceShuffle();
        return;
    }
    if (ILevelPlay* level = LogicDispatcher::Level())
        level->ForceGameOverOnCantShuffle();
}

bool ShuffleChecker::SearchMove() {
    if (!_mapDataManager)
        _mapDataManager = context->map();
    MapDataManager& map = *_mapDataManager;
    for (int32_t r = GameDefine::CURRENT_MAX_ROW; r >= GameDefine::CURRENT_MIN_ROW; --r) {
        for (int32_t c = GameDefine::CURRENT_MIN_COL; c <= GameDefine::CURRENT_MAX_COL; ++c) {
            TileSlot* cell = map.getTileSlot(c, r);
            // Testing only the right and the lower neighbour covers each adjoining pair once,
            // since the left and upper pairs were met from the other cell.
            if (PairIsMove(cell, map.getTileSlot(c + 1, r)))
                return true;
            if (PairIsMove(cell, map.getTileSlot(c, r - 1)))
                return true;
            Block* b = cell ? cell->connectedBlock() : nullptr;
            if (b && b->IsMatchingBlock() && b->IsDropEnableBlock()) {
                // The two lists run in parallel: the same index gives a slot and the block in it.
                // They are complete only when the search returns false; an early true leaves them
                // partly filled, and they are then not used.
                _collectedShuffleEnableSlots.push_back(cell);
                _shuffleBlockBuffer.push_back(b);
            }
        }
    }
    return false;
}

bool ShuffleChecker::PairIsMove(TileSlot* f, TileSlot* s) {
    // Either cell may be null at the board's edge or at a gap, and both are dereferenced below, so
    // this test has to turn null away.
    if (!MatchScan::Swappable(f) || !MatchScan::Swappable(s))
        return false;
    Block* bf = f->connectedBlock();
    Block* bs = s->connectedBlock();
    // A combination pair is a move without any colour match, so no trial exchange is needed.
    if (MatchScan::IsCombinationPair(bf, bs))
        return true;
    // Exchange in the board data only, test, and exchange back.
    f->connectBlock(bs);
    s->connectBlock(bf);
    // Both blocks must be connected before either cell is tested, as each may match through the
    // other's new place. The result is kept in a variable so that the exchange is undone on both
    // outcomes.
    const bool move = MatchAt(f) || MatchAt(s);
    f->connectBlock(bf);
    s->connectBlock(bs);
    return move;
}

bool ShuffleChecker::MatchAt(TileSlot* k) const {
    MapDataManager& map = *_mapDataManager;
    // Each run starts at 1 for the cell itself and stops growing at 3. One equal cell on the left
    // and one on the right make 1 + 1 + 1 = 3, a match.
    int32_t rowCount = 1;
    for (int32_t c = k->col() - 1; rowCount < 3 && MatchScan::SameColour(k, map.getTileSlot(c, k->row()));
         --c)
        ++rowCount;
    for (int32_t c = k->col() + 1; rowCount < 3 && MatchScan::SameColour(k, map.getTileSlot(c, k->row()));
         ++c)
        ++rowCount;
    int32_t colCount = 1;
    for (int32_t r = k->row() - 1; colCount < 3 && MatchScan::SameColour(k, map.getTileSlot(k->col(), r));
         --r)
        ++colCount;
    for (int32_t r = k->row() + 1; colCount < 3 && MatchScan::SameColour(k, map.getTileSlot(k->col(), r));
         ++r)
        ++colCount;
    if (rowCount == 3 || colCount == 3)
        return true;
    // A square needs an equal neighbour along both the row and the column, so a cell with neither
    // skips these lookups.
    if (rowCount == 2 || colCount == 2) {
        TileSlot* right = map.getTileSlot(k->col() + 1, k->row());
        TileSlot* rightBelow = map.getTileSlot(k->col() + 1, k->row() - 1);
        TileSlot* below = map.getTileSlot(k->col(), k->row() - 1);
        return MatchScan::SameColour(k, right) && MatchScan::SameColour(k, rightBelow) &&
               MatchScan::SameColour(k, below);
    }
    return false;
}

void ShuffleChecker::AnnounceShuffle() {
    BoardSound::Play("zk_sfx_in_shuffle");
    if (FX_ShuffleText)
        FX_ShuffleText->SetActive(true);
    engine::Observable::Timer(SHUFFLE_DELAY).Subscribe([this] { PerformShuffle(); }).AddTo(this);
    // The text object belongs to the scene and may be destroyed before the timer fires, hence the
    // weak handle.
    engine::WeakRef<engine::GameObject> text(FX_ShuffleText);
    engine::Observable::Timer(SHUFFLE_TEXT_TIME)
        .Subscribe([text] {
            if (engine::GameObject* go = text.Get())
                go->SetActive(false);
        })
        .AddTo(this);
}

void ShuffleChecker::PerformShuffle() {
    ++_shufflesPerformed;
    // Nothing to move: the search runs again at once, so that needing a fourth shuffle still
    // ends the level instead of leaving the turn waiting for movements that never come.
    if (_shuffleBlockBuffer.empty()) {
        HostCheck();
        return;
    }
    const int32_t count = static_cast<int32_t>(_shuffleBlockBuffer.size());
    // A Fisher-Yates shuffle: position i takes a random block from i up to count - 1. With four
    // blocks, i = 0 picks from 0 to 3 and i = 2 from 2 to 3. Only blocks change places; the slot
    // list keeps its order, and a block may draw its own slot again.
    for (int32_t i = 0; i + 1 < count; ++i)
        std::swap(_shuffleBlockBuffer[static_cast<size_t>(i)],
                  _shuffleBlockBuffer[static_cast<size_t>(BoardRandom::Range(i, count))]);
    for (size_t i = 0; i < _shuffleBlockBuffer.size(); ++i) {
        Block* block = _shuffleBlockBuffer[i];
        TileSlot* cell = _collectedShuffleEnableSlots[i];
        // The board data takes the new arrangement at once, while the blocks are still moving on
        // screen.
        cell->connectBlock(block);
        engine::Transform& t = block->gameObject()->transform();
        const engine::Vector3 from = t.localPosition();
        const engine::Vector3 to = cell->gameObject()->transform().localPosition();
        // The block first backs off half a unit from its target. Going from x = 0 to x = 2, it
        // moves to -0.5 before it sets off.
        const engine::Vector3 away = from + (from - to).Normalized() * 0.5f;
        engine::Sequence seq = engine::Tweens::CreateSequence();
        seq.Append(engine::Tweens::LocalMove(&t, away, AWAY_TIME));
        seq.Append(engine::Tweens::LocalMove(&t, to, MOVE_TIME));
        // The block may be destroyed during the tween; its move end is then skipped.
        engine::WeakRef<Block> ref(block);
        seq.OnComplete([this, i, ref, cell] {
            if (ref)
                OnShuffleMoveEnd(i, cell);
        });
        seq.SetTarget(block->gameObject());
    }
}

void ShuffleChecker::OnShuffleMoveEnd(size_t index, TileSlot* cell) {
    // Sets the block exactly on its cell, reading the block now connected there and not the one
    // that was moved.
    if (Block* b = cell->connectedBlock())
        b->gameObject()->transform().set_localPosition(cell->gameObject()->transform().localPosition());
    cell->ComboCheck();
    // The sequences are started together and last equally long, so the end of the last index
    // stands for the end of the whole shuffle.
    if (index + 1 != _shuffleBlockBuffer.size())
        return;
    // Execute lowers this flag; if it has been raised since, the step stops here without another
    // search.
    if (ComboChecker* combo = Combo(context); combo && combo->IsComboForShuffleCheck)
        return;
    engine::Observable::TimerFrame(1).Subscribe([this] { HostCheck(); }).AddTo(this);
}
