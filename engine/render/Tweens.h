#pragma once
// Making tweens on the current world (Tween.h describes timing, callbacks and kills):
//
//   Tweens::Move(icon->transform(), target, 0.9f).SetEase(Ease::OutQuad).SetSnapping(true);
//   Tweens::PunchScale(window, {0.1f, 0.1f, 0.1f}, 0.25f, 10, 1.f).OnComplete([=] { ... });
//   Tweens::Fade(spriteRenderer, 0.f, 0.3f);    // sprites, images, texts (colour), canvas groups (alpha)
//   Tweens::To([&] { return bar->fill; }, [&](float f) { bar->fill = f; }, 1.f, 0.2f)
//       .SetTarget(bar);                           // any value, its life from SetTarget
//   Tweens::KillByTarget(text);                                // every tween on that object
//
// Transform tweens have the transform's game object as their target: they stop silently when it
// is destroyed or recycled, and KillByTarget finds them by that object (or by its transform).
// Rotations are Euler angles in degrees, tweened component by component.
#include <concepts>
#include <functional>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Tween.h"

namespace engine {

class GameObject;
class Transform;
struct TweenValue;

namespace tween_detail {
template <class T>
concept ColorMethods = requires(T& t, Color c) {
    { t.color() } -> std::convertible_to<Color>;
    t.set_color(c);
};
template <class T>
concept ColorField = requires(T& t) {
    requires std::is_same_v<std::remove_cvref_t<decltype(t.color)>, Color>;
};
template <class T>
concept AlphaMethods = requires(T& t, float a) {
    { t.alpha() } -> std::convertible_to<float>;
    t.set_alpha(a);
};
template <class T>
concept AlphaField = requires(T& t) {
    requires std::is_same_v < std::remove_cvref_t<decltype(t.alpha)>,
    float > ;
};

template <class T>
Color GetColor(T* t) {
    if constexpr (ColorMethods<T>)
        return t->color();
    else
        return t->color;
}
template <class T>
void SetColor(T* t, Color c) {
    if constexpr (ColorMethods<T>)
        t->set_color(c);
    else
        t->color = c;
}
template <class T>
float GetAlpha(T* t) {
    if constexpr (AlphaMethods<T>)
        return t->alpha();
    else
        return t->alpha;
}
template <class T>
void SetAlpha(T* t, float a) {
    if constexpr (AlphaMethods<T>)
        t->set_alpha(a);
    else
        t->alpha = a;
}
}  // namespace tween_detail

// Things whose colour can be tweened (sprite renderers, images, texts): a `color` field or
// color() / set_color().
template <class T>
concept ColorTweenable = tween_detail::ColorMethods<T> || tween_detail::ColorField<T>;
// Things with an alpha of their own (canvas groups): an `alpha` field or alpha() / set_alpha().
template <class T>
concept AlphaTweenable = tween_detail::AlphaMethods<T> || tween_detail::AlphaField<T>;

class Tweens {
public:
    static Tween Move(Transform* t, Vector3 to, float duration, bool snapping = false);
    static Tween MoveX(Transform* t, float to, float duration);
    static Tween MoveY(Transform* t, float to, float duration);
    static Tween LocalMove(Transform* t, Vector3 to, float duration, bool snapping = false);
    static Tween LocalMoveX(Transform* t, float to, float duration);
    static Tween LocalMoveY(Transform* t, float to, float duration);
    static Tween Scale(Transform* t, Vector3 to, float duration);
    static Tween Scale(Transform* t, float uniform, float duration);
    static Tween Rotate(Transform* t, Vector3 eulerTo, float duration);
    static Tween LocalRotate(Transform* t, Vector3 eulerTo, float duration);

    // Along waypoints from where the transform stands when the tween starts (linear ease unless
    // set). `resolution` is the number of samples per segment that measure a curve, so that the
    // mover keeps an even speed.
    static Tween Path(Transform* t, std::vector<Vector3> waypoints, float duration,
                      PathType type = PathType::Linear, int resolution = 10);
    static Tween LocalPath(Transform* t, std::vector<Vector3> waypoints, float duration,
                           PathType type = PathType::Linear, int resolution = 10);
    // `jumps` hops of height `power` on the way to `to` (the ease moves the ground position).
    static Tween Jump(Transform* t, Vector3 to, float power, int jumps, float duration,
                      bool snapping = false);
    static Tween LocalJump(Transform* t, Vector3 to, float power, int jumps, float duration,
                           bool snapping = false);
    // Swings away by `punch` and back, `vibrato` half-swings fading to rest; `elasticity` (0..1)
    // scales the swings to the other side. Ends where it started.
    static Tween PunchScale(Transform* t, Vector3 punch, float duration, int vibrato = 10,
                            float elasticity = 1);
    static Tween PunchPosition(Transform* t, Vector3 punch, float duration, int vibrato = 10,
                               float elasticity = 1);
    // Shakes the local position in x and y: `vibrato` random offsets a second, each turned from
    // the last by 180 degrees give or take `randomness`, shrinking to nothing with `fadeOut`.
    // Offsets come from the game's Random. Ends where it started.
    static Tween ShakePosition(Transform* t, float duration, Vector3 strength, int vibrato = 10,
                               float randomness = 90, bool snapping = false, bool fadeOut = true);
    // The same on any vector, for positions that are not a transform's (UI anchors).
    static Tween Punch(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 punch,
                       float duration, int vibrato = 10, float elasticity = 1);
    static Tween Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float duration,
                       Vector3 strength, int vibrato = 10, float randomness = 90, bool fadeOut = true);

    // Any float, int (rounded to the nearest), Vector3 or Color, through a getter and a setter.
    // With no SetTarget it lives until it completes or is killed.
    template <class G, class S, class V>
    static Tween To(G getter, S setter, V end, float duration);

    // Alpha of the colour (or the own alpha) of a component; its target is that component.
    template <class T>
    requires ColorTweenable<T> || AlphaTweenable<T>
    static Tween Fade(T* target, float endAlpha, float duration);
    template <ColorTweenable T>
    static Tween ColorTo(T* target, Color end, float duration);

    static Sequence CreateSequence();

    // Kills every tween on the object (sequences holding one included); returns how many.
    static int KillByTarget(InstanceId target, bool complete = false);
    static int KillByTarget(const Object* target, bool complete = false);
    static int KillByTarget(const Transform* target, bool complete = false);
    static bool IsTweening(const Object* target);
    static bool IsTweening(const Transform* target);
    static void KillAll(bool complete = false);
    static int ActiveCount();

private:
    static Tween Value(const Object* target, int dims, std::function<TweenValue()> getter,
                       std::function<void(const TweenValue&)> setter, const TweenValue& end, float duration);
    static Tween FloatTo(const Object* target, std::function<float()> getter,
                         std::function<void(float)> setter, float end, float duration, bool roundToInt);
    static Tween VectorTo(const Object* target, std::function<Vector3()> getter,
                          std::function<void(Vector3)> setter, Vector3 end, float duration);
    static Tween ColorValueTo(const Object* target, std::function<Color()> getter,
                              std::function<void(Color)> setter, Color end, float duration);
    template <class T>
    static const Object* TargetOf(T* t) {
        if constexpr (std::is_base_of_v<Object, T>)
            return t;
        else
            return nullptr;
    }
};

template <class G, class S, class V>
Tween Tweens::To(G getter, S setter, V end, float duration) {
    if constexpr (std::is_same_v<V, int>) {
        return FloatTo(
            nullptr, [g = std::move(getter)]() mutable { return static_cast<float>(g()); },
            [s = std::move(setter)](float v) mutable { s(static_cast<int>(v)); }, static_cast<float>(end),
            duration, true);
    } else if constexpr (std::is_same_v<V, float> || std::is_same_v<V, double>) {
        return FloatTo(nullptr, std::move(getter), std::move(setter), static_cast<float>(end), duration,
                       false);
    } else if constexpr (std::is_same_v<V, Vector3> || std::is_same_v<V, Vector2>) {
        return VectorTo(
            nullptr, [g = std::move(getter)]() mutable { return Vector3(g()); },
            [s = std::move(setter)](Vector3 v) mutable { s(V(v)); }, Vector3(end), duration);
    } else {
        static_assert(std::is_same_v<V, Color>, "tweens take float, int, Vector2, Vector3 or Color values");
        return ColorValueTo(nullptr, std::move(getter), std::move(setter), end, duration);
    }
}

template <class T>
requires ColorTweenable<T> || AlphaTweenable<T> Tween Tweens::Fade(T* target, float endAlpha,
                                                                   float duration) {
    if constexpr (ColorTweenable<T>) {
        return FloatTo(
            TargetOf(target), [target] { return tween_detail::GetColor(target).a; },
            [target](float a) {
                Color c = tween_detail::GetColor(target);
                c.a = a;
                tween_detail::SetColor(target, c);
            },
            endAlpha, duration, false);
    } else {
        return FloatTo(
            TargetOf(target), [target] { return tween_detail::GetAlpha(target); },
            [target](float a) { tween_detail::SetAlpha(target, a); }, endAlpha, duration, false);
    }
}

template <ColorTweenable T>
Tween Tweens::ColorTo(T* target, Color end, float duration) {
    return ColorValueTo(
        TargetOf(target), [target] { return tween_detail::GetColor(target); },
        [target](Color c) { tween_detail::SetColor(target, c); }, end, duration);
}

}  // namespace engine
