#pragma once
// Named events raised by one object and heard by listeners registered on that object. One table
// serves every object: an event name on an object is keyed by the name followed by the object's
// instance id, so two objects never share a list.
//
//   effect->AddEventListener(EventDispatcher::COMPLETE, {this, &LevelStart::OnBoardIn});
//   void LevelStart::OnBoardIn(const std::string& type) {
//       effect->RemoveEventListener(type, {this, &LevelStart::OnBoardIn});  // one-shot
//   }
//
// Raising an event calls its listeners at once, in the order added, over the list that stood
// when the dispatch began. A listener whose object has died is skipped and dropped. When the
// raising object is destroyed or recycled by a pool, the listeners registered on it are dropped
// with it (a subclass that overrides OnDestroy calls EventDispatcher::OnDestroy).
#include <map>
#include <set>
#include <string>

#include "engine/core/Component.h"
#include "framework/events/ListenerList.h"

class EventDispatcher : public engine::Component {
public:
    using ListenerDelegate = VexaFramework::Delegate<void(const std::string&)>;

    static inline const std::string CLOSE = "close";
    static inline const std::string COMPLETE = "complete";
    static inline const std::string SELECT = "select";

    // Adding a listener equal to one already registered for the name changes nothing.
    void AddEventListener(const std::string& type, const ListenerDelegate& listener);
    // Removes the registered listener equal to `listener`; the name goes when its list empties.
    void RemoveEventListener(const std::string& type, const ListenerDelegate& listener);
    void DispatchEvent(const std::string& type);

    // The table key of an event name on this object: the name followed by the instance id.
    std::string GetEventType(const std::string& type) const;

    // Whether the table holds the key, and how many listeners it has (for tests and tools).
    static bool HasKey(const std::string& key);
    static size_t ListenerCount(const std::string& key);

    void OnDestroy() override;

private:
    struct Entry {
        uint32_t generation = 0;  // the raiser's life the listeners were registered in
        VexaFramework::ListenerList<void(const std::string&)> listeners;
    };
    static std::map<std::string, Entry>& Table();
    std::set<std::string> ownKeys_;
};
