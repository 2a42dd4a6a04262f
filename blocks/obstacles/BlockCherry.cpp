/*
 * Collects a cherry and sends it to its goal icon. Die starts the collect effect and then empties
 * the cell; when the effect's trigger has played out, Fly moves the effect object to the icon
 * while it grows and shrinks, and the arrival is reported at the end. The flight needs nothing
 * from the cherry itself.
 */
#include "blocks/obstacles/BlockCherry.h"

#include "blocks/obstacles/ObstacleEffects.h"
#include "board/content/BlockSpec.h"
#include "board/effects/BoardSound.h"
#include "board/effects/GoalFlights.h"
#include "board/model/BoardRandom.h"
#include "board/model/ILevelPlay.h"
#include "board/tiles/TileSlot.h"
#include "board/turn/LogicDispatcher.h"
#include "data/defines/GameDefine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Tweens.h"

void BlockCherry::Die() {
    ILevelPlay* storage = LogicDispatcher::Level();
    // A cherry that is no goal leaves its cell without effect, sound or count.
    if (storage && storage->IsGoalBlock(code())) {
        PlayCollectEffect();
        CollectGoal(false);
        BoardSound::Play(COLLECT_SOUND);
    }
    // Comes last because PlayCollectEffect needs the connected cell for its position.
    if (TileSlot* cell = getConnectedSlot())
        cell->DestroyBlock();
}

void BlockCherry::PlayCollectEffect() {
    TileSlot* cell = getConnectedSlot();
    if (!cell)
        return;
    engine::Transform* fx = ObstacleEffects::Take(COLLECT_EFFECT, &cell->gameObject()->transform());
    _collectEffect = fx->gameObject();
    // Stays registered as collecting until the flight's completion removes it.
    ObstacleEffects::AddCollecting(fx->gameObject());
    engine::WeakRef<engine::GameObject> fxRef(fx->gameObject());
    // Goal code and scale are copied now, since the cherry has left its cell by the time the
    // callback runs.
    const std::string goalCode = GoalCode();
    const float scale = getGoalMoveScale();
    ObstacleEffects::Play(fx, COLLECT_EFFECT, COLLECT_TRIGGER,
                          [fxRef, goalCode, scale] { Fly(fxRef, goalCode, scale); });
}

void BlockCherry::Fly(engine::WeakRef<engine::GameObject> effect, const std::string& goalCode, float s) {
    engine::GameObject* go = effect.Get();
    if (!go)
        return;
    engine::Transform& t = go->transform();
    const engine::Vector3 p = t.position();
    // The path begins at a random 0.5 to 1 unit below the effect's position, which sets flights
    // from the same spot slightly apart.
    const engine::Vector3 start{p.x, p.y + BoardRandom::Range(-1.0f, -0.5f), p.z};
    const engine::Vector3 icon = GoalFlights::IconPosition(goalCode);
    // The duration grows with the distance in the plane: 6 units take 0.6 s, of which 0.42 s go to
    // growing and 0.18 s to shrinking to the goal scale.
    const float d = SECONDS_PER_UNIT * engine::Vector2::Distance({start.x, start.y}, {icon.x, icon.y});

    engine::Sequence grow = engine::Tweens::CreateSequence();
    grow.Append(engine::Tweens::Scale(
        &t, engine::Vector3{GameDefine::COLLECTING_MAX_SCALE, GameDefine::COLLECTING_MAX_SCALE, 1},
        0.7f * d));
    grow.Append(engine::Tweens::Scale(&t, engine::Vector3{s, s, 1}, 0.3f * d));
    grow.OnComplete([effect] {
        // Scale 1 is restored because the object is given back for reuse.
        if (engine::GameObject* g = effect.Get())
            g->transform().set_localScale({1, 1, 1});
    });
    grow.SetTarget(go);

    engine::Tweens::Path(&t, {start, icon}, d, engine::PathType::CatmullRom, 10)
        .SetEase(engine::Ease::Linear)
        .OnComplete([effect, goalCode] {
            engine::GameObject* g = effect.Get();
            ObstacleEffects::GiveBack(g);
            ObstacleEffects::RemoveCollecting(g);
            ObstacleEffects::GoalArrived(goalCode);
        });
}
