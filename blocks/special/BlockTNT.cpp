/*
 * Runs the TNT through its states: IDLE until it fires, SUPER while it digs, then off the board
 * after the second blast. Attack registers it with the drop controller, and BoomDigging finishes
 * the job from there. Each blast goes through AttackTargetSlots, which locks at once and hits
 * later on a timer of the TNT. The one-blast paths, ForceOneStepBoomAndDestory and OnCreateAttack,
 * skip the digging stage.
 */
#include "blocks/special/BlockTNT.h"

#include <vector>

#include "blocks/obstacles/BlockFlamingo.h"
#include "board/drops/DropController.h"
#include "board/effects/BoardSound.h"
#include "board/effects/Effector.h"
#include "board/model/IBoardContext.h"
#include "board/model/MapDataManager.h"
#include "board/tiles/TileSlot.h"
#include "data/defines/GameDefine.h"
#include "engine/core/GameObject.h"

namespace {
const std::string kPlaceEffect = "FX_Block_T";
const std::string kBoomEffect = "FX_Block_TActionA";
const std::string kDiggingEffect = "FX_Block_TActionB";
}  // namespace

bool BlockTNT::IsMatchingBlock() const {
    // A SUPER TNT takes no part in matches, so a digging one cannot be matched by its colour.
    if (currentState == BLOCK_STATE::SUPER)
        return false;
    return SpecialBlock::IsMatchingBlock();
}

void BlockTNT::ShowFromPool() {
    SpecialBlock::ShowFromPool();
    shakeType = ShakeType::TNT;
    _currentDiggingState = TNT_DIGGING_STATE::IDLE;
}

void BlockTNT::SetMatchingCode(const std::string& code) {
    _matching_code = code;
    // An empty colour is stored but leaves the sprite as it was.
    if (!code.empty())
        Block::SetIcon("T_" + code);
}

void BlockTNT::OnDamageBy(Block* block) {
    // Ignoring hits in SUPER also keeps the TNT's neighbours from setting it off again while it
    // digs.
    if (CheckBlockCoverOnDamage(block) || currentState == BLOCK_STATE::SUPER)
        return;
    Run();
}

void BlockTNT::OnMatching(bool useEffect) {
    if (CheckBlockCoverOnMatching())
        return;
    Run();
}

void BlockTNT::OnReturnToPool() {
    SpecialBlock::OnReturnToPool();
    currentState = BLOCK_STATE::IDLE;
    _currentDiggingState = TNT_DIGGING_STATE::IDLE;
    // Takes the TNT off the digging list however it came to be pooled, so the drop step does not
    // hold on to a recycled piece.
    if (DropController* drop = context ? context->drop() : nullptr)
        drop->RemoveDiggingTNT(this);
    _placeEffect.Reset();
    _diggingEffect.Reset();
}

void BlockTNT::Run() {
    // Unlike a rocket, the TNT stays on its cell after firing; BoomDigging removes it.
    if (TileSlot* cell = _connectedSlot)
        Attack(cell->col(), cell->row());
}

void BlockTNT::OnAttackFromWild() {
    // Attack accepts only IDLE, so without this reset a SUPER TNT would not fire.
    currentState = BLOCK_STATE::IDLE;
    Run();
}

void BlockTNT::ShakeBoard() {
    SpecialBlock::ShakeBoard(shakeType);
}

void BlockTNT::Attack(int32_t c, int32_t r) {
    if (currentState != BLOCK_STATE::IDLE)
        return;
    currentState = BLOCK_STATE::ON_ATTACK;
    _currentDiggingState = TNT_DIGGING_STATE::DIGGING;
    PlayBoomEffect(c, r, true);
    PlayDiggingEffect();
    AttackTargetSlots(c, r, FIRST_BLAST_DELAY);
    ShakeBoard();
    if (DropController* drop = context ? context->drop() : nullptr)
        drop->AddDiggingTNT(this);
    // SUPER is set last, once the first blast is scheduled and the digging entry exists. From here
    // on, hits and further Attack calls have no effect.
    currentState = BLOCK_STATE::SUPER;
    BoardSound::Play(SHOOT_SOUND);
}

void BlockTNT::BoomDigging() {
    // Allows one second blast per firing, whether the drop step or ForceBoomWhenSuper asks first.
    if (_currentDiggingState != TNT_DIGGING_STATE::DIGGING)
        return;
    _currentDiggingState = TNT_DIGGING_STATE::IDLE;
    // Uses the TNT's current column and row, not those of the first blast, because it may have
    // fallen since.
    PlayBoomEffect(col, row, false);
    AttackTargetSlots(col, row, SECOND_BLAST_DELAY);
    ShakeBoard();
    SpecialBlockEffects::Return(_diggingEffect);
    LeaveBoard();
    BoardSound::Play(SHOOT_SOUND_2);
}

void BlockTNT::ForceBoomWhenSuper() {
    // Removed first so that the drop step does not call this TNT again. If it is not digging,
    // BoomDigging then does nothing.
    if (DropController* drop = context ? context->drop() : nullptr)
        drop->RemoveDiggingTNT(this);
    BoomDigging();
}

void BlockTNT::ForceOneStepBoomAndDestory() {
    // Only an unfired TNT may take this path; a digging one goes through ForceBoomWhenSuper.
    if (currentState != BLOCK_STATE::IDLE)
        return;
    currentState = BLOCK_STATE::ON_ATTACK;
    PlayBoomEffect(col, row, false);
    ShakeBoard();
    ChangeDropState(BLOCK_DROP_STATE::IDLE);
    AttackTargetSlots(col, row, SECOND_BLAST_DELAY);
    // Leaves after the hits are scheduled, so the pending timer still has the TNT as its attacker.
    LeaveBoard();
}

void BlockTNT::OnCreateAttack() {
    BoardSound::Play(SHOOT_SOUND);
    PlayBoomEffect(col, row, false);
    ShakeBoard();
    // The state stays as it is and nothing is added to the digging list, so the TNT can fire
    // normally once placed.
    AttackTargetSlots(col, row, SECOND_BLAST_DELAY);
}

void BlockTNT::AttackTargetSlots(int32_t c, int32_t r, float delay) {
    TileSlot* centre = CellAt(c, r);
    MapDataManager* map = Map();
    if (!centre || !map)
        return;
    centre->LockByTime(GameDefine::TNT_LOCK_TIME);
    for (TileSlot* cell : map->getAround8TileSlot(centre)) cell->LockByTime(GameDefine::TNT_LOCK_TIME);
    // The centre is fixed by the captured c and r. A TNT that fires at (3, 5) and falls to (3, 2)
    // within the delay still hits the cells around (3, 5).
    After(delay, [this, c, r] {
        // Looked up again at blast time, so paint follows the cell's state then, not at firing.
        TileSlot* now = CellAt(c, r);
        MapDataManager* m = Map();
        if (!now || !m)
            return;
        const bool paint = IsSplashCell(now);
        for (TileSlot* cell : m->getAround8TileSlot(now)) HitCell(cell, this, paint);
    });
}

void BlockTNT::PlayBoomEffect(int32_t c, int32_t r, bool isFirstBoom) {
    TileSlot* cell = CellAt(c, r);
    if (!cell)
        return;
    // Added only after the cell check, so an early return leaves no lock without its release.
    AddDropLock();
    Effector* fx = SpecialBlockEffects::TakeOnCell(kBoomEffect, cell);
    const std::string trigger = (isFirstBoom ? "Block_TActionA1_" : "Block_TActionA2_") + _matching_code;
    // Only the first blast hides the icon, as the digging effect shows the TNT from then on.
    if (isFirstBoom)
        HideIcon();
    SpecialBlockEffects::PlayAndReturn(kBoomEffect, fx, trigger, DropLockRelease());
}

void BlockTNT::PlayDiggingEffect() {
    _diggingEffect = SpecialBlockEffects::TakeHeld(kDiggingEffect, &gameObject()->transform());
    Effector* fx = _diggingEffect.Get();
    if (!fx)
        return;
    // The effect may be returned before its first part ends, so the follow-up holds a weak
    // reference rather than a raw pointer.
    engine::WeakRef<Effector> ref(fx);
    const std::string next = "Block_TActionB2_" + _matching_code;
    SpecialBlockEffects::Play(_diggingEffect, "Block_TActionB1_" + _matching_code,
                              [ref, next] { SpecialBlockEffects::PlayKeep(ref.Get(), next); });
}

void BlockTNT::PlayPlaceReadyEffect() {
    AddDropLock();
    TileSlot* cell = CellAt(col, row);
    _placeEffect =
        SpecialBlockEffects::TakeHeld(kPlaceEffect, cell ? &cell->gameObject()->transform() : nullptr);
    SpecialBlockEffects::PlayKeep(_placeEffect.Get(), "Block_T_" + _matching_code + "a");
}

void BlockTNT::PlaceOnBoard() {
    BoardSound::Play(RECREATION_SOUND);
    TileSlot* cell = CellAt(col, row);
    if (cell && PieceAs<BlockFlamingo>(cell->connectedBlock(), PIECE_KIND::FLAMINGO)) {
        // This path skips PlaceEffectComplete, so the lock from PlayPlaceReadyEffect and the held
        // effect are given up here.
        RemoveDropLock();
        SpecialBlockEffects::Return(_placeEffect);
        ForceOneStepBoomAndDestory();
        return;
    }
    if (Effector* fx = _placeEffect.Get())
        SpecialBlockEffects::PlayAndReturn(kPlaceEffect, fx, "Block_T_" + _matching_code + "b");
    _placeEffect.Reset();
    After(PLACE_DELAY, [this] { PlaceEffectComplete(); });
}

void BlockTNT::PlaceOnBoardByStartItem() {
    if (Effector* fx = SpecialBlockEffects::TakeOnCell(kPlaceEffect, CellAt(col, row)))
        SpecialBlockEffects::PlayAndReturn(kPlaceEffect, fx, "Block_T_" + _matching_code + "b");
    // Runs even when no effect could be taken, so placing finishes without one.
    After(START_ITEM_PLACE_DELAY, [this] { PlaceEffectComplete(); });
}
