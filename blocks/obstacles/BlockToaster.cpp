/*
 * Each hit makes a toast on two timers: one brings the toaster's picture back, the other starts
 * the flight to the goal icon. The goal is counted at the hit, the display only on landing. When
 * the hit finishes the last goal, a drop lock covers the wait before the flight, and the
 * collecting entry made in MoveToGoalIcon takes over from there.
 */
#include "blocks/obstacles/BlockToaster.h"

#include "blocks/obstacles/ObstacleEffects.h"
#include "board/content/BlockSpec.h"
#include "board/effects/BoardSound.h"
#include "board/effects/GoalFlights.h"
#include "board/model/ILevelPlay.h"
#include "board/turn/LogicDispatcher.h"
#include "engine/core/GameObject.h"
#include "framework/effects/BezierMoveTween.h"

void BlockToaster::OnDamageBy(Block*) {
    HideIcon();
    BoardSound::Play(TOAST_SOUND);
    const bool isGoal = IsOwnGoal();
    bool holdsDrop = false;
    if (isGoal) {
        CollectGoal(false);
        // Must follow CollectGoal, so that this toast is already counted: with one toast left and
        // all other goals done, the check succeeds on this very hit.
        if (CheckLevelSuccess()) {
            ObstacleEffects::AddDropLock(this);
            holdsDrop = true;
        }
    }
    engine::Transform* toast = ObstacleEffects::Take(TOAST_EFFECT, &gameObject()->transform());
    engine::WeakRef<BlockToaster> self(this);
    engine::WeakRef<engine::GameObject> toastRef(toast->gameObject());
    ObstacleEffects::After(PICTURE_BACK_TIME, gameObject(), [self, toastRef] {
        if (BlockToaster* t = self.Get())
            t->ShowIcon();
        ObstacleEffects::GiveBack(toastRef.Get());
    });
    ObstacleEffects::After(FLIGHT_START_TIME, gameObject(), [self, isGoal, holdsDrop] {
        BlockToaster* t = self.Get();
        if (!t)
            return;
        // The flight registers itself as collecting before the drop lock goes, so there is no gap
        // between the two.
        if (isGoal)
            t->MoveToGoalIcon();
        if (holdsDrop)
            ObstacleEffects::RemoveDropLock(t);
    });
}

void BlockToaster::MoveToGoalIcon() {
    const std::string goalCode = GoalCode();
    engine::Transform* fx = ObstacleEffects::Take(FLIGHT_EFFECT, &gameObject()->transform());
    auto* mover = fx->gameObject()->GetComponent<BezierMoveTween>();
    if (!mover)
        mover = fx->gameObject()->AddComponent<BezierMoveTween>();
    ObstacleEffects::AddCollecting(fx->gameObject());

    const engine::Vector3 from = gameObject()->transform().position();
    const engine::Vector3 icon = GoalFlights::IconPosition(goalCode);
    const engine::Vector3 to{icon.x, icon.y - FLIGHT_BELOW_ICON, icon.z};
    // The time is measured to the icon itself although the toast stops 1.3 units below it: an icon
    // 5 units straight above gives 0.5 s.
    const float duration = SECONDS_PER_UNIT * engine::Vector2::Distance({from.x, from.y}, {icon.x, icon.y});
    engine::WeakRef<engine::GameObject> fxRef(fx->gameObject());
    mover->PlayBezier(
        from, to, FLIGHT_HEIGHT, duration,
        [fxRef, goalCode] {
            engine::GameObject* go = fxRef.Get();
            ObstacleEffects::GiveBack(go);
            ObstacleEffects::RemoveCollecting(go);
            ObstacleEffects::GoalArrived(goalCode);
        },
        0.5f, true);
}

bool BlockToaster::CheckLevelSuccess() {
    ILevelPlay* storage = LogicDispatcher::Level();
    if (!storage)
        return false;
    for (const auto& [code, count] : storage->goalBlocks()) {
        // A goal with no entry in the remaining counts is treated as done, and so is a negative
        // count. Counts of 0 and 2 give false, 0 and -1 give true.
        const int32_t* left = storage->collectGoals().Find(code);
        if (left && *left > 0)
            return false;
    }
    return true;
}
