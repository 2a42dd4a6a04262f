/*
 * Fires at every matchable block of one colour through a chain of timers. Execute records the
 * start cell and targets in a Firing, takes a drop lock and schedules one line per target;
 * OnLineDone counts the lines, and the last one leads to Hit and then PlayBoomEffect, which gives
 * the lock back. The callbacks carry their Firing by shared_ptr, while _firing points at the
 * latest one. The colour must be set before Execute, since the scan reads _matching_code. Placing
 * a new UFO is a separate path, with a hidden effect taken in advance by PlayPlaceReadyEffect.
 */
#include "blocks/special/BlockUFO.h"

#include "blocks/obstacles/BlockFlamingo.h"
#include "blocks/special/BlockBoomerang.h"
#include "blocks/special/BlockRocket.h"
#include "blocks/special/BlockTNT.h"
#include "board/effects/BoardSound.h"
#include "board/effects/Effector.h"
#include "board/model/BlockBoard.h"
#include "board/model/BlockFactory.h"
#include "board/model/IBoardContext.h"
#include "board/model/MapDataManager.h"
#include "board/tiles/TileSlot.h"
#include "data/defines/GameDefine.h"
#include "engine/core/GameObject.h"
#include "framework/ui/Follower.h"

namespace {
const std::string kWildEffect = "FX_Block_W";
const std::string kTailEffect = "FX_Block_WActionTail";
const std::string kArriveEffect = "FX_Block_WActionBIlde_saltmere";
// Ends 0.05 s before the line counts as done, so the arrival effect is already listed in the
// firing when the last line completes.
constexpr float kTailDuration = GameDefine::WILD_LINE_EFFECT_DURATION - 0.05f;
}  // namespace

void BlockUFO::ShowFromPool() {
    _isRun = false;
    _hasPlaceEffect = false;
    _firing.reset();
    _placeEffect.Reset();
    SpecialBlock::ShowFromPool();
}

void BlockUFO::SetIcon(const std::string& spriteName) {
    Block::SetIcon(GameDefine::UFO);
}

void BlockUFO::Run() {
    // Makes Hit take the UFO off the board and keeps PlayBoomEffect from setting it back to IDLE.
    _isRun = true;
    currentState = BLOCK_STATE::ON_ATTACK;
    Execute();
}

void BlockUFO::OnCreateAttack() {
    IsWorkingOnCreateAttack = true;
    Execute();
}

void BlockUFO::ForceAttack() {
    if (TileSlot* cell = CellAt(col, row))
        cell->LockByTime(FORCE_LOCK_TIME);
    if (BlockFactory* factory = context ? context->blockFactory() : nullptr)
        SetMatchingCode(factory->GetGeneralBlockCodeByPercent());
    // Execute comes after the colour draw, which decides the targets, and before LeaveBoard,
    // because it stores col and row as the firing's start.
    Execute();
    LeaveBoard();
}

bool BlockUFO::IsTarget(const TileSlot* cell, const std::string& colour) {
    if (!cell)
        return false;
    const Block* block = cell->connectedBlock();
    if (!block)
        return false;
    // The colour is read from the cell, not from the block. An empty code is refused first, so an
    // empty colour matches nothing.
    const std::string& code = cell->Matching_code();
    return !code.empty() && code == colour && block->IsMatchingBlock();
}

void BlockUFO::CollectTargets(const std::string& colour, std::vector<engine::WeakRef<Block>>& out) {
    out.clear();
    for (int32_t r = GameDefine::CURRENT_MAX_ROW; r >= GameDefine::CURRENT_MIN_ROW; --r)
        for (int32_t c = GameDefine::CURRENT_MIN_COL; c <= GameDefine::CURRENT_MAX_COL; ++c) {
            TileSlot* cell = CellAt(c, r);
            if (IsTarget(cell, colour))
                out.emplace_back(cell->connectedBlock());
        }
}

std::string BlockUFO::ArriveKind(const Block* block) {
    if (PieceAs<BlockBoomerang>(block, PIECE_KIND::BOOMERANG))
        return "B";
    if (auto* rocket = PieceAs<BlockRocket>(block, PIECE_KIND::ROCKET))
        return rocket->GetDirection() == BLOCK_ROCKET_DIRECTION::ROW ? "R1" : "R0";
    if (PieceAs<BlockTNT>(block, PIECE_KIND::TNT))
        return "T";
    return {};
}

void BlockUFO::Execute() {
    currentState = BLOCK_STATE::ON_ATTACK;
    auto firing = std::make_shared<Firing>();
    firing->lastCol = col;
    firing->lastRow = row;
    _firing = firing;
    CollectTargets(_matching_code, firing->targetBlocks);
    CreateVibrateEffect(firing);
    BoardSound::Play(LOOP_SOUND);
    CreateLineEffects(firing);
    AddDropLock();
    // Without targets no line ever reaches OnLineDone, so the boom step has to run here or the
    // drop lock just taken would stay.
    if (firing->targetBlocks.empty())
        PlayBoomEffect(firing);
}

void BlockUFO::CreateVibrateEffect(const std::shared_ptr<Firing>& firing) {
    TileSlot* cell = CellAt(firing->lastCol, firing->lastRow);
    firing->vibrateEffect =
        SpecialBlockEffects::TakeHeld(kWildEffect, cell ? &cell->gameObject()->transform() : nullptr);
    if (!firing->vibrateEffect.Get())
        return;
    After(0, [firing] {
        // A firing without targets booms inside Execute, and the waiting animation must not start
        // after that.
        if (!firing->boomed)
            SpecialBlockEffects::PlayKeep(firing->vibrateEffect.Get(), "Block_Wa");
    });
}

void BlockUFO::CreateLineEffects(const std::shared_ptr<Firing>& firing) {
    const size_t n = firing->targetBlocks.size();
    for (size_t i = 0; i < n; ++i) {
        After(static_cast<float>(i) * LINE_INTERVAL, [this, firing, i] {
            CreateTheLineEffect(firing, i);
            // Started even when CreateTheLineEffect gave up on a lost target, so doneLines still
            // reaches the number of targets. With 3 targets the lines start at 0, 0.05 and 0.1 s.
            After(GameDefine::WILD_LINE_EFFECT_DURATION, [this, firing] { OnLineDone(firing); });
        });
    }
}

void BlockUFO::CreateTheLineEffect(const std::shared_ptr<Firing>& firing, size_t index) {
    Block* target = firing->targetBlocks[index].Get();
    if (!target || target->col < 0)
        return;
    TileSlot* from = CellAt(firing->lastCol, firing->lastRow);
    if (Effector* tail =
            SpecialBlockEffects::Take(kTailEffect, from ? &from->gameObject()->transform() : nullptr)) {
        Follower* follower = tail->gameObject()->GetComponent<Follower>();
        if (!follower)
            follower = tail->gameObject()->AddComponent<Follower>();
        follower->SetTarget(from ? &from->gameObject()->transform() : nullptr,
                            &target->gameObject()->transform(), kTailDuration, 1, {});
        firing->lineEffects.emplace_back(tail);
    }
    engine::WeakRef<Block> ref = firing->targetBlocks[index];
    After(kTailDuration, [firing, ref] {
        Block* b = ref.Get();
        if (!b || b->col == -1)
            return;
        // Under the board at the target's place rather than under the target: a target that
        // breaks before the hit must not carry the effect into the pool with it.
        BlockBoard* board = b->context ? b->context->board() : nullptr;
        Effector* arrive =
            SpecialBlockEffects::Take(kArriveEffect, board ? &board->gameObject()->transform() : nullptr,
                                      b->gameObject()->transform().localPosition());
        if (!arrive)
            return;
        SpecialBlockEffects::PlayKeep(arrive, "Block_WActionBIlde" + ArriveKind(b) + b->Matching_Code());
        firing->lineArriveEffects.emplace_back(arrive);
    });
}

void BlockUFO::OnLineDone(const std::shared_ptr<Firing>& firing) {
    // With 3 targets, the calls that bring the count to 1 and 2 return here and the third goes on.
    if (++firing->doneLines != firing->targetBlocks.size())
        return;
    After(HIT_DELAY, [this, firing] {
        for (auto& fx : firing->lineEffects) SpecialBlockEffects::Return(fx.Get());
        for (auto& fx : firing->lineArriveEffects) SpecialBlockEffects::Return(fx.Get());
        firing->lineEffects.clear();
        firing->lineArriveEffects.clear();
        Hit(*firing);
        After(BOOM_DELAY, [this, firing] { PlayBoomEffect(firing); });
    });
}

void BlockUFO::Attack() {
    if (_firing)
        Hit(*_firing);
}

void BlockUFO::Hit(Firing& firing) {
    // Taken from the recorded start cell, because after ForceAttack the UFO itself is no longer on
    // the board.
    const bool splash = IsSplashCell(CellAt(firing.lastCol, firing.lastRow));
    for (const engine::WeakRef<Block>& ref : firing.targetBlocks) {
        Block* target = ref.Get();
        if (!target || target->IsReturnedPool)
            continue;
        if (TileSlot* cell = target->getConnectedSlot()) {
            cell->OnDamageBy(this);
            if (splash)
                cell->AddSplashTile();
        }
    }
    // In a firing begun by Run the UFO leaves only now, after its targets have been hit; without a
    // slot it has already left.
    if (_isRun && _connectedSlot)
        LeaveBoard();
}

void BlockUFO::PlayBoomEffect(const std::shared_ptr<Firing>& firing) {
    if (firing->boomed)
        return;
    // Guards the lock: one firing takes one drop lock and must release just one, however often
    // this is called.
    firing->boomed = true;
    IsWorkingOnCreateAttack = false;
    PlayPlaceReadyEffectBySelf();
    RemoveDropLock();
    // An older firing that finishes late must not set the state while a newer one is running,
    // hence the comparison with _firing.
    if (!IsLeavingBoard() && !_isRun && _firing == firing)
        currentState = BLOCK_STATE::IDLE;
    if (Effector* vibrate = firing->vibrateEffect.Get())
        SpecialBlockEffects::PlayAndReturn(kWildEffect, vibrate, "Block_Wc");
    firing->vibrateEffect.effector.Reset();
    BoardSound::Play(SHOOT_SOUND);
}

// Plays the effect prepared by PlayPlaceReadyEffect if PlaceOnBoard has not used it by the time a
// firing booms. Clearing the flag makes it a one-time step.
void BlockUFO::PlayPlaceReadyEffectBySelf() {
    Effector* fx = _placeEffect.Get();
    if (!_hasPlaceEffect || !fx)
        return;
    _hasPlaceEffect = false;
    fx->gameObject()->SetActive(true);
    SpecialBlockEffects::PlayKeep(fx, "Block_Wc_" + _matching_code);
}

void BlockUFO::PlayPlaceReadyEffect() {
    AddDropLock();
    _hasPlaceEffect = true;
    TileSlot* cell = CellAt(col, row);
    _placeEffect =
        SpecialBlockEffects::TakeHeld(kWildEffect, cell ? &cell->gameObject()->transform() : nullptr);
    if (Effector* fx = _placeEffect.Get())
        fx->gameObject()->SetActive(false);
}

void BlockUFO::PlaceOnBoard() {
    BoardSound::Play(RECREATION_SOUND);
    TileSlot* cell = CellAt(col, row);
    if (cell && PieceAs<BlockFlamingo>(cell->connectedBlock(), PIECE_KIND::FLAMINGO)) {
        // This path does not schedule PlaceEffectComplete, so it gives back the lock from
        // PlayPlaceReadyEffect itself; ForceAttack then takes one of its own through Execute.
        RemoveDropLock();
        SpecialBlockEffects::Return(_placeEffect);
        _hasPlaceEffect = false;
        ForceAttack();
        return;
    }
    After(PLACE_DELAY, [this] { PlaceEffectComplete(); });
    if (Effector* fx = _placeEffect.Get()) {
        fx->gameObject()->SetActive(true);
        SpecialBlockEffects::PlayAndReturn(kWildEffect, fx, "Block_W_" + _matching_code + "b");
    }
    _placeEffect.Reset();
}

void BlockUFO::PlaceOnBoardByStartItem() {
    // Takes its effect on the spot instead of using _placeEffect, and waits 0.5 s rather than the
    // 0.2 s of PlaceOnBoard.
    if (Effector* fx = SpecialBlockEffects::TakeOnCell(kWildEffect, CellAt(col, row)))
        SpecialBlockEffects::PlayAndReturn(kWildEffect, fx, "Block_W_" + _matching_code + "b");
    After(START_ITEM_PLACE_DELAY, [this] { PlaceEffectComplete(); });
}
