#pragma once
// Plays a one-shot board effect by template name from the "Effect" pool and gives it back when
// its run time (from the effect run-time table) has passed. A name with no template plays
// nothing, so the board runs the same with or without the art of its effects.
#include <string>

#include "engine/Math.h"

class EffectDurationTable;
namespace engine {
class Transform;
}

class BlockEffects {
public:
    static constexpr float DEFAULT_DURATION = 0.5f;
    // The run times the board's effects use (set with the scene's block content).
    static inline const EffectDurationTable* durations = nullptr;

    static void PlayOnce(const std::string& effectName, engine::Transform* parent,
                         engine::Vector3 localPosition);
    static float DurationOf(const std::string& effectName);
};
