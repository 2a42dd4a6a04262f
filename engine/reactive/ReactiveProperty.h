#pragma once
// An observable value: the current value plus a stream of its changes. A subscriber gets the
// current value at once, then every change; setting an equal value notifies nobody (use
// SetValueAndForceNotify for that). Dispose completes every subscriber; the value can still be
// read and set afterwards, but nobody hears about it.
//
//   ReactiveProperty<int> moveCount{20};
//   moveCount.Subscribe([this](int m) { ChangeMoveCount(m); }).AddTo(this);
//   moveCount.SetValue(19);
//
// A copy is a new property with the same value and no subscribers; assigning sets the value.
#include <concepts>
#include <memory>
#include <utility>

#include "engine/reactive/Subject.h"

namespace engine {

template <class T>
class ReactiveProperty {
public:
    ReactiveProperty() : core_(std::make_shared<Core>()) {}
    explicit ReactiveProperty(T value) : core_(std::make_shared<Core>()) { core_->value = std::move(value); }
    ReactiveProperty(const ReactiveProperty& o) : ReactiveProperty(o.Value()) {}
    ReactiveProperty(ReactiveProperty&& o) noexcept : core_(std::move(o.core_)) {
        o.core_ = std::make_shared<Core>();
    }
    ReactiveProperty& operator=(const ReactiveProperty& o) {
        if (this != &o)
            SetValue(o.Value());
        return *this;
    }
    ReactiveProperty& operator=(const T& value) {
        SetValue(value);
        return *this;
    }

    const T& Value() const { return core_->value; }
    void SetValue(const T& value) {
        if constexpr (std::equality_comparable<T>) {
            if (core_->value == value)
                return;
        }
        SetValueAndForceNotify(value);
    }
    void SetValueAndForceNotify(const T& value) {
        core_->value = value;
        if (!core_->disposed)
            core_->changes.OnNext(core_->value);
    }

    // The current value first, then every change.
    Stream<T> AsObservable() const {
        std::weak_ptr<Core> weak = core_;
        return Stream<T>([weak](const Observer<T>& o) {
            auto core = weak.lock();
            if (!core)
                return;
            if (core->disposed) {
                o.OnCompleted();
                return;
            }
            o.OnNext(core->value);
            core->changes.AsObservable().source()(o);
        });
    }
    // Only the changes after subscribing.
    Stream<T> Changes() const { return core_->changes.AsObservable(); }

    template <class... A>
    Disposable Subscribe(A&&... callbacks) const {
        return AsObservable().Subscribe(std::forward<A>(callbacks)...);
    }

    void Dispose() {
        if (core_->disposed)
            return;
        core_->disposed = true;
        core_->changes.OnCompleted();
    }
    bool IsDisposed() const { return core_->disposed; }
    bool HasObservers() const { return core_->changes.HasObservers(); }

private:
    struct Core {
        T value{};
        Subject<T> changes;
        bool disposed = false;
    };
    std::shared_ptr<Core> core_;
};

}  // namespace engine
