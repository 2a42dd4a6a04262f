#pragma once
// Subscriptions and other things that can be ended: IDisposable, the Disposable handle that every
// Subscribe returns, and CompositeDisposable, a bag of them ended together.
//
//   Observable::Interval(1.f).Subscribe([this](int64_t) { Tick(); }).AddTo(this);
//
// A subscription lives until it completes or is disposed; dropping the handle does not end it.
// AddTo(component or game object) ends it when that object is destroyed or recycled by a pool:
// from then on its callbacks are never called again, even before the frame notices.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/OwnerRef.h"

namespace engine {

class CompositeDisposable;

class IDisposable {
public:
    virtual ~IDisposable() = default;
    // Ends it; a second call does nothing.
    virtual void Dispose() = 0;
    virtual bool IsDisposed() const = 0;
};

// The state shared by one subscription and every stage of its stream. Sources register their
// clean-up (leaving a subject, dropping a timer) with AddCleanup; the stages ask Active() before
// they deliver.
class SubscriptionState final : public IDisposable {
public:
    SubscriptionState() = default;
    ~SubscriptionState() override;
    void Dispose() override;
    bool IsDisposed() const override { return disposed_; }
    // Not disposed and every bound owner alive. Disposes itself when an owner is gone.
    bool Active() {
        if (disposed_)
            return false;
        for (const OwnerRef& o : owners_)
            if (!o.IsAlive())
                return OwnerGone();
        return true;
    }
    // Runs `cleanup` when the subscription ends (at once when it has ended already).
    void AddCleanup(std::function<void()> cleanup);
    void BindOwner(const OwnerRef& owner);

private:
    bool OwnerGone();

    bool disposed_ = false;
    std::vector<OwnerRef> owners_;
    std::vector<std::function<void()>> cleanups_;
};

class Disposable {
public:
    Disposable() = default;
    explicit Disposable(std::shared_ptr<IDisposable> d) : d_(std::move(d)) {}
    // A disposable that runs `onDispose` once when disposed.
    static Disposable Create(std::function<void()> onDispose);

    void Dispose() const {
        if (d_)
            d_->Dispose();
    }
    bool IsDisposed() const { return !d_ || d_->IsDisposed(); }
    explicit operator bool() const { return static_cast<bool>(d_); }
    const std::shared_ptr<IDisposable>& get() const { return d_; }

    // Ends this when `owner` is destroyed or recycled (several owners: when the first one goes).
    const Disposable& AddTo(Component* owner) const;
    const Disposable& AddTo(GameObject* owner) const;
    const Disposable& AddTo(CompositeDisposable& bag) const;

private:
    const Disposable& AddTo(const OwnerRef& owner) const;
    std::shared_ptr<IDisposable> d_;
};

// Ends every disposable added to it, at Dispose, Clear or its own destruction. After Dispose,
// anything added is disposed at once; after Clear the bag is usable again.
class CompositeDisposable final : public IDisposable {
public:
    CompositeDisposable() = default;
    CompositeDisposable(const CompositeDisposable&) = delete;
    CompositeDisposable& operator=(const CompositeDisposable&) = delete;
    ~CompositeDisposable() override;

    void Add(Disposable d);
    void Clear();
    void Dispose() override;
    bool IsDisposed() const override { return disposed_; }
    // Disposables added and not yet disposed.
    size_t Count() const;

private:
    std::vector<Disposable> items_;
    bool disposed_ = false;
};

}  // namespace engine
