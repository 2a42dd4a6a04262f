/*
 * Stores the listeners of every dispatcher in one static table and calls them from a snapshot.
 * Each entry is stamped with the raiser's generation, and adding, removing or dispatching discards
 * an entry left from an earlier life before using it. Each object also records the keys it added,
 * so that OnDestroy can erase them from the shared table.
 */
#include "framework/events/EventDispatcher.h"

std::map<std::string, EventDispatcher::Entry>& EventDispatcher::Table() {
    static std::map<std::string, Entry> table;
    return table;
}

std::string EventDispatcher::GetEventType(const std::string& type) const {
    // For example, "complete" on instance 42 gives "complete42".
    return type + std::to_string(GetInstanceID());
}

void EventDispatcher::AddEventListener(const std::string& type, const ListenerDelegate& listener) {
    std::string key = GetEventType(type);
    Entry& entry = Table()[key];
    // An entry from an earlier life is emptied and restamped, so old listeners don't carry over.
    if (entry.generation != Generation()) {
        entry.listeners.Clear();
        entry.generation = Generation();
    }
    entry.listeners.AddUnique(listener);
    if (entry.listeners.empty()) {
        Table().erase(key);
        return;
    }
    ownKeys_.insert(key);
}

void EventDispatcher::RemoveEventListener(const std::string& type, const ListenerDelegate& listener) {
    std::string key = GetEventType(type);
    auto it = Table().find(key);
    if (it == Table().end())
        return;
    if (it->second.generation != Generation()) {
        Table().erase(it);
        return;
    }
    it->second.listeners.RemoveLast(listener);
    // RemoveLast also drops dead delegates, so the list can empty even when nothing matched.
    if (it->second.listeners.empty()) {
        Table().erase(it);
        ownKeys_.erase(key);
    }
}

void EventDispatcher::DispatchEvent(const std::string& type) {
    std::string key = GetEventType(type);
    auto it = Table().find(key);
    if (it == Table().end())
        return;
    if (it->second.generation != Generation()) {
        Table().erase(it);
        return;
    }
    // Holding the snapshot keeps this list valid while listeners change the entry: if A removes B,
    // B is still called this time.
    auto snapshot = it->second.listeners.Snapshot();
    if (!snapshot)
        return;
    // A listener may destroy or recycle the raiser; the rest of the list belonged to that life.
    engine::WeakRef<EventDispatcher> self(this);
    bool sawDead = false;
    for (const ListenerDelegate& listener : *snapshot) {
        if (!self)
            return;
        if (!listener.IsAlive()) {
            sawDead = true;
            continue;
        }
        listener(type);
    }
    // Members such as ownKeys_ must not be touched once the raiser is gone.
    if (!sawDead || !self)
        return;
    // The entry may have changed or gone during the calls; look it up again.
    it = Table().find(key);
    if (it == Table().end())
        return;
    it->second.listeners.PruneDead();
    if (it->second.listeners.empty()) {
        Table().erase(it);
        ownKeys_.erase(key);
    }
}

bool EventDispatcher::HasKey(const std::string& key) {
    return Table().count(key) > 0;
}

size_t EventDispatcher::ListenerCount(const std::string& key) {
    auto it = Table().find(key);
    return it == Table().end() ? 0 : it->second.listeners.size();
}

void EventDispatcher::OnDestroy() {
    for (const std::string& key : ownKeys_) Table().erase(key);
    ownKeys_.clear();
}
