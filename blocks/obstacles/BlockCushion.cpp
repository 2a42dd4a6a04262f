/*
 * Takes hits for a cushion and collects it after its last one. A cover on the cushion gets the
 * first say on every hit; otherwise Damage plays the effect, lowers the hit points and redraws. At
 * 0 the cell is locked and emptied, and the goal flight follows after a delay.
 */
#include "blocks/obstacles/BlockCushion.h"

#include "blocks/obstacles/ObstacleEffects.h"
#include "board/content/BlockSpec.h"
#include "board/effects/BoardSound.h"
#include "board/effects/GoalFlights.h"
#include "board/model/ILevelPlay.h"
#include "board/tiles/TileSlot.h"
#include "board/turn/LogicDispatcher.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

void BlockCushion::SetIcon(const std::string&) {
    if (!_icon || !specData)
        return;
    // One hit point shows the plain code, any other value the code with 2 appended.
    _icon->sprite = _hp == 1 ? specData->code : specData->code + "2";
}

void BlockCushion::SetHP(int32_t value) {
    _hp = value;
    SetIcon("");
}

void BlockCushion::OnMatchingAround() {
    // True means that the cover dealt with the hit, so the cushion keeps its hit points.
    if (!CheckBlockCoverOnMatching())
        Damage();
}

void BlockCushion::OnDamageBy(Block* block) {
    if (!CheckBlockCoverOnDamage(block))
        Damage();
}

void BlockCushion::OnDamageByItem(HardItemController* controller) {
    if (!CheckBlockCoverOnDamageByItem(controller))
        Damage();
}

void BlockCushion::Damage() {
    if (_hp <= 0)
        return;
    TileSlot* cell = getConnectedSlot();
    BoardSound::Play(HIT_SOUND);
    if (cell) {
        // Built before the hit point is taken: a cushion with 2 plays Cushion2 first and Cushion1
        // on its last hit.
        const std::string trigger = "Cushion" + std::to_string(_hp);
        engine::Transform* fx = ObstacleEffects::Take(HIT_EFFECT, &cell->gameObject()->transform());
        engine::WeakRef<engine::GameObject> fxRef(fx->gameObject());
        ObstacleEffects::Play(fx, HIT_EFFECT, trigger, [fxRef] { ObstacleEffects::GiveBack(fxRef.Get()); });
    }
    --_hp;
    SetIcon("");
    if (_hp > 0 || !cell)
        return;
    // The cushion goes back to its pool at once; the collection 0.5 s later waits on the cell,
    // which lives as long as the level, and flies a fresh cushion of the same code from there.
    cell->LockByTime(DEATH_LOCK_TIME);
    // Copied before DestroyBlock, because the delayed callback must not read from a cushion that
    // is back in its pool.
    const std::string specCode = code();
    cell->DestroyBlock();
    ObstacleEffects::After(COLLECT_DELAY, cell->gameObject(), [cell, specCode] {
        // The level is looked up again when the delay ends, as it may no longer be there.
        ILevelPlay* storage = LogicDispatcher::Level();
        if (!storage || !storage->IsGoalBlock(specCode))
            return;
        GoalFlights::FlyFromCell(specCode, cell);
        storage->CollectGoal(specCode, false);
    });
}
