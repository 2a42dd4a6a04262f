/*
 * A pudding takes hits for the block it covers, and its picture and effects depend on whether that
 * block is a cherry. Damage is the one way down for the hit points. At 0 it hands over to Die,
 * which removes the cover first and then either kills the cherry or schedules a match check on the
 * freed cell. The cherry test needs the connected block, so it has to be made before the cover is
 * removed.
 */
#include "blocks/obstacles/BlockPudding.h"

#include "blocks/obstacles/BlockCherry.h"
#include "blocks/obstacles/ObstacleEffects.h"
#include "board/content/BlockSpec.h"
#include "board/effects/BoardSound.h"
#include "board/tiles/TileSlot.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

void BlockPudding::ShowFromPool() {
    _hp = 6;
    BlockCover::ShowFromPool();
}

void BlockPudding::SetIcon(const std::string&) {
    if (!_icon || !specData)
        return;
    std::string name = specData->code + std::to_string(_hp);
    if (!HasCherry() && (_hp == 1 || _hp == 2))
        name += "_1";
    _icon->sprite = name;
}

// The icon depends on the block underneath, so it is drawn again once the base call has connected
// it.
void BlockPudding::ConnectedParentBlock(Block* block) {
    BlockCover::ConnectedParentBlock(block);
    SetIcon("");
}

void BlockPudding::SetHP(int32_t value) {
    _hp = value;
    SetIcon("");
}

bool BlockPudding::HasCherry() const {
    return PieceAs<BlockCherry>(connectedBlock(), PIECE_KIND::CHERRY) != nullptr;
}

void BlockPudding::Damage() {
    if (_hp <= 0)
        return;
    const int32_t before = _hp;
    --_hp;
    if (_hp == 0) {
        // The effect must start before Die, which breaks the link to the block. Over a cherry no
        // pudding effect plays for the last hit.
        if (!HasCherry())
            PlayDamageEffect(before);
        Die();
        return;
    }
    SetIcon("");
    PlayDamageEffect(before);
}

void BlockPudding::PlayDamageEffect(int32_t hpBefore) {
    if (_hp > 0)
        BoardSound::Play(HIT_SOUND);
    HideIcon();
    std::string trigger = "Pudding" + std::to_string(hpBefore);
    // The number is the count before the hit, but the suffix tests the count after it. Without a
    // cherry, a hit at 3 plays "Pudding3_1", one at 2 "Pudding2_1", and the last one, at 1, plain
    // "Pudding1".
    if (!HasCherry() && (_hp == 1 || _hp == 2))
        trigger += "_1";
    TileSlot* cell = HitCell();
    if (!cell)
        return;
    engine::Transform* fx = ObstacleEffects::Take(HIT_EFFECT, &cell->gameObject()->transform());
    engine::WeakRef<BlockPudding> self(this);
    engine::WeakRef<engine::GameObject> fxRef(fx->gameObject());
    ObstacleEffects::Play(fx, HIT_EFFECT, trigger, [self, fxRef] {
        if (BlockPudding* p = self.Get())
            p->ShowIcon();
        ObstacleEffects::GiveBack(fxRef.Get());
    });
}

void BlockPudding::Die() {
    Block* block = connectedBlock();
    if (!block)
        return;
    auto* cherry = PieceAs<BlockCherry>(block, PIECE_KIND::CHERRY);
    // The pudding leaves its block before a cherry under it dies: it hangs under the cherry's
    // object and would otherwise go back to the pool with the cherry, unreturned.
    block->DestroyBlockCover();
    if (cherry) {
        cherry->Die();
        return;
    }
    if (TileSlot* cell = block->getConnectedSlot())
        ObstacleEffects::AfterFrames(COMBO_CHECK_FRAMES, cell->gameObject(), [cell] { cell->ComboCheck(); });
}
