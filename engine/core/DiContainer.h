#pragma once
// A small dependency-injection container: bindings from a type to an instance, looked up by
// type. A container may have a parent, asked when it has no binding of its own (a scene's
// container sits on the game's; see SceneScope).
//
//   container.BindInstance<UISlotItemSelectWindow>(window);     // not owned
//   container.Bind<IRentalClock, RentalClock>();                // made on first Resolve, owned
//   auto* w = container.Resolve<UISlotItemSelectWindow>();      // nullptr when unbound
//   container.Inject(*popup);                                    // fills an IInjectable's fields
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

namespace engine {

class DiContainer;

// An object whose dependencies a container fills in: Inject resolves what it needs.
class IInjectable {
public:
    virtual ~IInjectable() = default;
    virtual void Inject(DiContainer& container) = 0;
};

class DiContainer {
public:
    explicit DiContainer(DiContainer* parent = nullptr) : parent_(parent) {}
    DiContainer(const DiContainer&) = delete;
    DiContainer& operator=(const DiContainer&) = delete;

    DiContainer* parent() const { return parent_; }
    void set_parent(DiContainer* parent) { parent_ = parent; }

    // An instance owned by someone else (a scene object); it must outlive the binding.
    template <class T>
    void BindInstance(T* instance) {
        Entry& e = entries_[Key<T>()];
        e = Entry{};
        e.raw = instance;
    }
    // An instance the container shares.
    template <class T>
    void BindInstance(std::shared_ptr<T> instance) {
        Entry& e = entries_[Key<T>()];
        e = Entry{};
        e.raw = instance.get();
        e.owned = std::move(instance);
    }
    // One Impl, made on the first Resolve (with Impl(DiContainer&) when it has that constructor)
    // and owned by the container.
    template <class T, class Impl = T>
    void Bind() {
        static_assert(std::is_base_of_v<T, Impl> || std::is_same_v<T, Impl>);
        Entry& e = entries_[Key<T>()];
        e = Entry{};
        e.make = [](DiContainer& c) -> std::pair<void*, std::shared_ptr<void>> {
            std::shared_ptr<Impl> made;
            if constexpr (std::is_constructible_v<Impl, DiContainer&>)
                made = std::make_shared<Impl>(c);
            else
                made = std::make_shared<Impl>();
            T* asT = made.get();
            return {asT, std::move(made)};
        };
    }
    template <class T>
    void Unbind() {
        entries_.erase(Key<T>());
    }
    template <class T>
    bool HasBinding(bool includeParents = true) const {
        if (entries_.count(Key<T>()))
            return true;
        return includeParents && parent_ && parent_->HasBinding<T>();
    }

    // The bound object, from this container or its parents; nullptr when nobody binds T.
    template <class T>
    T* Resolve() {
        auto it = entries_.find(Key<T>());
        if (it == entries_.end())
            return parent_ ? parent_->Resolve<T>() : nullptr;
        Entry& e = it->second;
        if (!e.raw && e.make) {
            if (e.making)
                throw std::logic_error(std::string("dependency cycle while making ") + typeid(T).name());
            e.making = true;
            auto make = e.make;
            std::pair<void*, std::shared_ptr<void>> made;
            try {
                made = make(*this);
            } catch (...) {
                // The entry may have been rebound meanwhile: look it up again.
                if (auto again = entries_.find(Key<T>()); again != entries_.end())
                    again->second.making = false;
                throw;
            }
            Entry& slot = entries_[Key<T>()];
            slot.making = false;
            slot.raw = made.first;
            slot.owned = std::move(made.second);
            return static_cast<T*>(slot.raw);
        }
        return static_cast<T*>(e.raw);
    }
    // As Resolve, but a missing binding throws std::runtime_error naming the type.
    template <class T>
    T& ResolveRequired() {
        if (T* t = Resolve<T>())
            return *t;
        throw std::runtime_error(std::string("no binding for ") + typeid(T).name());
    }

    void Inject(IInjectable& target) { target.Inject(*this); }
    // Drops every binding of this container (owned instances are released).
    void Clear() { entries_.clear(); }

private:
    struct Entry {
        void* raw = nullptr;
        std::shared_ptr<void> owned;
        std::function<std::pair<void*, std::shared_ptr<void>>(DiContainer&)> make;
        bool making = false;
    };
    // One address per type, the same in every file of the program: a lookup hashes a pointer
    // instead of a type's name (the board scene's services are looked up many times a frame).
    template <class T>
    struct KeyTag {
        static constexpr char id = 0;
    };
    template <class T>
    static const void* Key() {
        return &KeyTag<std::remove_cv_t<T>>::id;
    }

    DiContainer* parent_;
    std::unordered_map<const void*, Entry> entries_;
};

}  // namespace engine
