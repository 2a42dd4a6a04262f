#pragma once
// The world runs the frame loop and owns the scenes. One world is current at a time (the game's,
// or a test's); the static helpers (Time, GameObject::Create, Destroy, FindObjectOfType) use it.
//
// One frame: input events, as many fixed steps as the accumulated time holds (capped), Start of
// new components, Update, routines and timers, LateUpdate, tweens, rendering, end-of-frame
// routines, then the deferred destroys.
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace engine {

// Points in the frame at which services (HTTP pump, timers, tweens, the renderer) run.
enum class FramePhase : uint8_t {
    Input,
    AfterFixedStep,
    AfterUpdate,
    AfterLateUpdate,
    Render,
    EndOfFrame,
    Count
};

struct AsyncOperation {
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;
    // Set when the scene's builder threw: the load is done, with what the builder left.
    std::string error;
    std::function<void()> completed;
};

struct Scene {
    std::string name;
    std::vector<std::unique_ptr<GameObject>> roots;
};

using HookId = uint64_t;

class World {
public:
    explicit World(IClock* clock = nullptr);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* CurrentOrNull();
    void MakeCurrent();

    // --- frame loop
    // Runs one frame with the time read from the clock.
    void RunFrame();
    // With a ManualClock: advances it by `seconds` and runs one frame.
    void StepFrame(double seconds);
    IClock& clock() { return *clock_; }
    void SetClock(IClock* clock);
    TimeState& time() { return time_; }
    HookId AddHook(FramePhase phase, std::function<void()> fn);
    void RemoveHook(HookId id);
    // Called with every exception that a component callback, routine or hook lets escape; the
    // frame goes on with the next callback.
    std::function<void(std::exception_ptr, const std::string& where)> onException;
    void ReportException(std::exception_ptr e, const std::string& where);

    // --- objects
    GameObject* CreateObject(const std::string& name, Transform* parent);
    void Destroy(GameObject* obj);
    void Destroy(Component* c);
    void DestroyImmediate(GameObject* obj);
    void DontDestroyOnLoad(GameObject* obj);
    bool IsPersistent(const GameObject* obj) const;
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return scene_.roots; }
    const std::vector<std::unique_ptr<GameObject>>& persistentRoots() const { return persistent_.roots; }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    GameObject* Find(const std::string& name) const;

    // --- templates: named builders of object trees
    using TemplateBuilder = std::function<void(GameObject&)>;
    static void RegisterTemplate(const std::string& name, TemplateBuilder builder);
    static bool HasTemplate(const std::string& name);
    // Makes the object tree of a template under `parent`; nullptr when no template has the name.
    GameObject* Instantiate(const std::string& templateName, Transform* parent = nullptr);

    // --- scenes: named builders of a scene's objects
    using SceneBuilder = std::function<void(World&)>;
    static void RegisterScene(const std::string& name, SceneBuilder builder);
    static bool HasScene(const std::string& name);
    const std::string& activeSceneName() const { return scene_.name; }
    // Loads over the next frames: unloads every object not marked to persist, then builds the scene.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    // Unloads and builds at once.
    void LoadScene(const std::string& name);
    bool sceneLoading() const { return static_cast<bool>(pendingLoad_); }

    // --- application notices, delivered to every component
    void NotifyApplicationPause(bool paused);
    void NotifyApplicationFocus(bool focused);
    void NotifyApplicationQuit();
    bool isQuitting() const { return quitting_; }
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // --- routines (used by Component)
    RoutineHandle StartRoutine(Component* owner, Routine routine);
    void StopRoutine(RoutineHandle h);
    void StopRoutinesOf(Component* owner);
    size_t runningRoutineCount() const;

    // --- services: one instance per world of each service type (timers, tweens, pools), made on
    // first use with T(World&) and destroyed with the world, after its objects.
    template <class T>
    std::shared_ptr<T> GetService();
    template <class T>
    std::shared_ptr<T> FindService() const;
    // The same without taking a share of the service: for lookups on every frame. ServiceRef
    // makes it on first use as GetService does; PeekService gives nullptr while it is not made.
    template <class T>
    T& ServiceRef();
    template <class T>
    T* PeekService() const;

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    struct RoutineRecord {
        uint64_t id;
        Component* owner;
        Routine::Handle root;
        bool finished = false;
    };
    struct Hook {
        HookId id;
        std::function<void()> fn;
        bool removed = false;
    };
    struct PendingLoad {
        std::string name;
        std::shared_ptr<AsyncOperation> op;
        int stage = 0;
    };

    void Register(Component* c);
    void Unregister(Component* c);
    void QueueStart(Component* c);
    void RunStarts();
    void RunList(std::vector<Component*>& list, void (Component::*hook)(), const char* where);
    void Compact(std::vector<Component*>& list, int32_t Component::*slot);
    void RunHooks(FramePhase phase);
    void ResumeRoutines(WaitKind phaseKind);
    bool WaitSatisfied(Routine::promise_type& p, WaitKind phaseKind) const;
    void ResumeLeaf(RoutineRecord& rec, Routine::Handle leaf);
    void FinishRecord(RoutineRecord& rec);
    void CompactRoutines();
    void FlushDestroys();
    void DestroyTree(GameObject* obj);
    void CallDestroyHooks(GameObject* obj);
    void FreeObject(GameObject* obj);
    std::unique_ptr<GameObject> DetachOwned(GameObject* obj);
    void AdvanceSceneLoad();
    void UnloadSceneObjects();
    void FixedStep();
    template <class Fn>
    void ForEachComponent(Fn&& fn);
    template <class Fn>
    static void ForEachIn(const std::vector<std::unique_ptr<GameObject>>& roots, Fn&& fn);

    IClock* clock_;
    std::unique_ptr<IClock> ownedClock_;
    TimeState time_;
    double lastNow_ = 0;
    double startNow_ = 0;
    double accumulator_ = 0;
    double scaledTime_ = 0, unscaledTime_ = 0, fixedTime_ = 0;

    Scene scene_;
    Scene persistent_;
    std::vector<Component*> updateList_, fixedList_, lateList_;
    std::vector<Component*> startQueue_;
    std::vector<WeakRef<GameObject>> destroyQueue_;
    std::vector<WeakRef<Component>> componentDestroyQueue_;
    std::vector<std::unique_ptr<RoutineRecord>> routines_;
    bool listsDirty_ = false;
    uint64_t nextRoutineId_ = 1;
    // Each hook in a cell of its own, so that a frame calls it in place (a hook may add hooks).
    std::vector<std::unique_ptr<Hook>> hooks_[static_cast<int>(FramePhase::Count)];
    HookId nextHookId_ = 1;
    int runningHooks_ = 0;
    bool hooksRemoved_[static_cast<int>(FramePhase::Count)] = {};
    std::unique_ptr<PendingLoad> pendingLoad_;
    bool quitting_ = false;
    bool quitRequested_ = false;
    int iterating_ = 0;
    struct ServiceEntry {
        // The type's own record: the same type gives the same record within one program, so a
        // lookup compares addresses first and names only when no address matches.
        const std::type_info* type;
        std::shared_ptr<void> service;
    };
    const ServiceEntry* FindServiceEntry(const std::type_info& type) const;
    std::vector<ServiceEntry> services_;
};

template <class T>
std::shared_ptr<T> World::GetService() {
    if (auto found = FindService<T>())
        return found;
    auto made = std::make_shared<T>(*this);
    services_.push_back({&typeid(T), made});
    return made;
}

inline const World::ServiceEntry* World::FindServiceEntry(const std::type_info& type) const {
    for (const ServiceEntry& e : services_)
        if (e.type == &type)
            return &e;
    for (const ServiceEntry& e : services_)
        if (*e.type == type)
            return &e;
    return nullptr;
}

template <class T>
std::shared_ptr<T> World::FindService() const {
    const ServiceEntry* e = FindServiceEntry(typeid(T));
    return e ? std::static_pointer_cast<T>(e->service) : nullptr;
}

template <class T>
T& World::ServiceRef() {
    if (const ServiceEntry* e = FindServiceEntry(typeid(T)))
        return *static_cast<T*>(e->service.get());
    return *GetService<T>();
}

template <class T>
T* World::PeekService() const {
    const ServiceEntry* e = FindServiceEntry(typeid(T));
    return e ? static_cast<T*>(e->service.get()) : nullptr;
}

template <class Fn>
void World::ForEachIn(const std::vector<std::unique_ptr<GameObject>>& roots, Fn&& fn) {
    struct Walker {
        static bool Walk(GameObject* o, Fn& f) {
            if (!f(o))
                return false;
            for (auto& c : o->transform().children_)
                if (!Walk(c.get(), f))
                    return false;
            return true;
        }
    };
    for (auto& r : roots)
        if (!Walker::Walk(r.get(), fn))
            return;
}

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    T* found = nullptr;
    auto visit = [&](GameObject* o) {
        if (o->destroyed() || (!includeInactive && !o->activeInHierarchy()))
            return true;
        if (auto* t = o->GetComponent<T>()) {
            found = t;
            return false;
        }
        return true;
    };
    ForEachIn(scene_.roots, visit);
    if (!found)
        ForEachIn(persistent_.roots, visit);
    return found;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    auto visit = [&](GameObject* o) {
        if (o->destroyed() || (!includeInactive && !o->activeInHierarchy()))
            return true;
        for (auto* t : o->GetComponents<T>()) out.push_back(t);
        return true;
    };
    ForEachIn(scene_.roots, visit);
    ForEachIn(persistent_.roots, visit);
    return out;
}

// Shorthands on the current world.
inline void Destroy(GameObject* obj) {
    if (obj)
        World::Current().Destroy(obj);
}
inline void Destroy(Component* c) {
    if (c)
        World::Current().Destroy(c);
}
inline void DestroyImmediate(GameObject* obj) {
    if (obj)
        World::Current().DestroyImmediate(obj);
}
inline void DontDestroyOnLoad(GameObject* obj) {
    World::Current().DontDestroyOnLoad(obj);
}
inline GameObject* Instantiate(const std::string& templateName, Transform* parent = nullptr) {
    return World::Current().Instantiate(templateName, parent);
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return World::Current().FindObjectOfType<T>(includeInactive);
}

}  // namespace engine
