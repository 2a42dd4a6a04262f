#pragma once
// Named events of one object with a typed event object handed to the listeners. Each object
// keeps its own table, keyed by the bare event name. The rules are those of EventDispatcher:
// adding an equal listener twice keeps one, removing the last listener of a name deletes the
// name, a dispatch walks the list that stood when it began, and listeners whose object died are
// skipped and dropped. When the object is recycled by a pool its table starts empty.
//
//   class TileSlot : public EventDispatcherGeneric<TileSlot*> { ... };
//   slot->AddEventListener(COMBO_CHECK_ON_DROP_ARRIVE, {this, &ComboChecker::OnArrive});
//   slot->DispatchEvent(COMBO_CHECK_ON_DROP_ARRIVE, slot);
#include <map>
#include <string>

#include "engine/Component.h"
#include "framework/ListenerList.h"

template <class T>
class EventDispatcherGeneric : public engine::Component {
public:
    using ListenerDelegate = VexaFramework::Delegate<void(const std::string&, T)>;

    void AddEventListener(const std::string& type, const ListenerDelegate& listener) {
        Refresh();
        auto& list = listeners_[type];
        list.AddUnique(listener);
        if (list.empty())
            listeners_.erase(type);
    }

    void RemoveEventListener(const std::string& type, const ListenerDelegate& listener) {
        Refresh();
        auto it = listeners_.find(type);
        if (it == listeners_.end())
            return;
        it->second.RemoveLast(listener);
        if (it->second.empty())
            listeners_.erase(it);
    }

    void DispatchEvent(const std::string& type, T eventObject) {
        Refresh();
        auto it = listeners_.find(type);
        if (it == listeners_.end())
            return;
        auto snapshot = it->second.Snapshot();
        if (!snapshot)
            return;
        engine::WeakRef<EventDispatcherGeneric> self(this);
        bool sawDead = false;
        for (const ListenerDelegate& listener : *snapshot) {
            if (!self)
                return;
            if (!listener.IsAlive()) {
                sawDead = true;
                continue;
            }
            listener(type, eventObject);
        }
        if (!sawDead || !self)
            return;
        it = listeners_.find(type);
        if (it == listeners_.end())
            return;
        it->second.PruneDead();
        if (it->second.empty())
            listeners_.erase(it);
    }

    bool HasEvent(const std::string& type) const {
        return tableGeneration_ == Generation() && listeners_.count(type) > 0;
    }
    size_t ListenerCount(const std::string& type) const {
        if (tableGeneration_ != Generation())
            return 0;
        auto it = listeners_.find(type);
        return it == listeners_.end() ? 0 : it->second.size();
    }

private:
    void Refresh() {
        if (tableGeneration_ == Generation())
            return;
        listeners_.clear();
        tableGeneration_ = Generation();
    }

    std::map<std::string, VexaFramework::ListenerList<void(const std::string&, T)>> listeners_;
    uint32_t tableGeneration_ = Generation();
};
