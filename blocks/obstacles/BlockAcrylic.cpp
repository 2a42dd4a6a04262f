/*
 * Counts down the hit points of an acrylic cover and shows each loss by a new picture, a crack
 * effect and a sound. Every kind of hit ends in Damage, which either redraws the cover or, at the
 * last point, lets Die count the goal and take it off its block.
 */
#include "blocks/obstacles/BlockAcrylic.h"

#include "blocks/obstacles/ObstacleEffects.h"
#include "board/content/BlockSpec.h"
#include "board/effects/BoardSound.h"
#include "board/tiles/TileSlot.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

void BlockAcrylic::SetIcon(const std::string&) {
    if (!_icon || !specData)
        return;
    _icon->sprite = specData->code + std::to_string(_hp);
}

void BlockAcrylic::SetHP(int32_t value) {
    _hp = value;
    SetIcon("");
}

void BlockAcrylic::Damage() {
    if (_hp <= 0)
        return;
    --_hp;
    if (_hp == 0) {
        // _hp is already 0 here, which makes PlayCrackEffect choose the removal sound.
        PlayCrackEffect(LAST_CRACK);
        Die();
        return;
    }
    PlayCrackEffect(CRACK);
    SetIcon("");
}

void BlockAcrylic::PlayCrackEffect(const std::string& trigger) {
    BoardSound::Play(_hp <= 0 ? "zk_sfx_ob_acryl_remove" : "zk_sfx_ob_acryl_crack");
    TileSlot* cell = HitCell();
    if (!cell)
        return;
    engine::Transform* fx = ObstacleEffects::Take(CRACK_EFFECT, &cell->gameObject()->transform());
    // The effect object may be gone when the callback runs, so it is held weakly. The callback
    // captures the cell and not the cover, which has left its block by then.
    engine::WeakRef<engine::GameObject> fxRef(fx->gameObject());
    const bool last = trigger == LAST_CRACK;
    ObstacleEffects::Play(fx, CRACK_EFFECT, trigger, [fxRef, cell, last] {
        ObstacleEffects::GiveBack(fxRef.Get());
        if (last)
            cell->ComboCheck();
    });
}

void BlockAcrylic::Die() {
    CollectGoal(true);
    if (Block* block = connectedBlock())
        block->DestroyBlockCover();
}
