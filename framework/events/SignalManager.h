#pragma once
// Global named signals that belong to no object, one independent bus per payload type T: the
// same name on two payload types names two unrelated signals.
//
//   SignalManager<GoalCollectingData>::AddListener(SignalTypes::UPDATE_GOAL_BLOCK_DISPLAY,
//                                                  {this, &GoalDisplay::OnGoal});
//   SignalManager<GoalCollectingData>::Notify(SignalTypes::UPDATE_GOAL_BLOCK_DISPLAY, {"b1", -1});
//
// A callback added twice runs twice per notification; removing takes out one occurrence (the
// last). A name stays known once used, possibly with an empty list. Callbacks whose object died
// are skipped and dropped. Notifying walks the list that stood when the notification began.
#include <map>
#include <string>

#include "framework/events/ListenerList.h"

// A list of callbacks taking one T, called in the order added.
template <class T>
class SignalEvent {
public:
    using Callback = VexaFramework::Delegate<void(const T&)>;

    void AddListener(const Callback& callback) { list_.Append(callback); }
    void RemoveListener(const Callback& callback) { list_.RemoveLast(callback); }
    void RemoveAllListeners() { list_.Clear(); }
    void Invoke(const T& data) { list_.Invoke(data); }
    size_t listenerCount() const { return list_.size(); }

private:
    VexaFramework::ListenerList<void(const T&)> list_;
};

template <class T>
class SignalManager {
public:
    using Callback = typename SignalEvent<T>::Callback;

    static void AddListener(const std::string& signalName, const Callback& callback) {
        Signals()[signalName].AddListener(callback);
    }
    static void RemoveListener(const std::string& signalName, const Callback& callback) {
        auto it = Signals().find(signalName);
        if (it != Signals().end())
            it->second.RemoveListener(callback);
    }
    static void RemoveAllListener(const std::string& signalName) {
        auto it = Signals().find(signalName);
        if (it != Signals().end())
            it->second.RemoveAllListeners();
    }
    static void Notify(const std::string& signalName, const T& data) {
        auto it = Signals().find(signalName);
        // Signals are never erased, so the entry stays valid while its callbacks run.
        if (it != Signals().end())
            it->second.Invoke(data);
    }

    static bool IsKnown(const std::string& signalName) { return Signals().count(signalName) > 0; }
    static size_t ListenerCount(const std::string& signalName) {
        auto it = Signals().find(signalName);
        return it == Signals().end() ? 0 : it->second.listenerCount();
    }

private:
    static std::map<std::string, SignalEvent<T>>& Signals() {
        static std::map<std::string, SignalEvent<T>> signals;
        return signals;
    }
};
