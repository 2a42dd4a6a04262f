#include "blocks/obstacles/BlockFlamingo.h"

#include "blocks/obstacles/ObstacleEffects.h"
#include "blocks/special/BlockBoomerang.h"
#include "board/content/BlockSpec.h"
#include "board/effects/BoardSound.h"
#include "board/effects/GoalFlights.h"
#include "board/model/ILevelPlay.h"
#include "board/tiles/TileSlot.h"
#include "board/tiles/TileWater.h"
#include "board/turn/LogicDispatcher.h"
#include "engine/core/GameObject.h"
#include "framework/effects/BezierMoveTween.h"

bool BlockFlamingo::CanBoomerangTarget() const {
    return GetBlockCover() != nullptr || Block::CanBoomerangTarget();
}

void BlockFlamingo::OnDamageBy(Block* block) {
    if (!_connectedSlot || currentState != BLOCK_STATE::IDLE)
        return;
    if (PieceAs<BlockBoomerang>(block, PIECE_KIND::BOOMERANG))
        WasBooTargeted(false);
    CheckBlockCoverOnDamage(block);
}

bool BlockFlamingo::DoDropEndPerform() {
    TileSlot* cell = _connectedSlot;
    if (!cell || !IsTileKind(cell->GetConnectedTile(), TILE_KIND::WATER))
        return false;
    ILevelPlay* storage = LogicDispatcher::Level();
    if (!storage || !storage->IsGoalBlock(code()))
        return true;
    HideIcon();
    CollectGoal(false);
    // The item goes back to its pool below while the dive and the flight run on: a marker holds
    // the level result until the flight lands.
    Dive(ObstacleEffects::BeginCollectingMarker("BringDownCollecting"));
    cell->LockByTime(LANDING_LOCK_TIME);
    cell->DestroyBlock();
    return true;
}

void BlockFlamingo::Dive(engine::GameObject* marker) {
    // The drop lock is keyed by this object's identity; the object itself is back in its pool
    // before the lock is released, so the handle below only tells whether it is still this item.
    const engine::Object* lockKey = this;
    ObstacleEffects::AddDropLock(lockKey);
    DropPause();
    engine::Transform* board = ObstacleEffects::BoardRoot();
    engine::Transform* fx = ObstacleEffects::Take(BRINGDOWN_EFFECT, board);
    posIntoWater = gameObject()->transform().position();
    fx->set_position(posIntoWater);
    BoardSound::Play(DIVE_SOUND);

    const engine::Vector3 from = posIntoWater;
    const std::string goalCode = GoalCode();
    engine::WeakRef<BlockFlamingo> self(this);
    engine::WeakRef<engine::GameObject> fxRef(fx->gameObject());
    engine::WeakRef<engine::GameObject> markerRef(marker);
    // Bound to the marker: the dive effect may go back to its pool early (the level's end).
    ObstacleEffects::After(ObstacleEffects::TriggerTime(BRINGDOWN_EFFECT, DIVE_TRIGGER), marker,
                           [self, fxRef, markerRef, from, goalCode, lockKey] {
                               ObstacleEffects::GiveBack(fxRef.Get());
                               Fly(from, goalCode, markerRef);
                               // The drop lock goes on the board's clock: it must be released
                               // even when the flight is over within the frame.
                               engine::Transform* root = ObstacleEffects::BoardRoot();
                               engine::GameObject* owner = root ? root->gameObject() : markerRef.Get();
                               ObstacleEffects::AfterFrames(1, owner, [self, lockKey] {
                                   ObstacleEffects::RemoveDropLock(lockKey);
                                   BlockFlamingo* item = self.Get();
                                   if (TileSlot* cell = item ? item->getConnectedSlot() : nullptr) {
                                       cell->LockByTime(LEAVE_LOCK_TIME);
                                       cell->DestroyBlock();
                                   }
                               });
                           });
    ObstacleEffects::Play(fx, BRINGDOWN_EFFECT, DIVE_TRIGGER, nullptr);
}

void BlockFlamingo::MoveToGoalIcon() {
    Fly(posIntoWater, GoalCode(), nullptr);
}

void BlockFlamingo::Fly(engine::Vector3 from, const std::string& goalCode,
                        engine::WeakRef<engine::GameObject> marker) {
    engine::Transform* fx = ObstacleEffects::Take(BRINGDOWN_EFFECT, ObstacleEffects::BoardRoot());
    fx->set_position(from);
    ObstacleEffects::Play(fx, BRINGDOWN_EFFECT, FLIGHT_TRIGGER, nullptr);
    auto* mover = fx->gameObject()->GetComponent<BezierMoveTween>();
    if (!mover)
        mover = fx->gameObject()->AddComponent<BezierMoveTween>();
    const engine::Vector3 icon = GoalFlights::IconPosition(goalCode);
    const float duration = SECONDS_PER_UNIT * engine::Vector2::Distance({from.x, from.y}, {icon.x, icon.y});
    engine::WeakRef<engine::GameObject> fxRef(fx->gameObject());
    mover->PlayBezier(
        from, icon, FLIGHT_HEIGHT, duration,
        [fxRef, marker, goalCode] {
            ObstacleEffects::EndCollectingMarker(marker.Get());
            ObstacleEffects::GiveBack(fxRef.Get());
            ObstacleEffects::GoalArrived(goalCode);
        },
        0.5f, true);
}
