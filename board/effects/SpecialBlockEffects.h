#pragma once
// The in-level effects of the special blocks and their combinations: taken by template name from
// the level's effect factory, played with a named trigger and given back to the pool when their
// run time (from the effect run-time table) is over.
//
// The turn waits on some of these effects (a piece releases its drop lock when its action effect
// ends), so every wait also works without the effect object: with no effect factory in the scene,
// or no template of that name, the completion runs after the table's run time of the trigger on a
// timer bound to the board root. Effects kept across frames are held by WeakRef, which reads null
// once the effect has gone back to its pool.
//
//   Effector* fx = SpecialBlockEffects::Take("FX_Block_R", &cell->gameObject()->transform(), {});
//   SpecialBlockEffects::PlayAndReturn("FX_Block_R", fx, "Block_R1_b3b", [] { ... });
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

class Effector;
class TileSlot;
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// An effect that a piece keeps between frames (a ready, digging or vibrate effect): the template
// name, for the run time when the object is missing, and the effect's handle.
struct HeldEffect {
    std::string name;
    engine::WeakRef<Effector> effector;

    Effector* Get() const { return effector.Get(); }
    void Reset() {
        name.clear();
        effector.Reset();
    }
};

class SpecialBlockEffects {
public:
    // An effect of that template under `parent` at `localPosition` with local scale 1, or null
    // when the scene has no effect factory or no template of that name.
    static Effector* Take(const std::string& effectName, engine::Transform* parent,
                          engine::Vector3 localPosition = {});
    static HeldEffect TakeHeld(const std::string& effectName, engine::Transform* parent,
                               engine::Vector3 localPosition = {});
    // The effect of the cell (its object is the parent); null for no cell.
    static Effector* TakeOnCell(const std::string& effectName, const TileSlot* cell);

    // Plays the trigger. When it ends: the listener is cleared, `onComplete` runs (when set) and
    // the effect goes back to the pool. Without an effect `onComplete` runs after the table's
    // run time of that trigger.
    static void PlayAndReturn(const std::string& effectName, Effector* effect, const std::string& trigger,
                              std::function<void()> onComplete = {});
    // Plays the trigger on a held effect; when it ends `onComplete` runs (the effect stays out).
    static void Play(const HeldEffect& effect, const std::string& trigger,
                     std::function<void()> onComplete = {});
    // Plays the trigger with no completion listener (the effect stays until it is returned).
    static void PlayKeep(Effector* effect, const std::string& trigger);
    // Gives the effect back to the pool (nothing for null or an effect given back already).
    static void Return(Effector* effect);
    static void Return(HeldEffect& effect);

    // Seconds a trigger of an effect runs by the table; the effect's `duration` for a trigger the
    // table does not list, and 0.5 s for an effect it does not know.
    static float RunTime(const std::string& effectName, const std::string& trigger);

    // Runs `fn` `seconds` later on a timer bound to the board root (dropped with the board).
    static void AfterOnBoard(float seconds, std::function<void()> fn);
};
