#pragma once
// Plays a one-shot board effect by template name through the level's effect factory and gives it
// back when it reports its end (its Effector's run time for the trigger, or its own duration). A
// name with no template plays nothing, so the board runs the same with or without the art of its
// effects.
#include <string>

#include "engine/core/Math.h"

class EffectDurationTable;
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class BlockEffects {
public:
    static constexpr float DEFAULT_DURATION = 0.5f;
    // The run times the board's effects use: the effect factory's, none without one.
    static const EffectDurationTable* durations();
    // The run time of an effect played without a trigger (DEFAULT_DURATION when unknown).
    static float DurationOf(const std::string& effectName);

    // An effect of that template from the level's effect factory under `parent` at `localPosition`;
    // null when there is no factory or no template of that name.
    static engine::Transform* Take(const std::string& effectName, engine::Transform* parent,
                                   engine::Vector3 localPosition);
    // Gives an effect back to the factory (nothing for null or an effect already given back).
    static void Return(engine::GameObject* effect);
    // Gives it back `seconds` later (the timer ends with the effect's life).
    static void ReturnAfter(engine::Transform* effect, float seconds);
    // `trigger` empty: the effect plays for its own duration.
    static void PlayOnce(const std::string& effectName, engine::Transform* parent,
                         engine::Vector3 localPosition, const std::string& trigger = {});
};
