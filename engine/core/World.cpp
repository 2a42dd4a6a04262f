/*
 * Runs the engine's frame and owns the objects, scenes, hooks and routines that take part in it.
 * RunFrame advances the clock and any scene load, makes the fixed steps, then runs starts,
 * updates, routines and hooks in a set order, and frees what was destroyed at the end. Component
 * lists, hooks and routines can change while they are being walked, so removal mostly marks an
 * entry and a later sweep drops it. Exceptions from component callbacks, hooks and routines go to
 * ReportException, so that one failure does not stop the frame.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace engine {

namespace {
World* g_current = nullptr;

std::map<std::string, World::TemplateBuilder>& TemplateRegistry() {
    // Built on first use, so registrations made during static initialisation work in whatever
    // order they run. All worlds share the registry.
    static std::map<std::string, World::TemplateBuilder> r;
    return r;
}
std::map<std::string, World::SceneBuilder>& SceneRegistry() {
    static std::map<std::string, World::SceneBuilder> r;
    return r;
}
}  // namespace

World::World(IClock* clock) : clock_(clock) {
    if (!clock_) {
        ownedClock_ = std::make_unique<ManualClock>();
        clock_ = ownedClock_.get();
    }
    // Both start at the same reading, so the first frame measures time from construction.
    lastNow_ = startNow_ = clock_->Now();
    g_current = this;
}

World::~World() {
    World* previous = g_current;
    // OnDestroy hooks may call World::Current(), so this world is current while it is torn down.
    g_current = this;
    quitting_ = true;
    pendingLoad_.reset();
    UnloadSceneObjects();
    // DestroyTree erases from persistent_.roots, so the loop walks a copy of the pointers.
    std::vector<GameObject*> roots;
    for (auto& r : persistent_.roots) roots.push_back(r.get());
    for (GameObject* r : roots) DestroyTree(r);
    for (auto& rec : routines_)
        if (rec->root)
            rec->root.destroy();
    routines_.clear();
    // Services go last: the objects' OnDestroy above may still have used them.
    auto services = std::move(services_);
    services.clear();
    // The world that was current before comes back, unless it was this one.
    g_current = (previous == this) ? nullptr : previous;
}

World& World::Current() {
    assert(g_current && "no current World");
    if (!g_current)
        throw std::logic_error("no current engine::World");
    return *g_current;
}
World* World::CurrentOrNull() {
    return g_current;
}
void World::MakeCurrent() {
    g_current = this;
}

// Null selects the world's own ManualClock, which is made if there is none yet.
void World::SetClock(IClock* clock) {
    if (!clock && !ownedClock_)
        ownedClock_ = std::make_unique<ManualClock>();
    clock_ = clock ? clock : ownedClock_.get();
    // Without this, the difference between the two clocks' readings would count as one frame's
    // time.
    lastNow_ = clock_->Now();
}

void World::ReportException(std::exception_ptr e, const std::string& where) {
    if (onException) {
        onException(e, where);
        return;
    }
    try {
        // Rethrowing is the way to get at the message inside an exception_ptr; types not derived
        // from std::exception reach the second handler.
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "[engine] exception in %s: %s\n", where.c_str(), ex.what());
    } catch (...) {
        std::fprintf(stderr, "[engine] unknown exception in %s\n", where.c_str());
    }
}

// ---------------------------------------------------------------- hooks

HookId World::AddHook(FramePhase phase, std::function<void()> fn) {
    HookId id = nextHookId_++;
    // Each hook has its own allocation, so the pointer RunHooks holds stays good when a running
    // hook adds another and the list grows.
    hooks_[static_cast<int>(phase)].push_back(std::make_unique<Hook>(Hook{id, std::move(fn), false}));
    return id;
}

void World::RemoveHook(HookId id) {
    for (int phase = 0; phase < static_cast<int>(FramePhase::Count); ++phase)
        for (auto& h : hooks_[phase])
            if (h->id == id) {
                h->removed = true;
                hooksRemoved_[phase] = true;
            }
}

void World::RunHooks(FramePhase phase) {
    auto& list = hooks_[static_cast<int>(phase)];
    ++runningHooks_;
    // Hooks added meanwhile run in this pass too (the list is indexed afresh); a removed one is
    // only marked, and leaves its list after its phase's pass, once no hook is running.
    for (size_t i = 0; i < list.size(); ++i) {
        Hook* h = list[i].get();
        if (h->removed)
            continue;
        try {
            h->fn();
        } catch (...) {
            ReportException(std::current_exception(), "frame hook");
        }
    }
    --runningHooks_;
    bool& removed = hooksRemoved_[static_cast<int>(phase)];
    // If an outer hook is still running, the flag stays set and a later pass of this phase does
    // the erasing.
    if (removed && runningHooks_ == 0) {
        removed = false;
        std::erase_if(list, [](const std::unique_ptr<Hook>& h) { return h->removed; });
    }
}

// ---------------------------------------------------------------- frame

void World::StepFrame(double seconds) {
    // With any other clock the cast gives null, `seconds` is ignored, and the frame takes its time
    // from that clock.
    if (auto* manual = dynamic_cast<ManualClock*>(clock_))  // the one clock a caller moves by hand
        manual->Advance(seconds);
    RunFrame();
}

void World::RunFrame() {
    World* previous = g_current;
    g_current = this;
    double now = clock_->Now();
    // A clock that moved backwards gives a frame of zero length.
    double dt = std::max(0.0, now - lastNow_);
    lastNow_ = now;

    // Loading comes first, so the components of a newly built scene can start and update in this
    // same frame.
    AdvanceSceneLoad();

    // The cap applies to scaled time only. A frame of 0.5 s with a maximum of 1/3 and timeScale 2
    // advances game time by about 0.667, and unscaled time by the full 0.5.
    double capped = std::min(dt, static_cast<double>(time_.maximumDeltaTime));
    double scaled = capped * time_.timeScale;
    ++time_.frameCount;
    // Totals are kept in doubles and copied out to floats, so rounding errors do not build up from
    // frame to frame.
    unscaledTime_ += dt;
    time_.unscaledDeltaTime = static_cast<float>(dt);
    time_.unscaledTime = static_cast<float>(unscaledTime_);
    time_.realtimeSinceStartup = static_cast<float>(now - startNow_);

    RunHooks(FramePhase::Input);

    // Fixed steps: the accumulated scaled time, at most maxFixedStepsPerFrame steps.
    accumulator_ += scaled;
    const double fixed = time_.fixedDeltaTime;
    int steps = 0;
    // With 0.05 s accumulated and a step of 0.02, two steps run and about 0.01 is kept for the
    // next frame. The 1e-9 lets a sum that rounding left just short of a step still count.
    while (accumulator_ + 1e-9 >= fixed && steps < time_.maxFixedStepsPerFrame) {
        accumulator_ -= fixed;
        ++steps;
        FixedStep();
    }
    // When the step limit is reached, whole steps still owed are dropped and only the fraction is
    // kept, so one slow frame does not burden the next. With 1.333 s accumulated, 20 steps of 0.02
    // leave 0.933, which becomes about 0.013.
    if (steps == time_.maxFixedStepsPerFrame && accumulator_ >= fixed)
        accumulator_ = std::fmod(accumulator_, fixed);

    // Until here time_.deltaTime and time_.time hold the previous frame's values, which is what
    // Input hooks read.
    scaledTime_ += scaled;
    time_.deltaTime = static_cast<float>(scaled);
    time_.time = static_cast<float>(scaledTime_);

    RunStarts();
    RunList(updateList_, &Component::Update, "Update");
    RunHooks(FramePhase::AfterUpdate);
    ResumeRoutines(WaitKind::NextFrame);
    RunList(lateList_, &Component::LateUpdate, "LateUpdate");
    RunHooks(FramePhase::AfterLateUpdate);
    RunHooks(FramePhase::Render);
    ResumeRoutines(WaitKind::EndOfFrame);
    RunHooks(FramePhase::EndOfFrame);
    // Objects passed to Destroy stay allocated until this point, so the code that ran earlier in
    // the frame could still hold pointers to them.
    FlushDestroys();
    // Comes after FlushDestroys, so routines stopped by those destructions are freed in the same
    // frame.
    CompactRoutines();
    clock_->OnFrameEnd();
    g_current = previous ? previous : this;
}

// Runs one fixed step with time_ temporarily showing fixed time, so that code using deltaTime()
// and time() works the same in FixedUpdate. The frame's own values are put back at the end.
void World::FixedStep() {
    time_.inFixedTimeStep = true;
    float savedDelta = time_.deltaTime;
    float savedTime = time_.time;
    time_.deltaTime = time_.fixedDeltaTime;
    time_.time = static_cast<float>(fixedTime_);
    // Components made in an earlier step of this frame are started before this step updates them.
    RunStarts();
    RunList(fixedList_, &Component::FixedUpdate, "FixedUpdate");
    RunHooks(FramePhase::AfterFixedStep);
    ResumeRoutines(WaitKind::FixedStep);
    // Advanced after the callbacks, so a step sees the time at which it begins.
    fixedTime_ += time_.fixedDeltaTime;
    time_.fixedTime = static_cast<float>(fixedTime_);
    time_.deltaTime = savedDelta;
    time_.time = savedTime;
    time_.inFixedTimeStep = false;
}

// ---------------------------------------------------------------- component lists

void World::Register(Component* c) {
    if (c->registered_)
        return;
    c->registered_ = true;
    if (c->wantsUpdate_) {
        c->updateSlot_ = static_cast<int32_t>(updateList_.size());
        updateList_.push_back(c);
    }
    if (c->wantsFixedUpdate_) {
        c->fixedSlot_ = static_cast<int32_t>(fixedList_.size());
        fixedList_.push_back(c);
    }
    if (c->wantsLateUpdate_) {
        c->lateSlot_ = static_cast<int32_t>(lateList_.size());
        lateList_.push_back(c);
    }
    // started_ survives disabling, so a component enabled again gets OnEnable but no second Start.
    if (!c->started_)
        QueueStart(c);
    try {
        c->OnEnable();
    } catch (...) {
        ReportException(std::current_exception(), "OnEnable");
    }
}

void World::Unregister(Component* c) {
    if (!c->registered_)
        return;
    // Cleared before OnDisable runs, so a nested call from that hook returns at once.
    c->registered_ = false;
    auto drop = [&](std::vector<Component*>& list, int32_t& slot) {
        if (slot >= 0 && slot < static_cast<int32_t>(list.size()) && list[static_cast<size_t>(slot)] == c) {
            // The entry is nulled, not erased, because RunList may be walking this list; erasing
            // would shift the later components and make it skip one. RunList compacts afterwards.
            list[static_cast<size_t>(slot)] = nullptr;
            listsDirty_ = true;
        }
        slot = -1;
    };
    drop(updateList_, c->updateSlot_);
    drop(fixedList_, c->fixedSlot_);
    drop(lateList_, c->lateSlot_);
    // Enabled again later, the component is queued afresh by Register.
    if (c->startQueued_) {
        std::erase(startQueue_, c);
        c->startQueued_ = false;
    }
    if (c->routineCount_ > 0)
        StopRoutinesOf(c);
    try {
        c->OnDisable();
    } catch (...) {
        ReportException(std::current_exception(), "OnDisable");
    }
}

void World::QueueStart(Component* c) {
    if (c->startQueued_)
        return;
    c->startQueued_ = true;
    startQueue_.push_back(c);
}

void World::RunStarts() {
    // Start may create further components. They go into the emptied queue, and the loop repeats
    // until none is left, so they too start before this call returns.
    while (!startQueue_.empty()) {
        std::vector<Component*> batch;
        batch.swap(startQueue_);
        for (Component* c : batch) c->startQueued_ = false;
        for (size_t i = 0; i < batch.size(); ++i) {
            Component* c = batch[i];
            // A Start earlier in this batch may have disabled or destroyed a later one; those left
            // the queue (Unregister) only if they were still queued, so check the flags again.
            if (!c || c->started_ || !c->registered_ || c->destroyRequested_)
                continue;
            // Set before the call, so a Start that throws is reported once and not tried again.
            c->started_ = true;
            try {
                c->Start();
            } catch (...) {
                ReportException(std::current_exception(), "Start");
            }
        }
    }
}

void World::RunList(std::vector<Component*>& list, void (Component::*hook)(), const char* where) {
    ++iterating_;
    // The count is fixed here, so components registered during the pass wait for the next one.
    // Entries are read by index because the list may grow and move.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c || c->destroyRequested_ || !c->registered_ || !c->started_)
            continue;
        try {
            (c->*hook)();
        } catch (...) {
            ReportException(std::current_exception(), where);
        }
    }
    --iterating_;
    // Compacting moves entries, so it waits until no pass is under way, including an outer one on
    // another list.
    if (iterating_ == 0 && listsDirty_) {
        Compact(updateList_, &Component::updateSlot_);
        Compact(fixedList_, &Component::fixedSlot_);
        Compact(lateList_, &Component::lateSlot_);
        listsDirty_ = false;
    }
}

// Closes the gaps left by Unregister and keeps the order. In [A, null, C], C moves to index 1 and
// its slot changes from 2 to 1; a stale slot would stop Unregister from finding it.
void World::Compact(std::vector<Component*>& list, int32_t Component::*slot) {
    size_t w = 0;
    for (size_t r = 0; r < list.size(); ++r) {
        if (!list[r])
            continue;
        list[w] = list[r];
        list[w]->*slot = static_cast<int32_t>(w);
        ++w;
    }
    list.resize(w);
}

// ---------------------------------------------------------------- objects

GameObject* World::CreateObject(const std::string& name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(this, name);
    GameObject* obj = owned.get();
    // The object is in no list yet, so the link is set directly. Its parent or the scene's root
    // list becomes the owner, and the returned pointer is only borrowed.
    if (parent) {
        obj->transform_.parent_ = parent;
        parent->children_.push_back(std::move(owned));
    } else {
        scene_.roots.push_back(std::move(owned));
    }
    return obj;
}

// Marks the whole tree and stops its routines now, so that updates skip it at once; the OnDisable
// and OnDestroy calls and the freeing wait for FlushDestroys.
void World::Destroy(GameObject* obj) {
    if (!obj || obj->destroyRequested_)
        return;
    struct Marker {
        static void Mark(World& w, GameObject* o) {
            o->destroyRequested_ = true;
            for (auto& c : o->components_) {
                c->destroyRequested_ = true;
                if (c->routineCount_ > 0)
                    w.StopRoutinesOf(c.get());
            }
            for (auto& ch : o->transform_.children_) Mark(w, ch.get());
        }
    };
    Marker::Mark(*this, obj);
    detail::NoteAliveChange();
    // Only the top object is queued, as its children are freed along with it.
    destroyQueue_.emplace_back(obj);
}

void World::Destroy(Component* c) {
    if (!c || c->destroyRequested_)
        return;
    c->destroyRequested_ = true;
    detail::NoteAliveChange();
    if (c->routineCount_ > 0)
        StopRoutinesOf(c);
    componentDestroyQueue_.emplace_back(c);
}

// Does not look at destroyRequested_ first, so an object already queued by Destroy can still be
// destroyed at once.
void World::DestroyImmediate(GameObject* obj) {
    if (!obj)
        return;
    obj->destroyRequested_ = true;
    detail::NoteAliveChange();
    DestroyTree(obj);
}

void World::CallDestroyHooks(GameObject* obj) {
    obj->destroyRequested_ = true;
    detail::NoteAliveChange();
    // Hooks can add or remove components, so a copy of the list is walked; the children below are
    // treated the same way.
    std::vector<Component*> comps;
    for (auto& c : obj->components_) comps.push_back(c.get());
    for (Component* c : comps) {
        if (!c->destroyRequested_) {
            c->destroyRequested_ = true;
            detail::NoteAliveChange();
        }
        if (c->registered_)
            Unregister(c);
        // Unregister does nothing for a component that is not registered, so routines it still has
        // are stopped here.
        if (c->routineCount_ > 0)
            StopRoutinesOf(c);
        // A component that never woke gets no OnDestroy. Clearing the flag first keeps the hook
        // from running twice.
        if (c->awoken_) {
            c->awoken_ = false;
            try {
                c->OnDestroy();
            } catch (...) {
                ReportException(std::current_exception(), "OnDestroy");
            }
        }
    }
    std::vector<GameObject*> kids;
    for (auto& ch : obj->transform_.children_) kids.push_back(ch.get());
    for (GameObject* ch : kids) CallDestroyHooks(ch);
}

void World::DestroyTree(GameObject* obj) {
    WeakRef<GameObject> ref(obj);
    // Hooks run for the whole tree before any of it is freed, so an OnDestroy can still reach its
    // parent and children. The weak reference then tells whether a hook has already freed the
    // object.
    CallDestroyHooks(obj);
    if (ref)
        FreeObject(obj);
}

// Takes the object out of the list that owns it and hands ownership to the caller, or returns null
// if it is not found. The parent link is left as it was, so a caller that keeps the object must
// set it.
std::unique_ptr<GameObject> World::DetachOwned(GameObject* obj) {
    // Searched from both ends at once: a pool hands out its oldest copies, at the front of its
    // group object's children, and what was made or placed last sits at the back of its list.
    auto take = [&](std::vector<std::unique_ptr<GameObject>>& v) -> std::unique_ptr<GameObject> {
        auto extract = [&](size_t i) {
            auto owned = std::move(v[i]);
            v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
            return owned;
        };
        // With five entries the order of checks is 0, 4, 1, 3, 2.
        size_t lo = 0, hi = v.size();
        while (lo < hi) {
            if (v[lo].get() == obj)
                return extract(lo);
            --hi;
            if (v[hi].get() == obj)
                return extract(hi);
            ++lo;
        }
        return nullptr;
    };
    if (Transform* p = obj->transform_.parent_)
        return take(p->children_);
    if (auto owned = take(scene_.roots))
        return owned;
    return take(persistent_.roots);
}

void World::FreeObject(GameObject* obj) {
    auto owned = DetachOwned(obj);
    // The object has left its list before its destructor runs, and its children go with it.
    owned.reset();
}

void World::FlushDestroys() {
    // OnDestroy hooks may queue more destructions, so both queues are swapped out and the loop
    // repeats until nothing is left.
    while (!componentDestroyQueue_.empty() || !destroyQueue_.empty()) {
        std::vector<WeakRef<Component>> comps;
        comps.swap(componentDestroyQueue_);
        for (auto& ref : comps) {
            Component* c = ref.Get();
            // The component may already have gone, for instance with its object.
            if (!c)
                continue;
            if (c->registered_)
                Unregister(c);
            if (c->awoken_) {
                c->awoken_ = false;
                try {
                    c->OnDestroy();
                } catch (...) {
                    ReportException(std::current_exception(), "OnDestroy");
                }
            }
            // Looked up again because OnDestroy may have freed the component.
            if ((c = ref.Get())) {
                auto& list = c->gameObject_->components_;
                std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
            }
        }
        std::vector<WeakRef<GameObject>> objs;
        objs.swap(destroyQueue_);
        for (auto& ref : objs)
            if (GameObject* o = ref.Get())
                DestroyTree(o);
    }
}

void World::DontDestroyOnLoad(GameObject* obj) {
    if (!obj)
        return;
    GameObject* root = obj;
    while (root->transform_.parent_) root = root->transform_.parent_->gameObject();
    for (auto it = scene_.roots.begin(); it != scene_.roots.end(); ++it) {
        if (it->get() == root) {
            persistent_.roots.push_back(std::move(*it));
            scene_.roots.erase(it);
            return;
        }
    }
}

// The object must not be null. The answer is that of its topmost parent.
bool World::IsPersistent(const GameObject* obj) const {
    const GameObject* root = obj;
    while (root->transform().parent()) root = root->transform().parent()->gameObject();
    for (auto& r : persistent_.roots)
        if (r.get() == root)
            return true;
    return false;
}

GameObject* World::Find(const std::string& name) const {
    GameObject* found = nullptr;
    auto visit = [&](GameObject* o) {
        if (o->destroyed() || !o->activeInHierarchy())
            return true;
        if (o->name() == name) {
            found = o;
            return false;
        }
        return true;
    };
    ForEachIn(scene_.roots, visit);
    // An active scene object is preferred to a persistent one with the same name.
    if (!found)
        ForEachIn(persistent_.roots, visit);
    return found;
}

// ---------------------------------------------------------------- templates and scenes

void World::RegisterTemplate(const std::string& name, TemplateBuilder builder) {
    // Registering a name again replaces its builder.
    TemplateRegistry()[name] = std::move(builder);
}
bool World::HasTemplate(const std::string& name) {
    return TemplateRegistry().count(name) > 0;
}

GameObject* World::Instantiate(const std::string& templateName, Transform* parent) {
    auto it = TemplateRegistry().find(templateName);
    if (it == TemplateRegistry().end())
        return nullptr;
    // The object is placed under its parent before the builder runs, so the builder can already
    // see where it belongs.
    GameObject* obj = CreateObject(templateName, parent);
    it->second(*obj);
    return obj;
}

void World::RegisterScene(const std::string& name, SceneBuilder builder) {
    SceneRegistry()[name] = std::move(builder);
}
bool World::HasScene(const std::string& name) {
    return SceneRegistry().count(name) > 0;
}

void World::UnloadSceneObjects() {
    std::vector<GameObject*> roots;
    // DestroyTree erases from scene_.roots, so a copy is walked. Persistent objects are left
    // alone.
    for (auto& r : scene_.roots) roots.push_back(r.get());
    for (GameObject* r : roots) {
        WeakRef<GameObject> ref(r);
        if (ref)
            DestroyTree(r);
    }
}

void World::LoadScene(const std::string& name) {
    auto it = SceneRegistry().find(name);
    // An unknown name throws before anything is unloaded, so the current scene stays intact.
    if (it == SceneRegistry().end())
        throw std::runtime_error("unknown scene: " + name);
    pendingLoad_.reset();
    UnloadSceneObjects();
    scene_.name = name;
    // The copy keeps the running function alive even if the builder registers this scene name
    // again.
    auto builder = it->second;
    builder(*this);
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    if (!HasScene(name))
        throw std::runtime_error("unknown scene: " + name);
    // A new request takes the place of one still pending.
    pendingLoad_ = std::make_unique<PendingLoad>(PendingLoad{name, op, 0});
    return op;
}

// Stage 0 (the frame after the request): unload the old scene's objects; stage 1: build the new
// scene; stage 2: report done (or wait while activation is held back).
void World::AdvanceSceneLoad() {
    if (!pendingLoad_)
        return;
    PendingLoad& p = *pendingLoad_;
    switch (p.stage) {
        case 0:
            // Only the progress changes in this stage. The old scene keeps running until stage 1,
            // which unloads it and builds the new one within a single frame.
            p.op->progress = 0.3f;
            p.stage = 1;
            break;
        case 1:
            p.op->progress = 0.9f;
            // While activation is held back, the load stays at 0.9 with the old scene in place and
            // asks again next frame.
            if (!p.op->allowSceneActivation)
                break;
            {
                // The builder may request another load, which would destroy the record `p` refers
                // to, so what is needed later is copied first.
                auto op = p.op;
                std::string name = p.name;
                UnloadSceneObjects();
                scene_.name = name;
                auto builder = SceneRegistry().at(name);
                try {
                    builder(*this);
                } catch (const std::exception& e) {
                    // A builder that throws must not leave the load pending for ever: the load
                    // ends now with the error, and the caller decides where to go.
                    op->error = "scene " + name + ": " + e.what();
                    ReportException(std::current_exception(), "scene " + name);
                } catch (...) {
                    op->error = "scene " + name + ": unknown exception";
                    ReportException(std::current_exception(), "scene " + name);
                }
                // Moves on only if the pending load is still this one; a load requested by the
                // builder must begin at its own stage 0.
                if (pendingLoad_ && pendingLoad_->op == op)
                    pendingLoad_->stage = 2;
            }
            break;
        default: {
            auto op = p.op;
            // Cleared before the callback, so `completed` can request the next load without losing
            // it. A load whose builder threw also ends here, with isDone and error both set.
            pendingLoad_.reset();
            op->progress = 1.f;
            op->isDone = true;
            if (op->completed)
                op->completed();
            break;
        }
    }
}

// ---------------------------------------------------------------- application notices

template <class Fn>
void World::ForEachComponent(Fn&& fn) {
    // Weak references are gathered first, because a notice may destroy components that come later.
    // Disabled components are told too, provided they have woken.
    std::vector<WeakRef<Component>> all;
    auto collect = [&](GameObject* o) {
        for (auto& c : o->components_)
            if (!c->destroyRequested_ && c->awoken_)
                all.emplace_back(c.get());
        return true;
    };
    ForEachIn(scene_.roots, collect);
    ForEachIn(persistent_.roots, collect);
    for (auto& ref : all)
        if (Component* c = ref.Get()) {
            try {
                fn(c);
            } catch (...) {
                ReportException(std::current_exception(), "application notice");
            }
        }
}

void World::NotifyApplicationPause(bool paused) {
    ForEachComponent([&](Component* c) { c->OnApplicationPause(paused); });
}
void World::NotifyApplicationFocus(bool focused) {
    ForEachComponent([&](Component* c) { c->OnApplicationFocus(focused); });
}
void World::NotifyApplicationQuit() {
    // Set first, so code run by the notices already sees that the world is quitting.
    quitting_ = true;
    ForEachComponent([&](Component* c) { c->OnApplicationQuit(); });
}

// ---------------------------------------------------------------- routines

RoutineHandle World::StartRoutine(Component* owner, Routine routine) {
    if (!routine.valid())
        return {};
    auto rec = std::make_unique<RoutineRecord>();
    rec->id = nextRoutineId_++;
    rec->owner = owner;
    rec->root = routine.Release();
    // Records are allocated singly, so this pointer stays good if the routine starts others and
    // routines_ grows.
    RoutineRecord* r = rec.get();
    routines_.push_back(std::move(rec));
    ++owner->routineCount_;
    RoutineHandle h{r->id};
    ResumeLeaf(*r, r->root);
    return h;
}

void World::FinishRecord(RoutineRecord& rec) {
    if (rec.finished)
        return;
    // Only marks the record and corrects the owner's count. The coroutine frame is not destroyed
    // here, since a routine may be stopping itself while it runs; CompactRoutines does that later.
    rec.finished = true;
    if (rec.owner)
        --rec.owner->routineCount_;
}

void World::StopRoutine(RoutineHandle h) {
    if (!h)
        return;
    for (auto& rec : routines_)
        if (rec->id == h.id)
            FinishRecord(*rec);
}

void World::StopRoutinesOf(Component* owner) {
    for (auto& rec : routines_)
        if (rec->owner == owner)
            FinishRecord(*rec);
}

size_t World::runningRoutineCount() const {
    size_t n = 0;
    for (auto& rec : routines_)
        if (!rec->finished)
            ++n;
    return n;
}

// Decides whether a routine may go on in this phase. Timed and conditional waits are checked only
// in the NextFrame phase, and not before the frame stored in p.frame.
bool World::WaitSatisfied(Routine::promise_type& p, WaitKind phase) const {
    switch (p.wait) {
        case WaitKind::FixedStep:
            return phase == WaitKind::FixedStep;
        case WaitKind::EndOfFrame:
            return phase == WaitKind::EndOfFrame;
        case WaitKind::Child:
            // A routine waiting for a child is resumed by ResumeLeaf when the child ends, not by a
            // phase.
            return false;
        default:
            break;
    }
    if (phase != WaitKind::NextFrame)
        return false;
    if (time_.frameCount < p.frame)
        return false;
    switch (p.wait) {
        case WaitKind::Seconds:
            // Measured in scaled time, so this wait stands still while timeScale is 0, whereas
            // RealSeconds goes on.
            return static_cast<double>(time_.time) >= p.until;
        case WaitKind::RealSeconds:
            return static_cast<double>(time_.realtimeSinceStartup) >= p.until;
        case WaitKind::Until:
            // With no condition set, both Until and While count as satisfied.
            return !p.condition || p.condition();
        case WaitKind::While:
            return !p.condition || !p.condition();
        default:
            return true;
    }
}

void World::ResumeLeaf(RoutineRecord& rec, Routine::Handle leaf) {
    leaf.promise().wait = WaitKind::None;
    leaf.resume();
    // When a child finishes, its parent goes on at once in the same call, and so on up the chain,
    // so nesting costs no extra frames. The loop stops if the code just run ended its own record,
    // for example by disabling its owner.
    while (!rec.finished && leaf.done()) {
        auto parent = leaf.promise().parent;
        if (!parent) {
            // Taken before the record is closed and reported after, so the handler already finds
            // the routine finished.
            auto ex = leaf.promise().exception;
            FinishRecord(rec);
            if (ex)
                ReportException(ex, "routine");
            return;
        }
        parent.promise().wait = WaitKind::None;
        parent.promise().child = {};
        parent.resume();
        leaf = parent;
    }
}

void World::ResumeRoutines(WaitKind phase) {
    // Routines started during this pass wait for the next one.
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineRecord* rec = routines_[i].get();
        if (rec->finished)
            continue;
        Routine::Handle leaf = rec->root;
        // Walks down to the innermost child still running, as that is the one whose wait counts.
        while (leaf.promise().wait == WaitKind::Child && leaf.promise().child && !leaf.promise().child.done())
            leaf = leaf.promise().child;
        bool ready = false;
        // The condition is game code and may throw; that ends this routine, and the others still
        // get their turn.
        try {
            ready = WaitSatisfied(leaf.promise(), phase);
        } catch (...) {
            FinishRecord(*rec);
            ReportException(std::current_exception(), "routine condition");
            continue;
        }
        if (ready)
            ResumeLeaf(*rec, leaf);
    }
}

// Called at the end of the frame, once the routine passes are over, so no frame it destroys is
// still running.
void World::CompactRoutines() {
    for (auto& rec : routines_)
        if (rec->finished && rec->root) {
            auto h = rec->root;
            // The handle is cleared before the frame is destroyed, so the record does not keep a
            // dangling one.
            rec->root = {};
            h.destroy();
        }
    std::erase_if(routines_, [](const std::unique_ptr<RoutineRecord>& r) { return r->finished; });
}

}  // namespace engine
