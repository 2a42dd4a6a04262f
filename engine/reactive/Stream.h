#pragma once
// A stream of values on the main thread: what subjects, observable values, timers and per-frame
// streams hand out. Subscribe with a callback of the value (or of nothing)
// and an optional completion callback:
//
//   Observable::Interval(1.f).Subscribe([this] { Tick(); }).AddTo(this);
//   moveCount.AsObservable().Where([](int m) { return m <= 5; }).First().Subscribe(...);
//
// Values are delivered synchronously, in the order the source emits them. A subscription ends
// when its stream completes, when it is disposed, or when an owner it was bound to with AddTo
// goes; an ended subscription is never called again. Operators build a new stream; nothing runs
// until Subscribe.
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/Disposable.h"

namespace engine {

// The value of streams that only say that something happened.
struct Unit {
    constexpr bool operator==(const Unit&) const = default;
};

// Frame number of the current world (for frame-based operators); 0 without a world.
int64_t CurrentFrameCount();

// One stage's view of a subscription: where values go and the subscription they belong to.
// Copies share the callbacks (a copy costs two shared handles, not copies of the callbacks).
template <class T>
class Observer {
public:
    Observer(std::shared_ptr<SubscriptionState> sub, std::function<void(const T&)> onNext,
             std::function<void()> onCompleted)
        : sub_(std::move(sub)),
          calls_(std::make_shared<const Calls>(Calls{std::move(onNext), std::move(onCompleted)})) {}

    void OnNext(const T& value) const {
        if (sub_->Active() && calls_->onNext)
            calls_->onNext(value);
    }
    void OnCompleted() const {
        if (sub_->Active() && calls_->onCompleted)
            calls_->onCompleted();
    }
    bool IsActive() const { return sub_->Active(); }
    const std::shared_ptr<SubscriptionState>& subscription() const { return sub_; }

private:
    struct Calls {
        std::function<void(const T&)> onNext;
        std::function<void()> onCompleted;
    };
    std::shared_ptr<SubscriptionState> sub_;
    std::shared_ptr<const Calls> calls_;
};

template <class T>
class Stream {
public:
    // Connects one observer to the source; the source registers its clean-up on the observer's
    // subscription.
    using Source = std::function<void(const Observer<T>&)>;

    // A stream that never emits.
    Stream() = default;
    explicit Stream(Source source) : source_(std::move(source)) {}

    // onNext takes the value (const T&) or nothing.
    template <class F>
    Disposable Subscribe(F&& onNext) const {
        return SubscribeImpl(Adapt(std::forward<F>(onNext)), {});
    }
    template <class F, class C>
    Disposable Subscribe(F&& onNext, C&& onCompleted) const {
        return SubscribeImpl(Adapt(std::forward<F>(onNext)),
                             std::function<void()>(std::forward<C>(onCompleted)));
    }

    // Values for which `predicate` holds.
    Stream<T> Where(std::function<bool(const T&)> predicate) const {
        Source src = source_;
        return Stream<T>([src, predicate](const Observer<T>& down) {
            if (!src)
                return;
            src(Observer<T>(
                down.subscription(),
                [down, predicate](const T& v) {
                    if (predicate(v))
                        down.OnNext(v);
                },
                [down] { down.OnCompleted(); }));
        });
    }

    // Each value mapped through `f`.
    template <class F>
    auto Select(F f) const -> Stream<std::decay_t<std::invoke_result_t<F&, const T&>>> {
        using R = std::decay_t<std::invoke_result_t<F&, const T&>>;
        Source src = source_;
        return Stream<R>([src, f](const Observer<R>& down) {
            if (!src)
                return;
            src(Observer<T>(
                down.subscription(), [down, f](const T& v) mutable { down.OnNext(f(v)); },
                [down] { down.OnCompleted(); }));
        });
    }

    // The first `count` values, then completion (at once for count <= 0).
    Stream<T> Take(int count) const {
        Source src = source_;
        return Stream<T>([src, count](const Observer<T>& down) {
            if (count <= 0) {
                down.OnCompleted();
                return;
            }
            if (!src)
                return;
            auto left = std::make_shared<int>(count);
            src(Observer<T>(
                down.subscription(),
                [down, left](const T& v) {
                    if (*left <= 0)
                        return;
                    --*left;
                    down.OnNext(v);
                    if (*left == 0)
                        down.OnCompleted();
                },
                [down] { down.OnCompleted(); }));
        });
    }

    Stream<T> First() const { return Take(1); }

    // Every value after the first `count`.
    Stream<T> Skip(int count) const {
        Source src = source_;
        return Stream<T>([src, count](const Observer<T>& down) {
            if (!src)
                return;
            auto left = std::make_shared<int>(count);
            src(Observer<T>(
                down.subscription(),
                [down, left](const T& v) {
                    if (*left > 0) {
                        --*left;
                        return;
                    }
                    down.OnNext(v);
                },
                [down] { down.OnCompleted(); }));
        });
    }

    // Passes a value, then drops every value until `frames` frames have begun since it (a button
    // click stream that takes at most one click per 5 frames uses 5).
    Stream<T> ThrottleFirstFrame(int frames) const {
        Source src = source_;
        return Stream<T>([src, frames](const Observer<T>& down) {
            if (!src)
                return;
            auto openAt = std::make_shared<int64_t>(INT64_MIN);
            src(Observer<T>(
                down.subscription(),
                [down, openAt, frames](const T& v) {
                    int64_t now = CurrentFrameCount();
                    if (now < *openAt)
                        return;
                    *openAt = now + (frames > 0 ? frames : 1);
                    down.OnNext(v);
                },
                [down] { down.OnCompleted(); }));
        });
    }

    Stream<Unit> AsUnit() const {
        return Select([](const T&) { return Unit{}; });
    }

    const Source& source() const { return source_; }

private:
    template <class F>
    static std::function<void(const T&)> Adapt(F&& f) {
        if constexpr (std::is_invocable_v<F&, const T&>) {
            return std::function<void(const T&)>(std::forward<F>(f));
        } else {
            static_assert(std::is_invocable_v<F&>, "onNext takes the stream's value or nothing");
            return [g = std::forward<F>(f)](const T&) mutable { g(); };
        }
    }

    Disposable SubscribeImpl(std::function<void(const T&)> onNext, std::function<void()> onCompleted) const {
        auto sub = std::make_shared<SubscriptionState>();
        Disposable handle(sub);
        if (!source_)
            return handle;
        std::weak_ptr<SubscriptionState> weak = sub;
        // The last stage: completion runs the callback, then ends the subscription.
        source_(Observer<T>(sub, std::move(onNext), [weak, done = std::move(onCompleted)] {
            auto s = weak.lock();
            if (!s)
                return;
            struct End {
                std::shared_ptr<SubscriptionState> s;
                ~End() { s->Dispose(); }
            } end{s};
            if (done)
                done();
        }));
        return handle;
    }

    Source source_;
};

}  // namespace engine
