#pragma once
// An ordered list of delegates that is never changed in place: adding or removing makes a new
// list, so a call in progress keeps walking the list that stood when it began. A listener that
// removes itself, or adds another, inside its callback changes the next call, not this one.
// Delegates whose object has died are skipped and dropped.
#include <algorithm>
#include <memory>
#include <vector>

#include "framework/events/Delegate.h"

namespace VexaFramework {

template <class Signature>
class ListenerList {
public:
    using DelegateType = Delegate<Signature>;
    using Items = std::vector<DelegateType>;

    bool empty() const { return !items_ || items_->empty(); }
    size_t size() const { return items_ ? items_->size() : 0; }
    bool Contains(const DelegateType& d) const {
        return items_ && std::any_of(items_->begin(), items_->end(),
                                     [&](const DelegateType& x) { return x.IsAlive() && x == d; });
    }

    // Appends `d`, also when an equal delegate is already in the list.
    void Append(const DelegateType& d) {
        auto next = std::make_shared<Items>(LiveItems());
        next->push_back(d);
        items_ = std::move(next);
    }
    // Appends `d` unless an equal delegate is already in the list; true when added.
    bool AddUnique(const DelegateType& d) {
        if (Contains(d))
            return false;
        Append(d);
        return true;
    }
    // Removes the last delegate equal to `d`; true when one was found.
    bool RemoveLast(const DelegateType& d) {
        if (!items_)
            return false;
        Items next = LiveItems();
        auto it = std::find(next.rbegin(), next.rend(), d);
        if (it == next.rend()) {
            if (next.size() != items_->size())
                items_ = std::make_shared<Items>(std::move(next));
            return false;
        }
        next.erase(std::next(it).base());
        items_ = std::make_shared<Items>(std::move(next));
        return true;
    }
    void Clear() { items_.reset(); }

    // The list as it stands now; later changes do not touch it.
    std::shared_ptr<const Items> Snapshot() const { return items_; }
    // The same without taking a share of it: valid until the list next changes or goes.
    const Items* Peek() const { return items_.get(); }

    // Calls every live delegate of the current list in order. An exception thrown by a listener
    // stops the call and reaches the caller; the listeners after it are not called.
    template <class... A>
    void Invoke(A&&... args) {
        auto snapshot = items_;
        if (!snapshot)
            return;
        bool sawDead = false;
        for (const DelegateType& d : *snapshot) {
            if (!d.IsAlive()) {
                sawDead = true;
                continue;
            }
            d(args...);
        }
        if (sawDead)
            PruneDead();
    }

    // Drops the delegates whose object has died.
    void PruneDead() {
        if (!items_)
            return;
        if (std::all_of(items_->begin(), items_->end(), [](const DelegateType& d) { return d.IsAlive(); }))
            return;
        items_ = std::make_shared<Items>(LiveItems());
    }

private:
    Items LiveItems() const {
        Items out;
        if (!items_)
            return out;
        out.reserve(items_->size() + 1);
        for (const auto& d : *items_)
            if (d.IsAlive())
                out.push_back(d);
        return out;
    }

    std::shared_ptr<const Items> items_;
};

}  // namespace VexaFramework
