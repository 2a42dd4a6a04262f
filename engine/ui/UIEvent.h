#pragma once
// A list of listeners that UI elements call (a button's onClick, a toggle's onValueChanged).
// AddListener gives an id for RemoveListener; a listener added with an owner is skipped and
// dropped once that owner is destroyed, so that a destroyed screen is never called back.
// Invoke works on a snapshot: listeners added or removed meanwhile take effect from the next call.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

using ListenerId = uint64_t;

template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    ListenerId AddListener(Listener fn) { return Add(WeakRef<Object>(), false, std::move(fn)); }
    ListenerId AddListener(Object* owner, Listener fn) {
        return Add(WeakRef<Object>(owner), owner != nullptr, std::move(fn));
    }
    void RemoveListener(ListenerId id) {
        std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { entries_.clear(); }
    size_t listenerCount() const { return entries_.size(); }

    void Invoke(Args... args) {
        std::erase_if(entries_, [](const Entry& e) { return e.owned && !e.owner; });
        std::vector<Entry> snapshot = entries_;
        for (auto& e : snapshot) {
            if (e.owned && !e.owner)
                continue;
            (*e.fn)(args...);
        }
    }

private:
    struct Entry {
        ListenerId id;
        WeakRef<Object> owner;
        bool owned;
        std::shared_ptr<Listener> fn;
    };
    ListenerId Add(WeakRef<Object> owner, bool owned, Listener fn) {
        ListenerId id = nextId_++;
        entries_.push_back({id, std::move(owner), owned, std::make_shared<Listener>(std::move(fn))});
        return id;
    }
    std::vector<Entry> entries_;
    ListenerId nextId_ = 1;
};

}  // namespace engine
