/*
 * Sends collected goal pieces to their icon while the level result waits for them. Both kinds of
 * flight look up the icon's position, register the flying object with the level play, and start
 * tweens whose callbacks reach other objects through weak references. On landing they unregister
 * the object, give it back and emit a change of -1 for the goal. One kind flies a fresh block from
 * a cell, the other moves an effect that is already playing.
 */
#include "board/effects/GoalFlights.h"

#include "board/content/BlockSpec.h"
#include "board/effects/BlockEffects.h"
#include "board/effects/BoardSound.h"
#include "board/model/Block.h"
#include "board/model/BlockBoard.h"
#include "board/model/BlockFactory.h"
#include "board/model/BoardRandom.h"
#include "board/model/IBoardContext.h"
#include "board/model/ILevelPlay.h"
#include "board/tiles/TileSlot.h"
#include "board/turn/LogicDispatcher.h"
#include "data/defines/GameDefine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tweens.h"

namespace {
// A goal piece reached its icon: the top bar counts it down.
void CountDownOnDisplay(const std::string& goalCode) {
    if (BoardSignals* signals = LogicDispatcher::Signals())
        signals->UPDATE_GOAL_BLOCK_DISPLAY.Emit(GoalCollectingData{goalCode, -1});
}
}  // namespace

// The icons are held weakly, so one that has been destroyed leads to the fallback just as an
// unknown goal code does.
engine::Vector3 GoalFlights::IconPosition(const std::string& goalCode) {
    if (const BlockBoard* board = BlockBoard::Instance()) {
        auto it = board->goalIcons.find(goalCode);
        if (it != board->goalIcons.end())
            if (engine::GameObject* icon = it->second.Get())
                return icon->transform().position();
    }
    return fallbackTarget;
}

void GoalFlights::FlyToGoal(Block* piece) {
    if (piece && piece->specData)
        FlyFromCell(piece->code(), piece->getConnectedSlot());
}

void GoalFlights::FlyFromCell(const std::string& code, TileSlot* cell) {
    FlyFromCell(code, cell, std::string());
}

void GoalFlights::FlyFromCell(const std::string& code, TileSlot* cell, const std::string& namedGoal) {
    // The context comes from the cell, so a null cell ends the call here, with neither a flight
    // nor a count-down.
    const IBoardContext* context = cell ? cell->context : nullptr;
    BlockFactory* factory = context ? context->blockFactory() : nullptr;
    if (!factory)
        return;
    Block* flyer = factory->GetBlock(code);
    // The caller's goal name comes first, then the spec's `goal_code`, and the piece code itself
    // when the fresh block has no spec.
    const std::string goalCode =
        !namedGoal.empty() ? namedGoal : (flyer->specData ? flyer->specData->goal_code : code);
    engine::Transform& t = flyer->gameObject()->transform();
    if (cell)
        t.SetParent(&cell->gameObject()->transform(), false);
    t.set_localPosition({0, 0, 0});
    flyer->ChangeLayer(GameDefine::BLOCK_COLLECT_MOVE_LAYER, 0);

    const engine::Vector3 p = t.position();
    // The first waypoint lies 0.5 to 1 unit below the start, chosen at random, so pieces leaving
    // the same cell can take different curves.
    const engine::Vector3 w{p.x, p.y + BoardRandom::Range(-1.0f, -0.5f), p.z};
    const engine::Vector3 icon = IconPosition(goalCode);
    // The time follows the straight line from the waypoint to the icon, not the length of the
    // curve: 5 units take 0.5 seconds.
    const float d = SECONDS_PER_UNIT * engine::Vector2::Distance({w.x, w.y}, {icon.x, icon.y});
    const float s = flyer->getGoalMoveScale();
    // Kept so that the scale can be put back when the tween ends; otherwise the block would carry
    // the shrunken scale `s` into its next use.
    const engine::Vector3 before = t.localScale();

    LogicDispatcher* result = context->level() ? context->dispatcher() : nullptr;
    if (result)
        result->levelPlay->AddCollectingEffect(flyer);

    // The block, the dispatcher and the factory can each be gone before the flight ends, so the
    // callbacks check weak references instead of keeping raw pointers.
    engine::WeakRef<Block> ref(flyer);
    engine::Sequence grow = engine::Tweens::CreateSequence();
    // Growing takes 70% of the flight and shrinking 30%, so for 0.5 seconds they last 0.35 and
    // 0.15 and end together with the path.
    grow.Append(engine::Tweens::Scale(
        &t, engine::Vector3{GameDefine::COLLECTING_MAX_SCALE, GameDefine::COLLECTING_MAX_SCALE, 1},
        0.7f * d));
    grow.Append(engine::Tweens::Scale(&t, engine::Vector3{s, s, 1}, 0.3f * d));
    grow.OnComplete([ref, before] {
        if (Block* b = ref.Get())
            b->gameObject()->transform().set_localScale(before);
    });
    grow.SetTarget(flyer->gameObject());

    engine::WeakRef<LogicDispatcher> resultRef(result);
    engine::WeakRef<BlockFactory> factoryRef(factory);
    engine::Tweens::Path(&t, {w, icon}, d, engine::PathType::CatmullRom, 10)
        .SetEase(engine::Ease::Linear)
        .OnComplete([ref, resultRef, factoryRef, goalCode] {
            Block* b = ref.Get();
            if (b)
                if (BlockFactory* f = factoryRef.Get())
                    f->ReturnBlock(b);
            if (LogicDispatcher* r = resultRef.Get(); r && r->levelPlay)
                r->levelPlay->RemoveCollectingEffect(b);
            // This runs even when the block or the dispatcher is gone, so the display does not
            // stay one too high.
            CountDownOnDisplay(goalCode);
            BoardSound::Play("zk_sfx_ui_in_get_goal");
        });
}

void GoalFlights::FlyEffectToGoal(engine::Transform* effect, const std::string& goalCode, float delay,
                                  float seconds, engine::Vector3 scale, const std::string& layer) {
    if (!effect) {
        CountDownOnDisplay(goalCode);
        return;
    }
    engine::GameObject* go = effect->gameObject();
    LogicDispatcher* result = LogicDispatcher::Level() ? LogicDispatcher::Instance() : nullptr;
    // Registered at once rather than when the move starts, so that no result can be shown while
    // the goal's count already includes this piece and its display does not yet.
    if (result)
        result->levelPlay->AddCollectingEffect(go);

    // The target is fixed now, before the delay, so an icon that moves later is not followed.
    const engine::Vector3 icon = IconPosition(goalCode);
    engine::WeakRef<engine::GameObject> ref(go);
    engine::WeakRef<LogicDispatcher> resultRef(result);
    // Scaling and moving share the same delay and length and so end together: a delay of 0.3 and a
    // run of 0.5 seconds land at 0.8.
    engine::Tweens::Scale(effect, scale, seconds).SetDelay(delay);
    engine::Tweens::Move(effect, icon, seconds)
        .SetDelay(delay)
        .OnStart([ref, layer] {
            engine::GameObject* fx = ref.Get();
            if (!fx)
                return;
            if (auto* renderer = fx->GetComponent<engine::SpriteRenderer>())
                renderer->set_sortingLayerName(layer);
            fx->transform().set_eulerAngles({0, 0, 0});
        })
        .OnComplete([ref, resultRef, go, goalCode] {
            BoardSound::Play("zk_sfx_ui_in_get_goal");
            // The raw pointer names the entry made at registration even when the effect has been
            // destroyed meanwhile and the weak reference is empty.
            if (LogicDispatcher* r = resultRef.Get(); r && r->levelPlay)
                r->levelPlay->RemoveCollectingEffect(go);
            if (engine::GameObject* fx = ref.Get()) {
                fx->transform().set_localScale({1, 1, 1});
                BlockEffects::Return(fx);
            }
            CountDownOnDisplay(goalCode);
        });
}
