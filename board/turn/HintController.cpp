/*
 * Finds hints by trying swaps on the live cells. Search hands neighbouring cells to Pair, which
 * exchanges their pieces, lets Classify measure the lines this makes, and puts the pieces back.
 * Results are filed in _allHintEnableSlots by Key, best first, so ChooseHint needs just the first
 * list that is not empty. PlayEffect then keeps the running effects in _hintEffects until
 * ClearEffects gives them back. InputController stops the countdown when a swap begins and starts
 * it again after a failed one.
 */
#include "board/turn/HintController.h"

#include <algorithm>

#include "board/drops/MatchScan.h"
#include "board/effects/BlockEffects.h"
#include "board/effects/Effector.h"
#include "board/model/Block.h"
#include "board/model/BoardRandom.h"
#include "board/model/IBoardContext.h"
#include "board/model/ILevelPlay.h"
#include "board/model/MapDataManager.h"
#include "board/model/SpecialBlock.h"
#include "board/tiles/TileSlot.h"
#include "board/turn/InputController.h"
#include "board/turn/LogicDispatcher.h"
#include "data/defines/GameDefine.h"
#include "framework/services/TimeManager.h"

#include <memory>

using VexaFramework::TimeManager;

void HintController::LevelStart() {
    _map = context->map();
    TimeManager::Add(HINT_TIMER_NAME, HINT_TIME_DURATION, 1.0f);
    _timerTick =
        TimeManager::AddTickListener(HINT_TIMER_NAME, this, [this](float remain) { OnTimerTick(remain); });
    _hasTimer = true;
}

// OnDestroy calls this as well, so it may run twice; _hasTimer makes the second call do nothing.
void HintController::LevelFinish() {
    if (!_hasTimer)
        return;
    _timerTick.Disconnect();
    TimeManager::Remove(HINT_TIMER_NAME);
    _hasTimer = false;
    ClearEffects();
}

// Sets the countdown back to its full time, also after a pause, so the player gets the whole 4
// seconds again. Does nothing before LevelStart or after LevelFinish.
void HintController::StartTimer() {
    if (!_hasTimer)
        return;
    TimeManager::RefreshTime(HINT_TIMER_NAME, HINT_TIME_DURATION);
    // A counter that ran out drops its listeners; the hint's comes back with it.
    if (!_timerTick)
        _timerTick = TimeManager::AddTickListener(HINT_TIMER_NAME, this,
                                                  [this](float remain) { OnTimerTick(remain); });
    TimeManager::Start(HINT_TIMER_NAME);
}

// Pauses the countdown but keeps it registered, so StartTimer can use it again. A hint on show is
// taken away even when there is no timer.
void HintController::StopTimer() {
    if (_hasTimer)
        TimeManager::Pause(HINT_TIMER_NAME);
    ClearEffects();
}

// Ticks with time left are ignored. At 0 the countdown starts again whether or not a hint was
// found, so the search repeats while the board stays idle.
void HintController::OnTimerTick(float remain) {
    if (remain > 0)
        return;
    ShowHint();
    StartTimer();
}

// Shows nothing once the level has a result; without a level the search goes ahead.
void HintController::ShowHint() {
    if (ILevelPlay* level = LogicDispatcher::Level();
        level && level->currentResult() != CURRENT_LEVEL_RESULT::DEFAULT)
        return;
    std::vector<Block*> hint = ChooseHint();
    if (!hint.empty())
        PlayEffect(hint);
}

std::vector<Block*> HintController::ChooseHint() {
    if (!Search())
        return {};
    // The array order is the ranking: with two ROCKET and five BASIC candidates, one of the two
    // ROCKET ones is taken.
    for (const auto& list : _allHintEnableSlots) {
        if (list.empty())
            continue;
        return list[static_cast<size_t>(BoardRandom::Range(0, static_cast<int32_t>(list.size())))];
    }
    return {};
}

bool HintController::Search() {
    // Lets Search work when LevelStart has not set the map yet.
    if (!_map)
        _map = context->map();
    for (auto& list : _allHintEnableSlots) list.clear();
    // Pairing a cell just with the next column and the next lower row visits each pair of
    // neighbours once; looking in all four directions would file each swap twice.
    for (int32_t r = GameDefine::CURRENT_MAX_ROW; r >= GameDefine::CURRENT_MIN_ROW; --r) {
        for (int32_t c = GameDefine::CURRENT_MIN_COL; c <= GameDefine::CURRENT_MAX_COL; ++c) {
            TileSlot* cell = _map->getTileSlot(c, r);
            Pair(cell, _map->getTileSlot(c + 1, r));
            Pair(cell, _map->getTileSlot(c, r - 1));
        }
    }
    for (const auto& list : _allHintEnableSlots)
        if (!list.empty())
            return true;
    return false;
}

// Tries one swap. Two pieces that combine go straight to MIX, as that swap needs no line.
// Otherwise both cells are classified, since either piece may complete a match in its new place.
void HintController::Pair(TileSlot* a, TileSlot* b) {
    if (!MatchScan::Swappable(a) || !MatchScan::Swappable(b))
        return;
    Block* ba = a->connectedBlock();
    Block* bb = b->connectedBlock();
    if (MatchScan::IsCombinationPair(ba, bb)) {
        _allHintEnableSlots[MIX].push_back({ba, bb});
        return;
    }
    // The cells really change hands here because Classify and Square read colours from the map. ba
    // and bb hold the pieces meanwhile.
    a->connectBlock(bb);
    b->connectBlock(ba);
    Classify(a);
    Classify(b);
    // Must run before Pair returns; otherwise the search would leave the board's data changed and
    // later pairs would be judged on a wrong board.
    a->connectBlock(ba);
    b->connectBlock(bb);
}

// Files the best match through this cell, at most one for each call. The piece itself counts in
// both lists, so a lone piece gives lengths 1 and 1. Two of its colour on the left and one on the
// right give a row of 4.
void HintController::Classify(TileSlot* k) {
    Block* kb = k ? k->connectedBlock() : nullptr;
    if (!kb || !kb->IsDropEnableBlock() || !(kb->IsMatchingBlock() || SpecialOf(kb)))
        return;
    _rowCheckList.clear();
    _colCheckList.clear();
    _rowCheckList.push_back(kb);
    for (int32_t c = k->col() - 1; MatchScan::SameColour(k, _map->getTileSlot(c, k->row())); --c)
        _rowCheckList.push_back(_map->getTileSlot(c, k->row())->connectedBlock());
    for (int32_t c = k->col() + 1; MatchScan::SameColour(k, _map->getTileSlot(c, k->row())); ++c)
        _rowCheckList.push_back(_map->getTileSlot(c, k->row())->connectedBlock());
    _colCheckList.push_back(kb);
    for (int32_t r = k->row() - 1; MatchScan::SameColour(k, _map->getTileSlot(k->col(), r)); --r)
        _colCheckList.push_back(_map->getTileSlot(k->col(), r)->connectedBlock());
    for (int32_t r = k->row() + 1; MatchScan::SameColour(k, _map->getTileSlot(k->col(), r)); ++r)
        _colCheckList.push_back(_map->getTileSlot(k->col(), r)->connectedBlock());
    const size_t a = _rowCheckList.size(), b = _colCheckList.size();
    // The order of the tests decides the rank: a row of 4 with a column of 3 is filed under TNT,
    // because the cross is tested before the line of 4. Square comes after the lines of 4, and a
    // plain 3 is what remains.
    if (a >= 5) {
        _allHintEnableSlots[WILD].push_back(_rowCheckList);
    } else if (b >= 5) {
        _allHintEnableSlots[WILD].push_back(_colCheckList);
    } else if (a >= 3 && b >= 3) {
        std::vector<Block*> both = _rowCheckList;
        both.insert(both.end(), _colCheckList.begin(), _colCheckList.end());
        _allHintEnableSlots[TNT].push_back(std::move(both));
    } else if (a >= 4) {
        _allHintEnableSlots[ROCKET].push_back(_rowCheckList);
    } else if (b >= 4) {
        _allHintEnableSlots[ROCKET].push_back(_colCheckList);
    } else if (Square(k)) {
        std::vector<Block*> blocks;
        // Square has just filled checkedTileFor2by2; its content counts only after it returned
        // true.
        for (TileSlot* cell : checkedTileFor2by2) blocks.push_back(cell->connectedBlock());
        _allHintEnableSlots[BOOMERANG].push_back(std::move(blocks));
    } else if (a >= 3) {
        _allHintEnableSlots[BASIC].push_back(_rowCheckList);
    } else if (b >= 3) {
        _allHintEnableSlots[BASIC].push_back(_colCheckList);
    }
}

// Tests the four 2x2 squares that have this cell as a corner and stops at the first of one colour.
// The list then holds its four cells, plus at most one touching cell of the same colour.
bool HintController::Square(TileSlot* k) {
    using Query = std::vector<TileSlot*>& (MapDataManager::*)(TileSlot*, std::vector<TileSlot*>&) const;
    static constexpr Query kSquares[4] = {
        &MapDataManager::GetRightUnderClockWiseTile, &MapDataManager::GetRightTopClockWiseTile,
        &MapDataManager::GetLeftUnderClockWiseTile, &MapDataManager::GetLeftTopClockWiseTile};
    const std::string& code = k->Matching_code();
    for (Query query : kSquares) {
        (_map->*query)(k, checkedTileFor2by2);
        // Fewer than four cells means that the square is incomplete, for example at the board's
        // edge.
        if (checkedTileFor2by2.size() < 4)
            continue;
        // An empty code never matches, or cells without a colour would count as equal.
        bool all = !code.empty();
        for (size_t i = 1; i < checkedTileFor2by2.size() && all; ++i) {
            const TileSlot* cell = checkedTileFor2by2[i];
            const Block* b = cell->connectedBlock();
            all =
                b && b->IsMatchingBlock() && !cell->Matching_code().empty() && cell->Matching_code() == code;
        }
        if (!all)
            continue;
        for (size_t i = 0; i < checkedTileFor2by2.size(); ++i) {
            _map->getTileSlot4Dir(checkedTileFor2by2[i], _neighbours);
            for (TileSlot* n : _neighbours) {
                if (!MatchScan::SameColour(k, n) ||
                    std::find(checkedTileFor2by2.begin(), checkedTileFor2by2.end(), n) !=
                        checkedTileFor2by2.end())
                    continue;
                // Growing the list inside the loops over it is harmless because the method returns
                // at once.
                checkedTileFor2by2.push_back(n);
                return true;
            }
        }
        return true;
    }
    return false;
}

// Builds the trigger from the piece's kind and code: a rocket with direction ROW and code "x"
// gives "Hint_R1_x", a TNT "Hint_T_x". A UFO gives "Hint_W_b" whatever its code.
std::string HintController::TriggerName(const Block* block) {
    std::string name = "Hint_";
    const PIECE_KIND kind = block->Kind();
    if (kind == PIECE_KIND::ROCKET)
        name +=
            (static_cast<const SpecialBlock*>(block)->GetDirection() == BLOCK_ROCKET_DIRECTION::ROW ? "R1_"
                                                                                                    : "R0_") +
            block->Matching_Code();
    else if (kind == PIECE_KIND::TNT)
        name += "T_" + block->Matching_Code();
    else if (kind == PIECE_KIND::BOOMERANG)
        name += "B_" + block->Matching_Code();
    else if (kind == PIECE_KIND::UFO)
        name += "W_b";
    else
        name += block->Matching_Code();
    return name;
}

void HintController::PlayEffect(const std::vector<Block*>& blocks) {
    if (_inputController)
        _inputController->HideTouchEffect();
    else if (LogicDispatcher* gm = context->dispatcher())
        if (auto* input = gm->findController<InputController>())
            input->HideTouchEffect();
    ClearEffects();
    _shown = blocks;
    // Counts the effects still playing. The listeners share it, and the one that brings it to 0
    // clears the whole hint, so the effects vanish together.
    auto pending = std::make_shared<size_t>(0);
    for (Block* block : blocks) {
        engine::Transform* fx = BlockEffects::Take("FX_Hint", &block->gameObject()->transform(), {0, 0, 0});
        if (!fx)
            continue;
        fx->set_localScale({1, 1, 1});
        _hintEffects.emplace_back(fx->gameObject());
        auto* effector = fx->gameObject()->GetComponent<Effector>();
        if (!effector)
            continue;
        ++*pending;
        // An effect may finish after the controller is gone, so the listener holds it weakly.
        engine::WeakRef<HintController> self(this);
        effector->AddOnCompleteListener([self, pending] {
            if (--*pending > 0)
                return;
            if (HintController* hint = self.Get())
                hint->ClearEffects();
        });
        effector->Play(TriggerName(block));
    }
}

void HintController::ClearEffects() {
    std::vector<engine::WeakRef<engine::GameObject>> effects;
    // Emptying the member first means that a call coming back here during the returns finds
    // nothing left to return twice.
    effects.swap(_hintEffects);
    for (const auto& fx : effects) BlockEffects::Return(fx.Get());
    _shown.clear();
}
