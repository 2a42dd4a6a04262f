#pragma once
// The collect pulse on a goal icon of the top bar: each goal piece that lands plays it; the icon
// pulses (the animator's clip) with a burst sprite over it, and the pulse ends 700 ms after the
// last of a burst of arrivals, the icon back at its resting scale.
//
//   fx->Play();   // once per arriving piece
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Disposable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
}

class FX_GoalCollect : public engine::Component {
public:
    static constexpr float PLAY_TIME = 0.7f;
    // The icon's scale at rest (the pulse grows it from there and comes back).
    static constexpr float REST_SCALE = 1.2f;
    static inline const char* const CONTROLLER = "FX_GoalCollect";
    static inline const char* const CLIP = "GoalCollect";
    static inline const char* const PARTICLE_SPRITE = "fx_goal_collect";

    engine::WeakRef<engine::Animator> collectAnimator;
    engine::WeakRef<engine::GameObject> collectParticle;
    bool IsStop = true;
    int32_t currentPlayCount = 0;
    int32_t totalPlayCount = 0;

    // Puts the pulse on `icon`: its animator, the burst sprite as a child, the resting scale.
    static FX_GoalCollect* AddTo(engine::GameObject* icon);

    void Play();
    void Stop();

private:
    static void RegisterController();
};
