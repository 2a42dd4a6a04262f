#pragma once
// A typed message bus: Publish<T> delivers a message to every current subscriber of Receive<T>,
// synchronously and in the order they subscribed. Each message type is its own channel.
//
//   struct UpdateUserGoodsInfo {};
//   MessageBroker::Default().Receive<UpdateUserGoodsInfo>().Subscribe([this] { Refresh(); }).AddTo(this);
//   MessageBroker::Default().Publish(UpdateUserGoodsInfo{});
#include <memory>
#include <typeindex>
#include <unordered_map>

#include "engine/reactive/Subject.h"

namespace engine {

class MessageBroker {
public:
    // The game's one broker.
    static MessageBroker& Default();

    template <class T>
    void Publish(const T& message) {
        auto it = subjects_.find(std::type_index(typeid(T)));
        if (it == subjects_.end())
            return;
        std::shared_ptr<void> keep = it->second;  // a receiver may Clear() the broker
        static_cast<Subject<T>*>(keep.get())->OnNext(message);
    }

    template <class T>
    Stream<T> Receive() {
        auto& slot = subjects_[std::type_index(typeid(T))];
        if (!slot)
            slot = std::make_shared<Subject<T>>();
        return static_cast<Subject<T>*>(slot.get())->AsObservable();
    }

    // Ends every subscription of every channel (a restart of the game, tests).
    void Clear() { subjects_.clear(); }

private:
    std::unordered_map<std::type_index, std::shared_ptr<void>> subjects_;
};

}  // namespace engine
