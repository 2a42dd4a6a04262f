/*
 * Feeds new blocks into one column from the cell at its top end. On each SpawnUpdate that finds
 * the cell empty and the last block far enough away, Spawn picks a code, gets a block from the
 * factory and queues it, and Drop sends the front of the queue to the lowest cell it can reach.
 * The last block sent is remembered, both to keep the distance and to pass on its velocity.
 * ConnectSlot has to come before Start, because the drop rates are looked up by the column it
 * sets.
 */
#include "board/drops/BlockSpawner.h"

#include "board/drops/BlockDropper.h"
#include "board/model/Block.h"
#include "board/model/BlockBoard.h"
#include "board/model/BlockFactory.h"
#include "board/model/BoardRandom.h"
#include "board/model/IBoardContext.h"
#include "board/model/ILevelPlay.h"
#include "board/model/MapDataManager.h"
#include "board/tiles/TileSlot.h"
#include "board/turn/LogicDispatcher.h"
#include "data/defines/GameDefine.h"
#include "engine/core/GameObject.h"
#include "framework/popups/PopupManager.h"

void BlockSpawner::ConnectSlot(TileSlot* slot) {
    _connectedSlot = slot;
    if (!slot)
        return;
    _col = slot->col();
    // A cell with a spawner is not drop-enable, so neighbouring blocks cannot slide into it; the
    // cell's drop facts are refreshed for that reason.
    slot->blockSpawner = this;
    slot->DropFactsChanged();
    if (MapDataManager* map = context ? context->map() : nullptr) {
        auto it = map->dicDefaultDropBlocks.find(_col);
        // Copied because getCode removes codes as it uses them, while the map's own list stays
        // whole.
        if (it != map->dicDefaultDropBlocks.end())
            for (const std::string& code : it->second) _defaultDropBlocks.push_back(code);
    }
}

void BlockSpawner::Start() {
    if (_blockFactory)
        return;
    _blockFactory = context ? context->blockFactory() : nullptr;
    if (MapDataManager* map = context ? context->map() : nullptr) {
        auto it = map->dicDropRate.find(_col);
        if (it != map->dicDropRate.end()) {
            // Points into the map's table, so that entry has to outlive the spawner's draws.
            _blockDropPercents = &it->second;
            _creationPercentageTotal = 0;
            // The sum sets the range of the draw, so the percentages need not add up to 100: 30
            // and 20 are drawn over 50.
            for (const BlockCodeAndCount& e : it->second) _creationPercentageTotal += e.percentage;
        }
    }
    ILevelPlay* storage = LogicDispatcher::Level();
    BoardSignals* signals = LogicDispatcher::Signals();
    if (!signals)
        return;
    if (storage && storage->IsBringDownMode())
        _createFlamingo = signals->SIGNAL_START_CREATE_FLAMINGO.Connect(
            this, [this](int32_t col) { OnCreateFlamingoSignal(col); });
    else
        signals->SIGNAL_START_CREATE_FLAMINGO.DisconnectAll();
}

void BlockSpawner::OnDestroy() {
    // The listener goes with the spawner, so the signal never reaches a dead one.
    _createFlamingo.Disconnect();
}

void BlockSpawner::OnCreateFlamingoSignal(int32_t col) {
    // The signal carries a column and may reach several spawners; the flag then waits until
    // getCode takes it at the next spawn.
    if (col == _col)
        _isOnTimeCreateFlamingo = true;
}

// A sleeping cell is accepted too, so a spawner whose own cell sleeps can still send blocks
// through it. Without a level, the test of the result is passed over.
bool BlockSpawner::CanTakeSpawnedBlock(const TileSlot* cell) {
    return cell && cell->IsEmpty() &&
           (cell->currentState == TILE_SLOT_STATE::OPEN || cell->currentState == TILE_SLOT_STATE::SLEEP) &&
           (!LogicDispatcher::Level() ||
            LogicDispatcher::Level()->currentResult() == CURRENT_LEVEL_RESULT::DEFAULT);
}

bool BlockSpawner::IsSpawnEnable() const {
    // The cell first: it is taken at almost every step.
    if (_stoppedByErrors || !_connectedSlot || !_connectedSlot->IsEmpty())
        return false;
    LogicDispatcher* gm = context ? context->dispatcher() : nullptr;
    if (gm && gm->IsLevelFinish)
        return false;
    Block* last = _droppingBlock.Get();
    if (!last || last->IsReturnedPool)
        return true;
    // The last block must be nearly one cell away before the next follows: at 0.8 the spawner
    // waits, at 0.95 it goes on.
    return engine::Vector3::Distance(gameObject()->transform().position(),
                                     last->gameObject()->transform().position()) > 0.9f;
}

void BlockSpawner::SpawnUpdate() {
    if (!_blockFactory)
        Start();
    if (!IsSpawnEnable())
        return;
    Spawn();
    Drop();
}

void BlockSpawner::Spawn() {
    if (!CanTakeSpawnedBlock(_connectedSlot))
        return;
    const std::string code = getCode();
    // No code, or a random code that the second draw did not resolve, skips this step without
    // counting as a failure.
    if (code.empty() || code == GameDefine::BLOCK_RANDOM)
        return;
    Block* block = nullptr;
    try {
        block = _blockFactory ? _blockFactory->GetBlock(code) : nullptr;
    } catch (const std::exception&) {
        block = nullptr;
    }
    if (!block) {
        ReportSpawnFailure();
        return;
    }
    // The parent comes first, because the local position set next is relative to it and the
    // dropper works in the board's local coordinates.
    if (BlockBoard* board = context ? context->board() : nullptr)
        block->gameObject()->transform().SetParent(&board->gameObject()->transform(), false);
    block->gameObject()->transform().set_localPosition(gameObject()->transform().localPosition());
    _queue.push_back(block);
    // Only failures in a row add up; one block that is made starts the count anew.
    _exceptionCount = 0;
}

void BlockSpawner::ReportSpawnFailure() {
    ++_exceptionCount;
    if (_exceptionCount <= MAX_EXCEPTION_COUNT)
        return;
    // The fourth failure in a row: report once and stop spawning, rather than opening the
    // error popups again in every fixed step.
    _stoppedByErrors = true;
    _log.LogError("BlockSpawner :: Spawn() : 블럭 생성 실패");
    auto* popups = VexaFramework::Popup::PopupManager::Instance();
    if (!popups)
        return;
    popups->ShowPopup(ERROR_POPUP, false, false, false, nullptr, true);
    popups->ShowPopup(QUIT_POPUP, true, false, false, nullptr, true);
}

// A due flamingo goes first and leaves the column's fixed codes untouched. Those follow in order,
// and weighted draws take over once they run out. A BLOCK_RANDOM from either source is replaced by
// one more weighted draw.
std::string BlockSpawner::getCode() {
    if (_isOnTimeCreateFlamingo) {
        _isOnTimeCreateFlamingo = false;
        return GameDefine::BLOCK_FLAMINGO;
    }
    std::string code;
    if (!_defaultDropBlocks.empty()) {
        code = _defaultDropBlocks.front();
        _defaultDropBlocks.pop_front();
    } else {
        code = DrawWeightedCode();
    }
    if (code == GameDefine::BLOCK_RANDOM)
        code = DrawWeightedCode();
    return code;
}

std::string BlockSpawner::DrawWeightedCode() const {
    if (!_blockDropPercents || _blockDropPercents->empty())
        return {};
    // A total of 0 would leave an empty range, so the pick is then made with 0 and no number is
    // drawn.
    const int32_t r = _creationPercentageTotal > 0 ? BoardRandom::Range(0, _creationPercentageTotal) : 0;
    return BlockFactory::PickByWeight(*_blockDropPercents, r);
}

void BlockSpawner::Drop() {
    while (!_queue.empty() && !_queue.front()) _queue.pop_front();
    if (_queue.empty())
        return;
    MapDataManager* map = context ? context->map() : nullptr;
    // The spawner's own cell is the fallback when nothing below is free. The scan passes sleeping
    // cells and ends at the first missing or taken one.
    TileSlot* target = _connectedSlot;
    for (int32_t r = _connectedSlot->row() - 1; r >= 0; --r) {
        TileSlot* cell = map->getTileSlot(_col, r);
        if (cell && cell->currentState == TILE_SLOT_STATE::SLEEP)
            continue;
        if (!CanTakeSpawnedBlock(cell))
            break;
        target = cell;
    }
    Block* block = _queue.front().Get();
    _queue.pop_front();
    Block* previous = _droppingBlock.Get();
    // Read before _droppingBlock is replaced. The new block starts at the speed of the one ahead,
    // which keeps a stream of blocks evenly spaced; a resting or rising predecessor gives no
    // positive value, and SetDrop ignores it.
    const float vel = (previous && previous->dropper) ? previous->dropper->velocity : 0.0f;
    _droppingBlock = block;
    engine::Vector3 p = block->gameObject()->transform().localPosition();
    p.x = gameObject()->transform().localPosition().x;
    block->gameObject()->transform().set_localPosition(p);
    // Connected here as well as in SetDrop, so a block without a dropper still gets its cell.
    target->connectBlock(block);
    if (block->dropper)
        block->dropper->SetDrop(target, BLOCK_DROP_DIRECTION::UNDER, vel);
}
