/*
 * Runs the pop and the falling look of a bubble cover. Any hit leads to PlayDamageEffect, which
 * releases the block at once and leaves the rest of the pop to delayed callbacks that no longer
 * use the bubble. While falling, the bubble is shown by a drop effect that the start and end steps
 * share through _dropEffector.
 */
#include "blocks/obstacles/BlockBubble.h"

#include "blocks/obstacles/ObstacleEffects.h"
#include "blocks/special/BlockIconChanger.h"
#include "board/effects/BoardSound.h"
#include "board/model/ILevelPlay.h"
#include "board/tiles/TileSlot.h"
#include "board/turn/LogicDispatcher.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

void BlockBubble::ShowFromPool() {
    // A reused bubble still carries the mark from its last pop and would ignore every hit without
    // this reset.
    _isDamagePlaying = false;
    BlockCover::ShowFromPool();
}

void BlockBubble::OnMatching(bool) {
    if (!_isDamagePlaying)
        PlayDamageEffect();
}

void BlockBubble::OnDamageBy(Block*) {
    if (!_isDamagePlaying)
        PlayDamageEffect();
}

void BlockBubble::OnDamageByItem(HardItemController*) {
    if (!_isDamagePlaying)
        PlayDamageEffect();
}

void BlockBubble::PlayDamageEffect() {
    // Block, cell and code are read before DestroyBlockCover below, which parts the bubble from
    // its block.
    Block* block = connectedBlock();
    TileSlot* cell = HitCell();
    const std::string specCode = code();
    // The bubble dies first: its drop effect goes, and it leaves its block (back to the pool).
    ObstacleEffects::GiveBack(_dropEffector.Get());
    _dropEffector.Reset();
    // Set before the block is released, so that a further hit during the pop is ignored and
    // DoDropEndPerform leaves the landing alone.
    _isDamagePlaying = true;
    HideIcon();
    if (block)
        block->DestroyBlockCover();
    BoardSound::Play(POP_SOUND);
    if (!block || !cell)
        return;

    engine::Transform* fx = ObstacleEffects::Take(BUBBLE_EFFECT, &cell->gameObject()->transform());
    // The effect carries the block's picture during the pop, so the block's own icon is hidden
    // until the pop ends.
    BlockIconChanger::Of(fx->gameObject())->SetIcon(block);
    block->HideIcon();
    // The pause of 0.516 s starts one frame before the 0.5 s pop wait below, so at 60 frames per
    // second both end at about the same time.
    block->DropPause(DROP_PAUSE_TIME);

    // Block and effect can disappear before the callbacks run, so both are held weakly and tested
    // on use.
    engine::WeakRef<Block> blockRef(block);
    engine::WeakRef<engine::GameObject> fxRef(fx->gameObject());
    ObstacleEffects::AfterFrames(1, fx->gameObject(), [blockRef, fxRef, cell, specCode] {
        if (ILevelPlay* storage = LogicDispatcher::Level())
            storage->CollectGoal(specCode, true);
        cell->LockByTime(POP_LOCK_TIME);
        engine::GameObject* fxObject = fxRef.Get();
        if (!fxObject)
            return;
        ObstacleEffects::Play(&fxObject->transform(), BUBBLE_EFFECT, POP_TRIGGER, nullptr);
        // When the pop time is over the block shows itself again, the effect goes back, and only
        // then does the cell look for a match.
        ObstacleEffects::After(POP_TIME, fxObject, [blockRef, fxRef, cell] {
            if (Block* b = blockRef.Get())
                b->ShowIcon();
            ObstacleEffects::GiveBack(fxRef.Get());
            cell->ComboCheck();
        });
    });
}

// Returns the current drop effect or takes a new one. It hangs under the block where there is one,
// so it moves along with the fall.
engine::Transform* BlockBubble::DropEffect() {
    if (engine::GameObject* existing = _dropEffector.Get())
        return &existing->transform();
    Block* block = connectedBlock();
    HideIcon();
    engine::Transform* fx = ObstacleEffects::Take(
        BUBBLE_EFFECT, block ? &block->gameObject()->transform() : &gameObject()->transform());
    // The stand-in of the drop effect shows the bubble too, since the bubble's own picture is off.
    if (fx->gameObject()->tag == ObstacleEffects::STAND_IN_TAG && _icon &&
        !fx->gameObject()->GetComponent<engine::SpriteRenderer>()) {
        auto* look = fx->gameObject()->AddComponent<engine::SpriteRenderer>(_icon->sprite);
        look->SetSorting(_icon->sortingLayerName(), _icon->sortingOrder());
        look->size = _icon->size;
        look->color = _icon->color;
    }
    _dropEffector = fx->gameObject();
    return fx;
}

void BlockBubble::DoDropStartPerform() {
    engine::Transform* fx = DropEffect();
    BlockIconChanger::Of(fx->gameObject())->SetIcon(connectedBlock());
    ObstacleEffects::Play(fx, BUBBLE_EFFECT, DROP_TRIGGER, nullptr);
}

bool BlockBubble::DoDropEndPerform() {
    // A popping bubble has given its drop effect back; going on would take a new one.
    if (_isDamagePlaying)
        return false;
    engine::Transform* fx = DropEffect();
    BlockIconChanger::Of(fx->gameObject())->SetIcon(connectedBlock());
    ObstacleEffects::Play(fx, BUBBLE_EFFECT, DROP_END_TRIGGER, nullptr);
    return true;
}
