#pragma once
// A window that opens and closes with a punch of its scale and optional particle effects (the
// slot item window, the decoration slot item and the character speech of the meta game).
// PlayOpenAnimation and PlayCloseAnimation call their end action at once, not after the punch.
#include <functional>

#include "engine/core/Routine.h"
#include "framework/effects/UIEffectPlayer.h"
#include "framework/ui/UIObjectBase.h"
#include "framework/util/PartRef.h"

class UIObjectWithEffectBase : public UIObjectBase {
public:
    static constexpr float PunchAmount = 0.1f;
    static constexpr float PunchDuration = 0.25f;
    static constexpr int PunchVibrato = 10;
    static constexpr float PunchElasticity = 1.f;

    void UIOpen() override;
    void UIClose() override;
    virtual void PlayOpenAnimation(std::function<void()> endAnimation);
    virtual void PlayCloseAnimation(std::function<void()> endAnimation);

    // Plays `effect` and runs effectPlayEnd once its particle duration has passed (at once
    // without an effect). One effect routine runs per window: a new one cuts the wait of the
    // last short, and its end action never runs. autoReturnEffectPool has no effect.
    void PlayEffect(UIEffectPlayer* effect, bool autoReturnEffectPool, std::function<void()> effectPlayEnd);

    engine::RoutineHandle currentCoroutine;
    VexaFramework::PartRef<UIEffectPlayer> openEffect;
    VexaFramework::PartRef<UIEffectPlayer> closeEffect;
    std::function<void()> eventOpenAnimationEnd;
    std::function<void()> eventCloseAnimationEnd;

private:
    engine::Routine EffectRoutine(engine::WeakRef<UIEffectPlayer> effect,
                                  std::function<void()> effectPlayEnd);
    void Punch();
};
