/*
 * A rope loses one hit point per hit, each with its own tick animation, and breaks in two stages.
 * Die frees the block at once, while the rope itself stays on the cell until a tick ends;
 * AfterBreak then checks the cell for a match and returns the rope to the factory. The cell is
 * remembered in between because the rope no longer has a block to find it through.
 */
#include "blocks/obstacles/BlockRope.h"

#include "blocks/obstacles/ObstacleEffects.h"
#include "blocks/special/BlockIconChanger.h"
#include "board/content/BlockSpec.h"
#include "board/effects/BoardSound.h"
#include "board/model/BlockFactory.h"
#include "board/model/IBoardContext.h"
#include "board/tiles/TileSlot.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

void BlockRope::ShowFromPool() {
    _hp = 4;
    // A reused rope must not keep the cell of its previous break.
    _brokenCell = nullptr;
    BlockCover::ShowFromPool();
}

void BlockRope::SetIcon(const std::string&) {
    if (!_icon || !specData)
        return;
    _icon->sprite = specData->code + std::to_string(_hp);
}

void BlockRope::SetHP(int32_t value) {
    _hp = value;
    SetIcon("");
}

void BlockRope::Damage() {
    if (_hp <= 0)
        return;
    // Runs before the count drops and before Die, since it needs the old count and the block still
    // connected. A hit at 4 plays "Tick4" and leaves an icon ending in 3.
    PlayTickEffect(_hp);
    --_hp;
    if (_hp == 0)
        Die();
    else
        SetIcon("");
    BoardSound::Play(HIT_SOUND);
}

void BlockRope::PlayTickEffect(int32_t hpBefore) {
    BoardSound::Play(hpBefore == 4 ? "zk_sfx_ob_rope_1" : "zk_sfx_ob_rope_2");
    Block* block = connectedBlock();
    TileSlot* cell = HitCell();
    if (!cell)
        return;
    engine::Transform* fx = ObstacleEffects::Take(TICK_EFFECT, &cell->gameObject()->transform());
    BlockIconChanger::Of(fx->gameObject())->SetIcon(block);
    if (hpBefore == 1) {
        HideIcon();
        if (block)
            block->HideIcon();
    }
    engine::WeakRef<BlockRope> self(this);
    engine::WeakRef<Block> blockRef(block);
    engine::WeakRef<engine::GameObject> fxRef(fx->gameObject());
    ObstacleEffects::Play(fx, TICK_EFFECT, "Tick" + std::to_string(hpBefore), [self, blockRef, fxRef] {
        ObstacleEffects::GiveBack(fxRef.Get());
        if (Block* b = blockRef.Get())
            b->ShowIcon();
        if (BlockRope* rope = self.Get(); rope && rope->_hp == 0)
            rope->AfterBreak();
    });
}

void BlockRope::Die() {
    Block* block = connectedBlock();
    // Read before the cover is disconnected, while the rope can still find its cell.
    _brokenCell = HitCell();
    if (_brokenCell)
        _brokenCell->LockByTime(BREAK_LOCK_TIME);
    if (block) {
        block->DisconnectBlockCover();
        // The rope stays where it was until its last tick ends; it no longer moves with the
        // block, nor goes back to the pool with it.
        if (_brokenCell)
            gameObject()->transform().SetParent(&_brokenCell->gameObject()->transform(), true);
    }
    CollectGoal(true);
}

void BlockRope::AfterBreak() {
    // Ticks can overlap, and each one that ends with the rope at 0 calls this. Once the rope is in
    // its pool, later calls stop here.
    if (IsReturnedPool)
        return;
    if (_brokenCell)
        _brokenCell->ComboCheck();
    if (BlockFactory* factory = context ? context->blockFactory() : nullptr)
        factory->ReturnBlock(this);
}
