/*
 * Wood loses a hit point per uncovered hit, shows the rest in its picture, and at 0 counts for its
 * goal and leaves its cell.
 */
#include "blocks/obstacles/BlockWood.h"

#include "blocks/obstacles/ObstacleEffects.h"
#include "board/content/BlockSpec.h"
#include "board/effects/BoardSound.h"
#include "board/tiles/TileSlot.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

void BlockWood::ShowFromPool() {
    IsReturnedPool = false;
    gameObject()->SetActive(true);
    hp = 1;
    ShowIcon();
}

void BlockWood::SetIcon(const std::string&) {
    if (!_icon || !specData)
        return;
    // One hit point uses the bare code; 2 appends "2".
    _icon->sprite = hp == 1 ? specData->code : specData->code + std::to_string(hp);
}

void BlockWood::SetHP(int32_t value) {
    hp = value;
    SetIcon("");
}

void BlockWood::Damage() {
    // The cover is asked first, even at 0 hit points, and a hit it takes costs the wood nothing.
    // The hit sound below plays in either case.
    if (!CheckBlockCoverOnMatching() && hp > 0) {
        --hp;
        if (TileSlot* cell = getConnectedSlot())
            ObstacleEffects::PlayFor(BREAK_EFFECT, &cell->gameObject()->transform(), BREAK_EFFECT_TIME);
        if (hp == 0) {
            if (IsOwnGoal())
                CollectGoal(true);
            if (TileSlot* cell = getConnectedSlot())
                cell->DestroyBlock();
        } else {
            SetIcon("");
        }
    }
    BoardSound::Play(HIT_SOUND);
}
