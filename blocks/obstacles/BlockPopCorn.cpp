/*
 * Every hit ends in Damage unless a cover stops it; Damage plays the pop, lowers the hit points
 * and then either redraws the icon or bursts. A burst starts two delayed jobs, the blow to the
 * neighbours and the flight to the goal, and then takes the popcorn off the board in the same
 * call. Those jobs therefore hang on cells and carry cells, a copied goal code and weak
 * references. Cell locks, fall pauses and the collecting marker are opened when a step starts and
 * closed when its animation or flight ends.
 */
#include "blocks/obstacles/BlockPopCorn.h"

#include "blocks/obstacles/ObstacleEffects.h"
#include "board/content/BlockSpec.h"
#include "board/effects/BoardSound.h"
#include "board/effects/GoalFlights.h"
#include "board/model/BlockCover.h"
#include "board/model/BlockFactory.h"
#include "board/model/BoardRandom.h"
#include "board/model/IBoardContext.h"
#include "board/model/IMatchingDirectObs.h"
#include "board/model/MapDataManager.h"
#include "board/tiles/TileSlot.h"
#include "data/defines/GameDefine.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tweens.h"

void BlockPopCorn::SetIcon(const std::string&) {
    if (!_icon || !specData)
        return;
    _icon->sprite = specData->code + std::to_string(hp);
}

void BlockPopCorn::ShowFromPool() {
    IsReturnedPool = false;
    gameObject()->SetActive(true);
    hp = 1;
    ShowIcon();
}

void BlockPopCorn::SetHP(int32_t value) {
    hp = value;
    SetIcon("");
}

// True means the cover stopped the hit, and callers must then leave the popcorn's own hit points
// alone.
bool BlockPopCorn::CheckBlockCoverOnMatching() {
    BlockCover* cover = GetBlockCover();
    if (!cover)
        return false;
    // The rope (the cover that absorbs every hit) holds the match back untouched.
    if (cover->AbsorbsEveryHit())
        return true;
    // A rope also answers AsMatchingDirectObs, so the early return above has to come first or the
    // rope would lose a hit point here.
    if (cover->AsMatchingDirectObs()) {
        cover->OnMatching(true);
        return true;
    }
    return CheckStandingObstacleCover();
}

void BlockPopCorn::OnMatchingAround() {
    if (BlockCover* cover = GetBlockCover(); cover && cover->AsMatchingDirectObs())
        return;
    Damage();
}

void BlockPopCorn::OnDamageBy(Block*) {
    if (!CheckBlockCoverOnMatching())
        Damage();
}

void BlockPopCorn::OnDamageByItem(HardItemController*) {
    if (!CheckBlockCoverOnMatching())
        Damage();
}

// With 2 hit points, a hit plays "popcorn_lv2" and leaves the icon ending in 1; the next plays
// "popcorn_lv1" and bursts. Further calls at 0 do nothing, so one popcorn cannot burst or count
// twice.
void BlockPopCorn::Damage() {
    if (hp <= 0)
        return;
    PlayDamageEffect(hp);
    --hp;
    if (hp >= 1) {
        BoardSound::Play(HIT_SOUND);
        SetIcon("");
        return;
    }
    HideIcon();
    // Attack looks up the cell by col and row and Collecting asks for the connected slot, so both
    // must run before DestroyBlock takes the popcorn off its cell.
    Attack();
    Collecting();
    if (TileSlot* cell = getConnectedSlot())
        cell->DestroyBlock();
    BoardSound::Play(BURST_SOUND);
}

void BlockPopCorn::PlayDamageEffect(int32_t hpBefore) {
    DropPause();
    // Pops can overlap. Two quick hits raise the count to 2; the first pop to end lowers it to 1
    // and the fall stays paused, and the second reaches 0 and restarts it.
    ++nowPlayingDamageEffectCount;
    TileSlot* cell = getConnectedSlot();
    if (!cell)
        return;
    engine::Transform* fx = ObstacleEffects::Take(POP_EFFECT, &cell->gameObject()->transform());
    // Paired with the UnLock in the callback, which runs even if the popcorn is gone; otherwise
    // the cell would stay locked.
    cell->Lock();
    engine::WeakRef<BlockPopCorn> self(this);
    engine::WeakRef<engine::GameObject> fxRef(fx->gameObject());
    ObstacleEffects::Play(fx, POP_EFFECT, POP_TRIGGER + std::to_string(hpBefore), [self, fxRef, cell] {
        // The popcorn may have burst and gone back to its pool meanwhile; its cell stays.
        if (BlockPopCorn* p = self.Get()) {
            --p->nowPlayingDamageEffectCount;
            if (p->nowPlayingDamageEffectCount <= 0)
                p->DropReStart();
        }
        cell->UnLock();
        ObstacleEffects::GiveBack(fxRef.Get());
    });
}

void BlockPopCorn::Attack() {
    MapDataManager* map = context ? context->map() : nullptr;
    TileSlot* own = map ? map->getTileSlot(col, row) : nullptr;
    if (!own)
        return;
    own->LockByTime(BURST_DELAY);
    engine::WeakRef<Block> attacker(this);
    for (TileSlot* cell : map->getAround8TileSlot(own)) {
        cell->LockByTime(BURST_DELAY);
        // The timer belongs to the neighbour cell, so it outlives the popcorn. The obstacle test
        // runs when the delay ends and judges what stands there then. A neighbouring popcorn that
        // bursts from this blow starts its own 0.5 s delay, so a chain reaches its second ring
        // after about 1 s.
        ObstacleEffects::After(BURST_DELAY, cell->gameObject(), [cell, attacker] {
            if (ObstacleOf(cell->connectedBlock()))
                cell->OnDamageBy(attacker.Get());
        });
    }
}

void BlockPopCorn::Collecting() {
    if (!IsOwnGoal())
        return;
    // False leaves the goal display alone for now; GoalArrived updates it when the flight lands.
    CollectGoal(false);
    // The popcorn goes back to its pool at once: a marker of its own holds the result until the
    // flying popcorn lands.
    engine::GameObject* marker = ObstacleEffects::BeginCollectingMarker("PopcornCollecting");
    TileSlot* cell = getConnectedSlot();
    if (!cell) {
        // No flight will start without a cell, so the marker must end here or it would hold the
        // level result.
        ObstacleEffects::EndCollectingMarker(marker);
        return;
    }
    const std::string goalCode = GoalCode();
    engine::WeakRef<engine::GameObject> markerRef(marker);
    ObstacleEffects::After(COLLECT_DELAY, cell->gameObject(),
                           [cell, goalCode, markerRef] { MoveGoal(cell, goalCode, markerRef); });
}

void BlockPopCorn::MoveGoal(TileSlot* cell, const std::string& goalCode,
                            engine::WeakRef<engine::GameObject> marker) {
    BlockFactory* factory = cell && cell->context ? cell->context->blockFactory() : nullptr;
    if (!factory) {
        ObstacleEffects::EndCollectingMarker(marker.Get());
        return;
    }
    // The flyer is a separate block from the factory that only serves as the moving picture; it is
    // never connected to the cell.
    Block* flyer = factory->GetBlock(GameDefine::BLOCK_POPCORN + "1");
    engine::Transform& t = flyer->gameObject()->transform();
    t.SetParent(&cell->gameObject()->transform(), false);
    t.set_localPosition({0, 0, 0});
    flyer->ChangeLayer(GameDefine::BLOCK_COLLECT_MOVE_LAYER, 0);

    const engine::Vector3 p = t.position();
    const engine::Vector3 icon = GoalFlights::IconPosition(goalCode);
    // The path bends below the straight line: from (0, 0) to an icon at (4, 6) the middle point
    // has x 2 and y between 2 and 2.5.
    const engine::Vector3 mid{(p.x + icon.x) * 0.5f, (p.y + icon.y) * 0.5f + BoardRandom::Range(-1.0f, -0.5f),
                              0};
    // A distance of 10 units gives a flight of 0.8 s: 0.56 s to grow to the largest scale and 0.24
    // s to shrink to the goal scale.
    const float d = SECONDS_PER_UNIT * engine::Vector2::Distance({p.x, p.y}, {icon.x, icon.y});
    const float s = flyer->getGoalMoveScale();
    const engine::Vector3 before = t.localScale();

    engine::WeakRef<Block> ref(flyer);
    engine::Sequence grow = engine::Tweens::CreateSequence();
    grow.Append(engine::Tweens::Scale(
        &t, engine::Vector3{GameDefine::COLLECTING_MAX_SCALE, GameDefine::COLLECTING_MAX_SCALE, 1},
        0.7f * d));
    grow.Append(engine::Tweens::Scale(&t, engine::Vector3{s, s, 1}, 0.3f * d));
    // The flyer goes back to the pool for reuse, so it must get back the scale it had before the
    // tween.
    grow.OnComplete([ref, before] {
        if (Block* b = ref.Get())
            b->gameObject()->transform().set_localScale(before);
    });
    grow.SetTarget(flyer->gameObject());

    engine::Tweens::Path(&t, {mid, icon}, d, engine::PathType::CatmullRom, 10)
        .SetEase(engine::Ease::Linear)
        .OnComplete([ref, factoryRef = engine::WeakRef<BlockFactory>(factory), goalCode, marker] {
            if (Block* b = ref.Get())
                if (BlockFactory* f = factoryRef.Get())
                    f->ReturnBlock(b);
            ObstacleEffects::EndCollectingMarker(marker.Get());
            ObstacleEffects::GoalArrived(goalCode);
        });
}
