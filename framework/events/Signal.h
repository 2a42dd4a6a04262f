#pragma once
// The game's one way for an object to tell others that something happened. The object that
// raises an event owns a Signal member; whoever wants to hear it connects a slot and keeps the
// Connection it gets back for as long as it wants to hear:
//
//   // the raiser
//   VexaFramework::Signal<> TURN_COMPLETE_EVENT{"TuncComplete"};
//   TURN_COMPLETE_EVENT.Emit();
//
//   // a listener (a member `VexaFramework::Connection turnComplete_;`)
//   turnComplete_ = turn->TURN_COMPLETE_EVENT.Connect(this, [this] { OnTurnComplete(); });
//
// Promises:
// - Emit calls the connected slots at once, in the order they were connected, before it returns.
// - A Connection disconnects its slot when it is destroyed or reassigned, so a listener that
//   keeps its connections as members is never called after it is gone. A slot connected with an
//   owner (a game object or component) is also skipped from the moment the owner is destroyed
//   or recycled by a pool, before the C++ object goes.
// - During an emit a slot may disconnect itself or any other slot (a disconnected slot that has
//   not been called yet is not called), connect new slots (they hear the next emit, not this
//   one), emit the same signal again, or destroy the signal's owner (the emit then stops).
// - Emitting allocates nothing; connecting does (the slot is kept on the heap).
// - A signal made with its raiser (`Signal<> COMPLETE{this, "complete"}`) drops its slots when
//   the raiser is recycled by a pool or destroyed: what listened to one life hears nothing of the
//   next.
// - A Connection that outlives its signal is harmless: disconnecting it does nothing.
// - Copying the owner copies no listener: a copied signal has no slots, an assigned one keeps its
//   own (records that are read anew from a file keep who listens to them).
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/OwnerRef.h"

namespace VexaFramework {

namespace detail {
// What a Connection needs of its signal, whatever the signal's arguments.
class SignalCore {
public:
    virtual ~SignalCore() = default;
    virtual void Disconnect(uint64_t id) = 0;
    virtual bool IsConnected(uint64_t id) const = 0;
};
}  // namespace detail

// The scoped link between one signal and one slot. Move-only; an empty Connection is allowed.
class Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<detail::SignalCore> core, uint64_t id) : core_(std::move(core)), id_(id) {}
    ~Connection() { Disconnect(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Connection(Connection&& o) noexcept : core_(std::move(o.core_)), id_(o.id_) { o.id_ = 0; }
    Connection& operator=(Connection&& o) noexcept {
        if (this != &o) {
            Disconnect();
            core_ = std::move(o.core_);
            id_ = o.id_;
            o.id_ = 0;
        }
        return *this;
    }

    // Takes the slot off its signal; nothing when it is off already or the signal is gone.
    void Disconnect() {
        if (id_ == 0)
            return;
        if (auto core = core_.lock())
            core->Disconnect(id_);
        core_.reset();
        id_ = 0;
    }
    // The slot is still on a signal that still exists (its owner may have died meanwhile).
    bool IsConnected() const {
        auto core = core_.lock();
        return core && core->IsConnected(id_);
    }
    explicit operator bool() const { return IsConnected(); }

private:
    std::weak_ptr<detail::SignalCore> core_;
    uint64_t id_ = 0;
};

template <class... Args>
class Signal {
public:
    using Slot = std::function<void(Args...)>;

    // `name` is the event's name as the game's design gives it, for logs and tools.
    explicit Signal(const char* name = "") : name_(name), core_(std::make_shared<Core>()) {}
    // A signal of a component or game object (`raiser`, its owner): the slots connected in one
    // life of the raiser end with that life, so a raiser recycled by a pool starts with none.
    template <class R>
    requires(std::is_base_of_v<engine::Component, R> || std::is_base_of_v<engine::GameObject, R>)
        Signal(R* raiser, const char* name)
        : Signal(name) {
        if constexpr (std::is_base_of_v<engine::Component, R>)
            raiserComponent_ = raiser;
        else
            raiserObject_ = raiser;
    }
    ~Signal() { core_->destroyed = true; }
    // A signal belongs to one object, and who listens belongs to that object too: a copy of the
    // object starts with no slots, and assigning another object's data keeps this one's slots.
    Signal(const Signal& o) : Signal(o.name_) {}
    Signal& operator=(const Signal&) { return *this; }

    const char* name() const { return name_; }

    // A slot bound to no object: it lives as long as the Connection.
    template <class F>
    requires std::is_invocable_v<F&, Args...>
    [[nodiscard]] Connection Connect(F&& slot) { return Add(std::forward<F>(slot), engine::OwnerRef{}); }
    // A slot of a component or game object: also skipped once `owner` is destroyed or recycled.
    template <class C, class F>
    requires(std::is_base_of_v<engine::Component, C> || std::is_base_of_v<engine::GameObject, C>) &&
        std::is_invocable_v<F&, Args...> [[nodiscard]] Connection Connect(C* owner, F&& slot) {
        return Add(std::forward<F>(slot), engine::OwnerRef(ToOwner(owner)));
    }

    template <class... A>
    void Emit(A&&... args) {
        // Nobody to hear it: the raiser's life is looked at by the next Connect or emit that
        // has slots, and with no slots there is nothing it could disconnect.
        if (core_->slots.empty())
            return;
        RefreshRaiserLife();
        if (core_->slots.empty())
            return;
        std::shared_ptr<Core> keep = core_;  // a slot may destroy this signal's owner
        Core& core = *keep;
        Emitting guard(core);
        const size_t n = core.slots.size();  // slots connected from here on hear the next emit
        for (size_t i = 0; i < n && !core.destroyed; ++i) {
            Entry& e = *core.slots[i];
            if (e.id == 0)
                continue;
            if (e.owner.IsSet() && !e.owner.IsAlive()) {
                core.Drop(e);
                continue;
            }
            e.slot(args...);
        }
    }

    // Takes every slot off (their Connections then read as disconnected).
    void DisconnectAll() {
        for (auto& e : core_->slots)
            if (e->id != 0)
                core_->Drop(*e);
        core_->Compact();
    }

    // Connected slots whose owner (if any) is alive.
    size_t SlotCount() const {
        if (RaiserLifeEnded())
            return 0;
        size_t n = 0;
        for (const auto& e : core_->slots)
            if (e->id != 0 && (!e->owner.IsSet() || e->owner.IsAlive()))
                ++n;
        return n;
    }
    bool HasSlots() const { return SlotCount() > 0; }

private:
    struct Entry {
        Slot slot;
        engine::OwnerRef owner;
        uint64_t id = 0;  // 0 once disconnected
    };

    struct Core final : detail::SignalCore {
        std::vector<std::unique_ptr<Entry>> slots;
        uint64_t nextId = 1;
        int emitting = 0;
        bool dirty = false;
        bool destroyed = false;

        void Disconnect(uint64_t id) override {
            for (auto& e : slots)
                if (e->id == id) {
                    Drop(*e);
                    break;
                }
            Compact();
        }
        bool IsConnected(uint64_t id) const override {
            for (const auto& e : slots)
                if (e->id == id)
                    return true;
            return false;
        }
        // Marks the entry off; it leaves the list once no emit walks it (an emit in progress
        // may be running this very slot, so its callable stays until then).
        void Drop(Entry& e) {
            e.id = 0;
            dirty = true;
        }
        void Compact() {
            if (emitting > 0 || !dirty)
                return;
            std::erase_if(slots, [](const std::unique_ptr<Entry>& e) { return e->id == 0; });
            dirty = false;
        }
    };

    struct Emitting {
        explicit Emitting(Core& c) : core(c) { ++core.emitting; }
        ~Emitting() {
            --core.emitting;
            core.Compact();
        }
        Emitting(const Emitting&) = delete;
        Emitting& operator=(const Emitting&) = delete;
        Core& core;
    };

    // The raiser's life ended since the slots were connected: they go (before anything new).
    bool RaiserLifeEnded() const { return raiserLife_.IsSet() && !raiserLife_.IsAlive(); }
    void RefreshRaiserLife() {
        if (!raiserComponent_ && !raiserObject_)
            return;
        if (raiserLife_.IsSet() && raiserLife_.IsAlive())
            return;
        if (raiserLife_.IsSet())
            DisconnectAll();
        raiserLife_ = raiserComponent_ ? engine::OwnerRef(raiserComponent_) : engine::OwnerRef(raiserObject_);
    }

    template <class F>
    Connection Add(F&& slot, engine::OwnerRef owner) {
        RefreshRaiserLife();
        auto e = std::make_unique<Entry>();
        e->slot = Slot(std::forward<F>(slot));
        e->owner = std::move(owner);
        e->id = core_->nextId++;
        uint64_t id = e->id;
        core_->slots.push_back(std::move(e));
        return Connection(std::weak_ptr<detail::SignalCore>(core_), id);
    }

    template <class C>
    static auto* ToOwner(C* owner) {
        if constexpr (std::is_base_of_v<engine::Component, C>)
            return static_cast<engine::Component*>(const_cast<std::remove_const_t<C>*>(owner));
        else
            return static_cast<engine::GameObject*>(const_cast<std::remove_const_t<C>*>(owner));
    }

    const char* name_;
    std::shared_ptr<Core> core_;
    engine::Component* raiserComponent_ = nullptr;
    engine::GameObject* raiserObject_ = nullptr;
    engine::OwnerRef raiserLife_;  // the raiser's life the slots were connected in
};

}  // namespace VexaFramework
