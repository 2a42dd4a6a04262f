#pragma once
// Null tests of object handles and re-parenting at zero position.
//
// A handle is "set" once it was given an object, also after that object was destroyed; it is
// "strictly" set only while its object lives and is not being destroyed. A raw pointer is held
// only for the duration of a call, so for it the two tests differ only by the destroy request.
#include <type_traits>

#include "engine/core/GameObject.h"

namespace VexaFramework {

class SceneObjectUtil {
public:
    template <class T>
    static bool ISNotNull(const engine::WeakRef<T>& handle) {
        return !handle.SameTarget(engine::WeakRef<T>());
    }
    template <class T>
    static bool ISNull(const engine::WeakRef<T>& handle) {
        return !ISNotNull(handle);
    }
    template <class T>
    static bool ISStrictNotNull(const engine::WeakRef<T>& handle) {
        return ISStrictNotNull(handle.Get());
    }

    template <class T>
    static bool ISNotNull(const T* object) {
        return object != nullptr;
    }
    template <class T>
    static bool ISNull(const T* object) {
        return object == nullptr;
    }
    template <class T>
    static bool ISStrictNotNull(const T* object) {
        if (!object)
            return false;
        if constexpr (std::is_base_of_v<engine::GameObject, T> || std::is_base_of_v<engine::Component, T>)
            return !object->destroyed();
        return true;
    }

    // Puts `transform` under `parent` keeping its world placement, then at local position zero.
    static void SetParentWithZeroPos(engine::Transform* transform, engine::Transform* parent) {
        if (!transform)
            return;
        transform->SetParent(parent, true);
        transform->set_localPosition({});
    }
};

}  // namespace VexaFramework
