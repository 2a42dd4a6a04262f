#pragma once
// Base of everything the scene owns (game objects and components): a process-unique instance id
// that is never reused, a name, and a life token that WeakRef handles read.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

using InstanceId = int64_t;

class Object;

// Shared between an object and every WeakRef to it. `object` is cleared when the object dies;
// `generation` grows each time a pooled object starts a new life.
struct LifeToken {
    Object* object = nullptr;
    uint32_t generation = 0;
};

namespace detail {
inline std::atomic<uint64_t> lifeEpoch{0};
// Starts at 1 so that 0 can mean "never read" to whoever keeps a reading.
inline std::atomic<uint64_t> aliveEpoch{1};
inline void NoteAliveChange() {
    aliveEpoch.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace detail

// Grows whenever any object's life ends (destroyed, or recycled by a pool). What a WeakRef read
// gave stays true while this number has not moved, so a hot reader may keep the result.
inline uint64_t LifeEpoch() {
    return detail::lifeEpoch.load(std::memory_order_relaxed);
}

// Grows whenever any object's life ends and whenever an object or component is asked to be
// destroyed: an owner (OwnerRef) that read as alive stays alive while this has not moved. Never 0.
inline uint64_t AliveEpoch() {
    return detail::aliveEpoch.load(std::memory_order_relaxed);
}

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    InstanceId GetInstanceID() const { return id_; }
    const std::string& name() const { return name_; }
    void set_name(std::string n) { name_ = std::move(n); }

    uint32_t Generation() const { return token_->generation; }
    // Ends this life for every WeakRef taken so far (used when a pooled object is recycled).
    void BumpGeneration() {
        ++token_->generation;
        detail::lifeEpoch.fetch_add(1, std::memory_order_relaxed);
        detail::NoteAliveChange();
    }
    const std::shared_ptr<LifeToken>& Token() const { return token_; }

private:
    InstanceId id_;
    std::string name_;
    std::shared_ptr<LifeToken> token_;
};

// A handle that reads as null once its object is destroyed, or recycled by a pool.
template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(std::nullptr_t) {}
    WeakRef(T* p) {
        if (p) {
            token_ = static_cast<const Object*>(p)->Token();
            generation_ = token_->generation;
            ptr_ = p;
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    WeakRef(const WeakRef<U>& o) : token_(o.token_), generation_(o.generation_), ptr_(o.ptr_) {}

    T* Get() const {
        return (token_ && token_->object && token_->generation == generation_) ? ptr_ : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }
    void Reset() { *this = WeakRef(); }
    // Identity of the life this handle was taken from (stays after the object is gone).
    bool SameTarget(const WeakRef& o) const { return token_ == o.token_ && generation_ == o.generation_; }
    bool operator==(const WeakRef& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }

private:
    template <class U>
    friend class WeakRef;
    std::shared_ptr<LifeToken> token_;
    uint32_t generation_ = 0;
    T* ptr_ = nullptr;
};

}  // namespace engine
