#pragma once
// Named events of one object with a typed event object handed to the listeners. Each object
// keeps its own table, keyed by the bare event name. The rules are those of EventDispatcher:
// adding an equal listener twice keeps one, removing the last listener of a name deletes the
// name, a dispatch walks the list that stood when it began, and listeners whose object died are
// skipped and dropped. When the object is recycled by a pool its table starts empty.
// An object hears a name or two, and a board cell raises one on every landing step: the table is
// a short list searched by name, not a tree.
//
//   class TileSlot : public EventDispatcherGeneric<TileSlot*> { ... };
//   slot->AddEventListener(COMBO_CHECK_ON_DROP_ARRIVE, {this, &ComboChecker::OnArrive});
//   slot->DispatchEvent(COMBO_CHECK_ON_DROP_ARRIVE, slot);
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "framework/events/ListenerList.h"

template <class T>
class EventDispatcherGeneric : public engine::Component {
public:
    using ListenerDelegate = VexaFramework::Delegate<void(const std::string&, T)>;

    EventDispatcherGeneric() = default;
    ~EventDispatcherGeneric() override {
        for (Dispatch* d = dispatch_; d; d = d->outer) d->raiserGone = true;
    }

    void AddEventListener(const std::string& type, const ListenerDelegate& listener) {
        Refresh();
        auto it = Find(type);
        if (it == listeners_.end()) {
            listeners_.emplace_back(type, ListenerListType{});
            it = std::prev(listeners_.end());
        }
        Retire(it->second);
        it->second.AddUnique(listener);
        if (it->second.empty())
            listeners_.erase(it);
    }

    void RemoveEventListener(const std::string& type, const ListenerDelegate& listener) {
        Refresh();
        auto it = Find(type);
        if (it == listeners_.end())
            return;
        Retire(it->second);
        it->second.RemoveLast(listener);
        if (it->second.empty())
            listeners_.erase(it);
    }

    void DispatchEvent(const std::string& type, T eventObject) {
        Refresh();
        auto it = Find(type);
        if (it == listeners_.end())
            return;
        const Items* items = it->second.Peek();
        if (!items)
            return;
        // The list is walked in place: a change made by a listener builds a new list and keeps
        // this one (Retire) until the outermost dispatch ends, and a listener that destroys or
        // recycles the raiser ends the walk before anything of the raiser is touched again.
        Dispatch d(*this);
        bool sawDead = false;
        for (const ListenerDelegate& listener : *items) {
            if (!d.RaiserAlive())
                return;
            if (!listener.IsAlive()) {
                sawDead = true;
                continue;
            }
            listener(type, eventObject);
        }
        if (!sawDead || !d.RaiserAlive())
            return;
        it = Find(type);
        if (it == listeners_.end())
            return;
        Retire(it->second);
        it->second.PruneDead();
        if (it->second.empty())
            listeners_.erase(it);
    }

    bool HasEvent(const std::string& type) const {
        return tableGeneration_ == Generation() && Find(type) != listeners_.end();
    }
    size_t ListenerCount(const std::string& type) const {
        if (tableGeneration_ != Generation())
            return 0;
        auto it = Find(type);
        return it == listeners_.end() ? 0 : it->second.size();
    }

private:
    using ListenerListType = VexaFramework::ListenerList<void(const std::string&, T)>;
    using Items = typename ListenerListType::Items;
    using Table = std::vector<std::pair<std::string, ListenerListType>>;

    // One dispatch in progress on this raiser (they nest when a listener dispatches again).
    struct Dispatch {
        explicit Dispatch(EventDispatcherGeneric& raiser)
            : owner(raiser), generation(raiser.Generation()), outer(raiser.dispatch_) {
            raiser.dispatch_ = this;
        }
        ~Dispatch() {
            if (raiserGone)
                return;
            owner.dispatch_ = outer;
            if (!outer)
                owner.retired_.clear();
        }
        Dispatch(const Dispatch&) = delete;
        Dispatch& operator=(const Dispatch&) = delete;
        // Neither destroyed nor recycled since the dispatch began.
        bool RaiserAlive() const { return !raiserGone && owner.Generation() == generation; }

        EventDispatcherGeneric& owner;
        uint32_t generation;
        Dispatch* outer;
        bool raiserGone = false;
    };

    // Keeps the list that `list` holds now alive while a dispatch may be walking it.
    void Retire(const ListenerListType& list) {
        if (dispatch_)
            if (auto snapshot = list.Snapshot())
                retired_.push_back(std::move(snapshot));
    }

    typename Table::iterator Find(const std::string& type) {
        auto it = listeners_.begin();
        while (it != listeners_.end() && it->first != type) ++it;
        return it;
    }
    typename Table::const_iterator Find(const std::string& type) const {
        auto it = listeners_.begin();
        while (it != listeners_.end() && it->first != type) ++it;
        return it;
    }

    void Refresh() {
        if (tableGeneration_ == Generation())
            return;
        for (auto& entry : listeners_) Retire(entry.second);
        listeners_.clear();
        tableGeneration_ = Generation();
    }

    Table listeners_;
    uint32_t tableGeneration_ = Generation();
    Dispatch* dispatch_ = nullptr;
    std::vector<std::shared_ptr<const Items>> retired_;
};
