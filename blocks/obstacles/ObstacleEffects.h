#pragma once
// What the obstacles and covers share when they play effects, hold the turn and count goals:
//
// - Effects by template name from the level's effect factory (the "Effect" pool). When no
//   template has the name an empty stand-in object takes its place, so that every completion,
//   flight and cell lock runs on the same clock with or without art.
// - Completion times of animation triggers from the effect run-time table (BlockEffects::durations,
//   content/blocks/effect_durations.json): an effect "ends" when its trigger's run time is over.
// - Timers bound to an owner that lives as long as the wait needs: a cell, the board or the effect
//   itself. A piece that has gone back to its pool is never an owner, since recycling ends every
//   timer bound to it.
// - The drop lock of the drop step, the result check's collecting effects and the goal display.
#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Object;
class Transform;
}  // namespace engine

class ObstacleEffects {
public:
    static constexpr float FALLBACK_TIME = 0.5f;
    static inline const std::string STAND_IN_TAG = "effect_stand_in";

    // An effect under `parent` at local position zero with local scale 1 (active).
    static engine::Transform* Take(const std::string& effectName, engine::Transform* parent);
    // Back to the pool (a stand-in is destroyed). Null does nothing.
    static void GiveBack(engine::GameObject* effect);
    // The run time of one trigger of an effect; the effect's own duration when the table names no
    // such trigger; FALLBACK_TIME when it knows neither.
    static float TriggerTime(const std::string& effectName, const std::string& trigger);
    static float Duration(const std::string& effectName);
    // Sets the trigger on the effect's animator (when it has one) and calls `onComplete` once the
    // trigger's run time is over, unless the effect has been given back or recycled before.
    static void Play(engine::Transform* effect, const std::string& effectName, const std::string& trigger,
                     std::function<void()> onComplete);
    // Takes the effect under `parent` and gives it back `seconds` later.
    static void PlayFor(const std::string& effectName, engine::Transform* parent, float seconds);

    // `fn` after `seconds` of game time, or `frames` frames later; nothing if `owner` goes first.
    static void After(float seconds, engine::GameObject* owner, std::function<void()> fn);
    static void AfterFrames(int frames, engine::GameObject* owner, std::function<void()> fn);

    // The drop step does not finish while a holder is registered (counted per holder).
    static void AddDropLock(const engine::Object* holder);
    static void RemoveDropLock(const engine::Object* holder);
    // The level's result check holds its result while a marker is registered.
    static void AddCollecting(engine::Object* marker);
    static void RemoveCollecting(engine::Object* marker);
    // A marker object under the board root for a goal piece that has left the board but whose
    // flight has not landed yet; destroyed by EndCollectingMarker.
    static engine::GameObject* BeginCollectingMarker(const std::string& name);
    static void EndCollectingMarker(engine::GameObject* marker);
    // The goal display counts `code` one down and the goal sound plays (a flight has landed).
    static void GoalArrived(const std::string& goalCode);

    // The board root's transform (null without a board).
    static engine::Transform* BoardRoot();
};
