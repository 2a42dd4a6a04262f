#pragma once
// A listener with an identity. A C++ callable cannot be compared, yet the game removes listeners
// by building a fresh one that names the same operation on the same object, and lets a listener
// remove itself inside its own callback. A Delegate therefore carries, next to its callable, the
// object it is bound to and a key for the operation it names; two delegates are equal when both
// match. The callable itself plays no part in equality.
//
//   Delegate<void(const std::string&)> d(this, &Effect::OnComplete);   // member operation
//   Delegate<void(int)> n(this, "OnColumn", [this](int c) { ... });    // named operation
//   Delegate<void(int)> f(&FreeHandler);                               // free function
//
// A delegate bound to a game object or component holds an OwnerRef to it: once the object is
// destroyed (from the moment Destroy is asked) or recycled by a pool, the delegate is dead, is
// never called again, and the lists that hold it drop it. A delegate bound to any other object compares by
// address and is always alive; its owner removes it before it goes away.
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/OwnerRef.h"

namespace VexaFramework {

template <class Signature>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> {
public:
    Delegate() = default;

    // A member operation of `target`.
    template <class C, class M>
    requires std::is_function_v<M> Delegate(C* target, M C::*method) {
        Bind(target);
        operation_ = MethodKey(method);
        if (target)
            fn_ = [target, method](Args... args) -> R {
                return (target->*method)(std::forward<Args>(args)...);
            };
    }

    // An operation of `target` that has no member function of its own (a lambda, a bound call):
    // `operation` names it, so that a delegate built later with the same target and name matches.
    template <class C, class F>
    requires std::is_invocable_r_v<R, F&, Args...> Delegate(C* target, std::string operation, F&& fn) {
        Bind(target);
        operation_ = "named:" + std::move(operation);
        fn_ = std::forward<F>(fn);
    }

    // A free function; equal to every other delegate of the same function.
    Delegate(R (*fn)(Args...)) {
        if (!fn)
            return;
        operation_ = "fn:" + Bytes(&fn, sizeof fn);
        fn_ = fn;
    }

    // An operation bound to no object, identified by its name alone.
    template <class F>
    requires std::is_invocable_r_v<R, F&, Args...> Delegate(std::string operation, F&& fn) {
        operation_ = "named:" + std::move(operation);
        fn_ = std::forward<F>(fn);
    }

    // Set, and its object (if any) is still in the life it was bound in.
    bool IsAlive() const {
        if (!fn_)
            return false;
        return !boundToObject_ || owner_.IsAlive();
    }
    explicit operator bool() const { return IsAlive(); }

    // Calls the operation; a dead delegate does nothing (and gives a default value).
    R operator()(Args... args) const {
        if (!IsAlive()) {
            if constexpr (std::is_void_v<R>)
                return;
            else
                return R{};
        }
        return fn_(std::forward<Args>(args)...);
    }

    bool operator==(const Delegate& o) const {
        return targetId_ == o.targetId_ && targetAddress_ == o.targetAddress_ && operation_ == o.operation_;
    }

    engine::InstanceId targetId() const { return targetId_; }
    const void* targetAddress() const { return targetAddress_; }
    const std::string& operation() const { return operation_; }

private:
    template <class C>
    void Bind(C* target) {
        if (!target)
            return;
        using Plain = std::remove_const_t<C>;
        if constexpr (std::is_base_of_v<engine::Component, Plain> ||
                      std::is_base_of_v<engine::GameObject, Plain>) {
            Plain* object = const_cast<Plain*>(target);
            boundToObject_ = true;
            if constexpr (std::is_base_of_v<engine::Component, Plain>)
                owner_ = engine::OwnerRef(static_cast<engine::Component*>(object));
            else
                owner_ = engine::OwnerRef(static_cast<engine::GameObject*>(object));
            targetId_ = object->GetInstanceID();
        } else {
            targetAddress_ = static_cast<const void*>(target);
        }
    }

    template <class P>
    static std::string MethodKey(P method) {
        return std::string("member:") + typeid(P).name() + ":" + Bytes(&method, sizeof method);
    }

    static std::string Bytes(const void* p, size_t n) { return std::string(static_cast<const char*>(p), n); }

    std::function<R(Args...)> fn_;
    engine::OwnerRef owner_;
    bool boundToObject_ = false;
    engine::InstanceId targetId_ = 0;
    const void* targetAddress_ = nullptr;
    std::string operation_;
};

}  // namespace VexaFramework
