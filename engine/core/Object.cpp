/*
 * Gives each object its instance id and ties its life token to construction and destruction, so
 * handles notice the end.
 */
#include "engine/core/Object.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<InstanceId> g_nextId{1};
}

Object::Object() : id_(g_nextId.fetch_add(1)), token_(std::make_shared<LifeToken>()) {
    token_->object = this;
}

Object::~Object() {
    token_->object = nullptr;
    ++token_->generation;
    detail::lifeEpoch.fetch_add(1, std::memory_order_relaxed);
    detail::NoteAliveChange();
}

}  // namespace engine
