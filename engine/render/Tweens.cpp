/*
 * Turns each tween request into a getter, a setter and an end value or motion settings, and hands
 * them to the current world's manager, which runs them and returns the handle. Requests funnel
 * through a few helpers: one for whole transform vectors, one for single axes, one each for paths
 * and jumps, and one for values of one to four floats. Nothing is kept here between calls, so a
 * tween belongs to whichever world was current when it was requested. A null transform yields an
 * empty handle before the world is touched.
 */
#include "engine/render/Tweens.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/TweenManager.h"

namespace engine {

namespace {
// Looked up on every call rather than cached, because the current world can differ from one call
// to the next.
std::shared_ptr<TweenManager> Manager() {
    return World::Current().GetService<TweenManager>();
}

// Works out whose life a tween is bound to. The casts drop const only because the reference is
// built from a mutable pointer; nothing is written to the object here.
OwnerRef RefOf(const Object* target) {
    if (!target)
        return {};
    // A tween may target any engine object; only game objects and components have a life to bind.
    if (auto* go = dynamic_cast<const GameObject*>(target))
        return OwnerRef(const_cast<GameObject*>(go));
    if (auto* c = dynamic_cast<const Component*>(target))
        return OwnerRef(const_cast<Component*>(c));
    // An object of another kind gets the same empty reference as null: the tween is still made,
    // but no object's life ends it.
    return {};
}

// Packs a vector into the first three floats; the fourth keeps its default of 0. V3 is the inverse
// and ignores the fourth.
TweenValue V(Vector3 v) {
    TweenValue t;
    t.v[0] = v.x;
    t.v[1] = v.y;
    t.v[2] = v.z;
    return t;
}
Vector3 V3(const TweenValue& t) {
    return {t.v[0], t.v[1], t.v[2]};
}

// A Vector3 property of a transform.
Tween TransformValue(Transform* t, Vector3 (Transform::*get)() const, void (Transform::*set)(Vector3),
                     Vector3 to, float duration) {
    if (!t)
        return {};
    // The closures hold the raw pointer, so they are valid only while the transform exists. The
    // owner reference passed beside them is what ties the tween to that life, and the two must
    // name the same transform.
    return Manager()->CreateValue(
        OwnerRef(t), 3, [t, get] { return V((t->*get)()); },
        [t, set](const TweenValue& v) { (t->*set)(V3(v)); }, V(to), duration);
}

// One axis of a transform's position, leaving the others free for other tweens.
Tween TransformAxis(Transform* t, bool world, int axis, float to, float duration) {
    // Axis 0 is x and any other value is y; z cannot be chosen.
    if (!t)
        return {};
    TweenValue end;
    end.v[0] = to;
    return Manager()->CreateValue(
        OwnerRef(t), 1,
        [t, world, axis] {
            Vector3 p = world ? t->position() : t->localPosition();
            TweenValue v;
            v.v[0] = axis == 0 ? p.x : p.y;
            return v;
        },
        [t, world, axis](const TweenValue& v) {
            // The position is read afresh at every write, not captured when the tween is made,
            // which is what lets two axis tweens share a transform. With the transform at (2, 7,
            // 0), an x tween writing 3 stores (3, 7, 0), and a y tween writing 8 next reads that
            // and stores (3, 8, 0).
            Vector3 p = world ? t->position() : t->localPosition();
            (axis == 0 ? p.x : p.y) = v.v[0];
            if (world)
                t->set_position(p);
            else
                t->set_localPosition(p);
        },
        end, duration);
}

// Use with PositionSetter and the same `world` flag: a start read in one space and written in the
// other would make a parented object jump.
std::function<TweenValue()> PositionGetter(Transform* t, bool world) {
    return [t, world] { return V(world ? t->position() : t->localPosition()); };
}
std::function<void(const TweenValue&)> PositionSetter(Transform* t, bool world) {
    return [t, world](const TweenValue& v) {
        if (world)
            t->set_position(V3(v));
        else
            t->set_localPosition(V3(v));
    };
}

Tween MakePath(Transform* t, bool world, std::vector<Vector3> waypoints, float duration, PathType type,
               int resolution) {
    if (!t)
        return {};
    // The waypoints exclude the starting position, which the manager puts in front of them when
    // the tween starts.
    return Manager()->CreatePath(OwnerRef(t), PositionGetter(t, world), PositionSetter(t, world),
                                 std::move(waypoints), duration, type, resolution);
}

Tween MakeJump(Transform* t, bool world, Vector3 to, float power, int jumps, float duration, bool snapping) {
    if (!t)
        return {};
    // Only the fields a jump uses are filled in; elasticity, randomness and fadeOut keep their
    // defaults.
    MotionParams m;
    m.amount = to;
    m.power = power;
    m.count = jumps;
    return Manager()
        ->CreateMotion(TweenKind::Jump, OwnerRef(t), PositionGetter(t, world), PositionSetter(t, world), m,
                       duration)
        .SetSnapping(snapping);
}
}  // namespace

Tween Tweens::Move(Transform* t, Vector3 to, float duration, bool snapping) {
    // With a null transform, SetSnapping is called on an empty handle, so handle setters have to
    // accept one.
    return TransformValue(t, &Transform::position, &Transform::set_position, to, duration)
        .SetSnapping(snapping);
}
Tween Tweens::MoveX(Transform* t, float to, float duration) {
    return TransformAxis(t, true, 0, to, duration);
}
Tween Tweens::MoveY(Transform* t, float to, float duration) {
    return TransformAxis(t, true, 1, to, duration);
}
Tween Tweens::LocalMove(Transform* t, Vector3 to, float duration, bool snapping) {
    return TransformValue(t, &Transform::localPosition, &Transform::set_localPosition, to, duration)
        .SetSnapping(snapping);
}
Tween Tweens::LocalMoveX(Transform* t, float to, float duration) {
    return TransformAxis(t, false, 0, to, duration);
}
Tween Tweens::LocalMoveY(Transform* t, float to, float duration) {
    return TransformAxis(t, false, 1, to, duration);
}
Tween Tweens::Scale(Transform* t, Vector3 to, float duration) {
    return TransformValue(t, &Transform::localScale, &Transform::set_localScale, to, duration);
}
Tween Tweens::Scale(Transform* t, float uniform, float duration) {
    // A uniform 2 becomes the end value (2, 2, 2), so the three axes still start from their own
    // current scales.
    return Scale(t, Vector3{uniform, uniform, uniform}, duration);
}
Tween Tweens::Rotate(Transform* t, Vector3 eulerTo, float duration) {
    // Raw Euler triples pass through in both directions; no shortest turn is worked out here.
    return TransformValue(t, &Transform::eulerAngles, &Transform::set_eulerAngles, eulerTo, duration);
}
Tween Tweens::LocalRotate(Transform* t, Vector3 eulerTo, float duration) {
    return TransformValue(t, &Transform::localEulerAngles, &Transform::set_localEulerAngles, eulerTo,
                          duration);
}

Tween Tweens::Path(Transform* t, std::vector<Vector3> waypoints, float duration, PathType type,
                   int resolution) {
    return MakePath(t, true, std::move(waypoints), duration, type, resolution);
}
Tween Tweens::LocalPath(Transform* t, std::vector<Vector3> waypoints, float duration, PathType type,
                        int resolution) {
    return MakePath(t, false, std::move(waypoints), duration, type, resolution);
}

Tween Tweens::Jump(Transform* t, Vector3 to, float power, int jumps, float duration, bool snapping) {
    return MakeJump(t, true, to, power, jumps, duration, snapping);
}
Tween Tweens::LocalJump(Transform* t, Vector3 to, float power, int jumps, float duration, bool snapping) {
    return MakeJump(t, false, to, power, jumps, duration, snapping);
}

Tween Tweens::PunchScale(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity) {
    if (!t)
        return {};
    MotionParams m;
    m.amount = punch;
    m.count = vibrato;
    m.elasticity = elasticity;
    // Scale needs closures of its own, since the shared getter and setter pair handles positions
    // only.
    return Manager()->CreateMotion(
        TweenKind::Punch, OwnerRef(t), [t] { return V(t->localScale()); },
        [t](const TweenValue& v) { t->set_localScale(V3(v)); }, m, duration);
}

Tween Tweens::PunchPosition(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity) {
    if (!t)
        return {};
    MotionParams m;
    m.amount = punch;
    m.count = vibrato;
    m.elasticity = elasticity;
    // False selects local space, so the swing is relative to the parent and follows it if it
    // moves.
    return Manager()->CreateMotion(TweenKind::Punch, OwnerRef(t), PositionGetter(t, false),
                                   PositionSetter(t, false), m, duration);
}

Tween Tweens::ShakePosition(Transform* t, float duration, Vector3 strength, int vibrato, float randomness,
                            bool snapping, bool fadeOut) {
    if (!t)
        return {};
    MotionParams m;
    // The shared settings change meaning with the kind: here amount is the strength of the shake
    // and count its vibrato.
    m.amount = strength;
    m.count = vibrato;
    m.randomness = randomness;
    m.fadeOut = fadeOut;
    return Manager()
        ->CreateMotion(TweenKind::Shake, OwnerRef(t), PositionGetter(t, false), PositionSetter(t, false), m,
                       duration)
        .SetSnapping(snapping);
}

Tween Tweens::Punch(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 punch,
                    float duration, int vibrato, float elasticity) {
    MotionParams m;
    m.amount = punch;
    m.count = vibrato;
    m.elasticity = elasticity;
    // The empty owner means no object ends this tween or finds it by target until SetTarget gives
    // it one. Until then, whatever the getter and setter refer to must outlive the tween.
    return Manager()->CreateMotion(
        TweenKind::Punch, OwnerRef(), [g = std::move(getter)] { return V(g()); },
        [s = std::move(setter)](const TweenValue& v) { s(V3(v)); }, m, duration);
}

Tween Tweens::Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float duration,
                    Vector3 strength, int vibrato, float randomness, bool fadeOut) {
    MotionParams m;
    m.amount = strength;
    m.count = vibrato;
    m.randomness = randomness;
    m.fadeOut = fadeOut;
    return Manager()->CreateMotion(
        TweenKind::Shake, OwnerRef(), [g = std::move(getter)] { return V(g()); },
        [s = std::move(setter)](const TweenValue& v) { s(V3(v)); }, m, duration);
}

Tween Tweens::Value(const Object* target, int dims, std::function<TweenValue()> getter,
                    std::function<void(const TweenValue&)> setter, const TweenValue& end, float duration) {
    // Common exit of the float, vector and colour helpers. `dims` says how many of the four floats
    // are live, and must match what the getter fills and the setter reads.
    return Manager()->CreateValue(RefOf(target), dims, std::move(getter), std::move(setter), end, duration);
}

// Rounding must happen before the setter runs, because the int form of To converts with a cast
// that truncates: 2.7 would arrive as 2, but snapped first it arrives as 3. Fades pass false, or
// alpha would only ever be 0 or 1.
Tween Tweens::FloatTo(const Object* target, std::function<float()> getter, std::function<void(float)> setter,
                      float end, float duration, bool roundToInt) {
    TweenValue e;
    e.v[0] = end;
    Tween t = Value(
        target, 1,
        [g = std::move(getter)] {
            TweenValue v;
            v.v[0] = g();
            return v;
        },
        [s = std::move(setter)](const TweenValue& v) { s(v.v[0]); }, e, duration);
    // An int tween applies whole numbers only: the nearest to where it stands.
    if (roundToInt)
        t.SetSnapping(true);
    return t;
}

Tween Tweens::VectorTo(const Object* target, std::function<Vector3()> getter,
                       std::function<void(Vector3)> setter, Vector3 end, float duration) {
    return Value(
        target, 3, [g = std::move(getter)] { return V(g()); },
        [s = std::move(setter)](const TweenValue& v) { s(V3(v)); }, V(end), duration);
}

// Alpha travels as the fourth float, so colour and transparency move together under one ease. The
// r, g, b, a order must be the same in the end value, the getter and the setter.
Tween Tweens::ColorValueTo(const Object* target, std::function<Color()> getter,
                           std::function<void(Color)> setter, Color end, float duration) {
    TweenValue e;
    e.v[0] = end.r;
    e.v[1] = end.g;
    e.v[2] = end.b;
    e.v[3] = end.a;
    return Value(
        target, 4,
        [g = std::move(getter)] {
            Color c = g();
            TweenValue v;
            v.v[0] = c.r;
            v.v[1] = c.g;
            v.v[2] = c.b;
            v.v[3] = c.a;
            return v;
        },
        [s = std::move(setter)](const TweenValue& v) {
            s(Color{v.v[0], v.v[1], v.v[2], v.v[3]});
        },
        e, duration);
}

Sequence Tweens::CreateSequence() {
    return Manager()->CreateSequence();
}

int Tweens::KillByTarget(InstanceId target, bool complete) {
    return Manager()->KillByTarget(target, complete);
}
// Null returns 0 without asking for the manager. Otherwise the object is reduced to its instance
// id, the key that the manager searches by.
int Tweens::KillByTarget(const Object* target, bool complete) {
    return target ? KillByTarget(target->GetInstanceID(), complete) : 0;
}
// Goes through the game object because that is the target transform tweens are listed under. A
// transform with no game object falls into the null case above and gives 0.
int Tweens::KillByTarget(const Transform* target, bool complete) {
    return target ? KillByTarget(target->gameObject(), complete) : 0;
}
// The null test comes first, so the id is never read from a null pointer.
bool Tweens::IsTweening(const Object* target) {
    return target && Manager()->CountByTarget(target->GetInstanceID()) > 0;
}
bool Tweens::IsTweening(const Transform* target) {
    return target && IsTweening(target->gameObject());
}
void Tweens::KillAll(bool complete) {
    Manager()->KillAll(complete);
}
int Tweens::ActiveCount() {
    return Manager()->ActiveCount();
}

}  // namespace engine
