#pragma once
// Base of every behaviour attached to a GameObject. The engine calls the lifecycle hooks in this
// order: Awake (when the object is first active), OnEnable, Start (before the first FixedUpdate or
// Update after it was enabled), then FixedUpdate / Update / LateUpdate every frame while enabled
// and active, OnDisable, and OnDestroy at the end of the frame in which it was destroyed.
// A component destroyed (or whose object is destroyed) gets no further per-frame calls.
#include <cstdint>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class IPoolable;
class Transform;
class World;
class Routine;
struct RoutineHandle;

// What a component is to the UI's walk over its canvases, fixed by its class when it is added
// (each UI base class names its role in `kUIRole`), so that the walk, which looks at every
// component of every UI object each frame, never asks the type system.
enum class UIRole : uint8_t {
    None = 0,
    RectTransform = 1,
    Canvas = 2,
    CanvasGroup = 3,
    LayoutGroup = 4,
    Mask = 5,
    RectMask2D = 6,
    Graphic = 7,
    Selectable = 8
};

class Component : public Object {
public:
    static constexpr UIRole kUIRole = UIRole::None;

    Component();
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;

    bool enabled() const { return enabled_; }
    void set_enabled(bool value);
    // Enabled and on an object that is active in the hierarchy, and not being destroyed.
    bool isActiveAndEnabled() const;
    bool destroyed() const { return destroyRequested_; }
    // Whether the component's class derives from IPoolable (set when it is added), so that a pool
    // asks only those for their hooks.
    bool poolable() const { return poolable_; }
    // The component as its pool hooks (set when it is added; nullptr when not IPoolable).
    IPoolable* poolHook() const { return poolHook_; }
    // The component's role in the UI (set when it is added).
    UIRole uiRole() const { return uiRole_; }

    // Starts a routine owned by this component; it runs at once up to its first wait and is
    // stopped when the component is disabled or destroyed.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    template <class T>
    T* GetComponent() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationFocus(bool focused) {}
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class World;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool registered_ = false;  // in the world's per-frame lists (OnEnable ran)
    bool destroyRequested_ = false;
    bool wantsUpdate_ = false, wantsFixedUpdate_ = false, wantsLateUpdate_ = false;
    bool poolable_ = false;
    UIRole uiRole_ = UIRole::None;
    IPoolable* poolHook_ = nullptr;
    int32_t updateSlot_ = -1, fixedSlot_ = -1, lateSlot_ = -1;
    int32_t routineCount_ = 0;
};

// Compile-time test whether T (or a base below Component) declares the hook itself; components
// that do not are kept out of the per-frame lists.
template <class T>
constexpr bool OverridesUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
template <class T>
constexpr bool OverridesFixedUpdate = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
template <class T>
constexpr bool OverridesLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;

}  // namespace engine
