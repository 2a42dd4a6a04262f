/*
 * Ends subscriptions, single actions and bags of handles. Dispose sets disposed_ before it runs
 * foreign code, so a callback that calls Dispose again finds nothing left to do. AddTo ties a
 * handle to an owner by one of two routes: a subscription stores the owner and checks it itself,
 * while another kind of disposable is given to the current world's ReactiveScheduler.
 */
#include "engine/core/Disposable.h"

#include "engine/core/World.h"
#include "engine/reactive/ReactiveScheduler.h"

namespace engine {

// ---------------------------------------------------------------- SubscriptionState

SubscriptionState::~SubscriptionState() = default;

void SubscriptionState::Dispose() {
    if (disposed_)
        return;
    disposed_ = true;
    owners_.clear();
    // Taken into a local so that the closures, and whatever they capture, are released when this
    // call returns, even if handles to the state live on. They run in the order they were added.
    auto cleanups = std::move(cleanups_);
    cleanups_.clear();
    for (auto& c : cleanups)
        if (c)
            c();
}

// Runs from inside Active's loop over owners_, which Dispose empties. Active must return at once
// with this result and not advance its iterator.
bool SubscriptionState::OwnerGone() {
    Dispose();
    return false;
}

void SubscriptionState::AddCleanup(std::function<void()> cleanup) {
    if (!cleanup)
        return;
    if (disposed_) {
        cleanup();
        return;
    }
    cleanups_.push_back(std::move(cleanup));
}

void SubscriptionState::BindOwner(const OwnerRef& owner) {
    if (disposed_)
        return;
    owners_.push_back(owner);
    // Called for its side effect: if this owner or one bound earlier is already gone, the
    // subscription ends here.
    Active();
}

// ---------------------------------------------------------------- Disposable

namespace {
class ActionDisposable final : public IDisposable {
public:
    explicit ActionDisposable(std::function<void()> fn) : fn_(std::move(fn)) {}
    void Dispose() override {
        if (disposed_)
            return;
        disposed_ = true;
        auto fn = std::move(fn_);
        fn_ = nullptr;
        if (fn)
            fn();
    }
    bool IsDisposed() const override { return disposed_; }

private:
    std::function<void()> fn_;
    bool disposed_ = false;
};
}  // namespace

Disposable Disposable::Create(std::function<void()> onDispose) {
    return Disposable(std::make_shared<ActionDisposable>(std::move(onDispose)));
}

const Disposable& Disposable::AddTo(Component* owner) const {
    return AddTo(OwnerRef(owner));
}
const Disposable& Disposable::AddTo(GameObject* owner) const {
    return AddTo(OwnerRef(owner));
}

const Disposable& Disposable::AddTo(const OwnerRef& owner) const {
    if (!d_ || d_->IsDisposed())
        return *this;
    if (!owner.IsAlive()) {
        d_->Dispose();
        return *this;
    }
    // A subscription is the one disposable that looks at its owners itself, before each delivery.
    if (auto* sub = dynamic_cast<SubscriptionState*>(d_.get())) {
        // Checked before every delivery; its sources drop it when they next look.
        sub->BindOwner(owner);
    } else if (World* w = World::CurrentOrNull()) {
        w->ServiceRef<ReactiveScheduler>().Bind(owner, *this);
    }
    return *this;
}

const Disposable& Disposable::AddTo(CompositeDisposable& bag) const {
    bag.Add(*this);
    return *this;
}

// ---------------------------------------------------------------- CompositeDisposable

CompositeDisposable::~CompositeDisposable() {
    Dispose();
}

void CompositeDisposable::Add(Disposable d) {
    if (!d)
        return;
    if (disposed_) {
        d.Dispose();
        return;
    }
    // Sweeping ended handles on Add keeps a long-lived bag from growing: with 5 items, 3 of them
    // ended, Add leaves 3.
    std::erase_if(items_, [](const Disposable& x) { return x.IsDisposed(); });
    items_.push_back(std::move(d));
}

void CompositeDisposable::Clear() {
    // Callbacks may add to this bag while it is being cleared. They then append to the emptied
    // items_, not to the list being walked.
    auto items = std::move(items_);
    items_.clear();
    for (auto& d : items) d.Dispose();
}

void CompositeDisposable::Dispose() {
    if (disposed_)
        return;
    // Must come before Clear, so that a handle added by a callback meanwhile is ended at once and
    // not kept.
    disposed_ = true;
    Clear();
}

size_t CompositeDisposable::Count() const {
    size_t n = 0;
    for (auto& d : items_)
        if (!d.IsDisposed())
            ++n;
    return n;
}

}  // namespace engine
