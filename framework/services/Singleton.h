#pragma once
// A single-instance service. `Instance()` gives the stored instance while it lives; else the
// first active T found in the loaded scenes (it then lives and dies with its scene); else a new
// object named after T's full name, carrying a T and kept across scene loads. Once the
// application has begun to quit it gives none.
//
//   class LifeSystem : public Singleton<LifeSystem> { ... };
//   if (auto* lives = LifeSystem::Instance()) lives->UseLife();
//
// A class that overrides OnDestroy or OnApplicationQuit calls the Singleton's version too.
#include <string>

#include "engine/core/World.h"
#include "framework/services/SharedLog.h"
#include "framework/util/TypeName.h"

// The singleton types that have begun to quit. A new run of the game in the same process (a test
// that starts the game again after one has quit) clears every flag at once.
class SingletonQuitFlags {
public:
    static void Add(void (*clear)());
    static void ClearAll();
};

template <class T>
class Singleton : public engine::Component {
public:
    static T* Instance() {
        if (applicationIsQuitting) {
            VexaFramework::SharedLog::Info(
                VexaFramework::TypeFullName<T>() +
                " [Singleton] is already destroyed. Returning null. Please check HasInstance first before "
                "accessing instance in destructor.");
            return nullptr;
        }
        if (T* live = _instance.Get())
            return live;
        engine::World& world = engine::World::Current();
        if (T* found = world.FindObjectOfType<T>()) {
            _instance = found;
            return found;
        }
        engine::GameObject* holder = engine::GameObject::Create(VexaFramework::TypeFullName<T>());
        T* made = holder->AddComponent<T>();
        _instance = made;
        world.DontDestroyOnLoad(holder);
        return made;
    }

    // Whether an instance is stored and alive, without finding or making one.
    static bool HasInstance() { return !applicationIsQuitting && _instance.Get() != nullptr; }

    void OnDestroy() override {
        _instance.Reset();
        VexaFramework::SharedLog::Info(VexaFramework::TypeFullName<T>() +
                                       " [Singleton] instance destroyed with the OnDestroy event");
    }

    void OnApplicationQuit() override {
        _instance.Reset();
        applicationIsQuitting = true;
        SingletonQuitFlags::Add(&Singleton::ClearQuittingForNewRun);
        VexaFramework::SharedLog::Info(VexaFramework::TypeFullName<T>() +
                                       " [Singleton] instance destroyed with the OnApplicationQuit event");
    }

    // The quit flag is never cleared while the game runs; a new run in the same process clears
    // it here (or every type's with SingletonQuitFlags::ClearAll).
    static void ClearQuittingForNewRun() { applicationIsQuitting = false; }

protected:
    static inline engine::WeakRef<T> _instance;
    static inline bool applicationIsQuitting = false;
};
