#pragma once
// A stream that code pushes values into by hand. Subscribers are called synchronously in the order
// they subscribed; one that subscribes while a value is being delivered gets the next value, one
// that is disposed meanwhile gets nothing more. After OnCompleted every subscriber (and any later
// one) is completed and values are ignored.
//
// Copies of a Subject are handles to the same subject.
#include <memory>
#include <vector>

#include "engine/reactive/Stream.h"

namespace engine {

template <class T>
class Subject {
public:
    Subject() : core_(std::make_shared<Core>()) {}

    void OnNext(const T& value) const {
        std::shared_ptr<Core> core = core_;  // a subscriber may drop the last handle
        if (core->completed)
            return;
        ++core->emitting;
        const size_t n = core->observers.size();
        for (size_t i = 0; i < n; ++i) {
            std::shared_ptr<const Observer<T>> o = core->observers[i];
            o->OnNext(value);
        }
        --core->emitting;
        core->Compact();
    }

    void OnCompleted() const {
        std::shared_ptr<Core> core = core_;
        if (core->completed)
            return;
        core->completed = true;
        auto observers = std::move(core->observers);
        core->observers.clear();
        for (auto& o : observers) o->OnCompleted();
    }

    bool IsCompleted() const { return core_->completed; }
    bool HasObservers() const { return ObserverCount() > 0; }
    size_t ObserverCount() const {
        size_t n = 0;
        for (auto& o : core_->observers)
            if (!o->subscription()->IsDisposed())
                ++n;
        return n;
    }

    Stream<T> AsObservable() const {
        std::weak_ptr<Core> weak = core_;
        return Stream<T>([weak](const Observer<T>& o) {
            auto core = weak.lock();
            if (!core)
                return;
            if (core->completed) {
                o.OnCompleted();
                return;
            }
            core->observers.push_back(std::make_shared<const Observer<T>>(o));
            o.subscription()->AddCleanup([weak] {
                if (auto c = weak.lock())
                    c->Compact();
            });
        });
    }

    template <class... A>
    Disposable Subscribe(A&&... callbacks) const {
        return AsObservable().Subscribe(std::forward<A>(callbacks)...);
    }

private:
    struct Core {
        std::vector<std::shared_ptr<const Observer<T>>> observers;
        int emitting = 0;
        bool completed = false;
        void Compact() {
            if (emitting > 0)
                return;
            std::erase_if(observers, [](const std::shared_ptr<const Observer<T>>& o) {
                return o->subscription()->IsDisposed();
            });
        }
    };
    std::shared_ptr<Core> core_;
};

}  // namespace engine
