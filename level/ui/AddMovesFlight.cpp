/*
 * Sends an effect from the world origin to the moves counter and tells the caller when it lands.
 * Fly takes the effect from the factory, reads the target from MovesCounterPoint once at launch,
 * and hands both to a BezierMoveTween. The tween's end callback gives the effect back and then
 * runs the caller's.
 */
#include "level/ui/AddMovesFlight.h"

#include <memory>

#include "board/effects/EffectFactory.h"
#include "board/model/BlockBoard.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/effects/BezierMoveTween.h"
#include "level/flow/GameManager.h"
#include "level/flow/IngameScreenPoint.h"
#include "level/ui/UIIngameTopController.h"

engine::Vector3 AddMovesFlight::MovesCounterPoint() {
    GameManager* gm = GameManager::Instance();
    UIIngameTopController* top = gm ? gm->findController<UIIngameTopController>() : nullptr;
    engine::Text* counter = top ? top->txtMove.Get() : nullptr;
    if (!counter)
        return {0, 0, 0};
    const engine::Vector3 p = IngameScreenPoint::WorldPointOf(counter->gameObject());
    // Depth is dropped so that the curve ends at z 0, where it also starts.
    return {p.x, p.y, 0};
}

void AddMovesFlight::Fly(const std::string& effectName, std::function<void()> onArrival) {
    EffectFactory* factory = EffectFactory::Instance();
    if (!factory) {
        if (onArrival)
            onArrival();
        return;
    }
    engine::Transform* fx = factory->GetEffectByName(effectName);
    if (BlockBoard* board = BlockBoard::Instance())
        fx->SetParent(&board->gameObject()->transform(), false);
    fx->set_localPosition({0, 0, 0});
    // The world position is set last, so the start does not depend on where the board stands.
    fx->set_position({0, 0, 0});
    // An effect that already carries a mover keeps it, so repeated flights do not stack
    // components.
    auto* mover = fx->gameObject()->GetComponent<BezierMoveTween>();
    if (!mover)
        mover = fx->gameObject()->AddComponent<BezierMoveTween>();
    engine::WeakRef<engine::GameObject> effect(fx->gameObject());
    mover->PlayBezier(
        {0, 0, 0}, MovesCounterPoint(), HEIGHT, DURATION,
        [effect, onArrival = std::move(onArrival)] {
            // Giving the effect back ends its flight, and this callback with it: keep what runs next.
            std::function<void()> arrive = onArrival;
            if (EffectFactory* f = EffectFactory::Instance())
                f->ReturnEffect(effect.Get());
            if (arrive)
                arrive();
        },
        MID_RATE, true);
}
