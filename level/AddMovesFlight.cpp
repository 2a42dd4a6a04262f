/*
 * Flies an effect along a curve from the world origin to the moves counter, then returns the
 * effect to its factory and runs the caller's continuation. Without a factory there is no flight
 * and the continuation runs at once, so the caller's flow goes on.
 */
#include "level/AddMovesFlight.h"

#include <memory>

#include "board/BlockBoard.h"
#include "board/EffectFactory.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "framework/BezierMoveTween.h"
#include "level/GameManager.h"
#include "level/IngameScreenPoint.h"
#include "level/UIIngameTopController.h"

// Gives the origin when the manager, the controller or the text is missing; z is forced to 0 so
// that the flight ends in the plane it started in.
engine::Vector3 AddMovesFlight::MovesCounterPoint() {
    GameManager* gm = GameManager::Instance();
    UIIngameTopController* top = gm ? gm->findController<UIIngameTopController>() : nullptr;
    engine::Text* counter = top ? top->txtMove.Get() : nullptr;
    if (!counter)
        return {0, 0, 0};
    const engine::Vector3 p = IngameScreenPoint::WorldPointOf(counter->gameObject());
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
    // Set after the local position so that the start is the world origin even when the board root
    // lies elsewhere.
    fx->set_position({0, 0, 0});
    // A tween already on the effect is reused.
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
