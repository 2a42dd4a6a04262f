#pragma once
// A reference from a component to a part of its own object tree (a child's text, the particle
// system next to it, the buttons of a popup), set in a template's layout. Unlike WeakRef it
// survives the tree being recycled by a pool, which starts a new life of every object of the tree
// and would make a WeakRef read null in the copy's next use; it reads null once the part itself
// is destroyed. Use WeakRef for everything outside the tree.
#include <memory>

#include "engine/core/Object.h"

namespace VexaFramework {

template <class T>
class PartRef {
public:
    PartRef() = default;
    PartRef(std::nullptr_t) {}
    PartRef(T* part) { *this = part; }
    PartRef& operator=(T* part) {
        ptr_ = part;
        token_ = part ? static_cast<const engine::Object*>(part)->Token() : nullptr;
        return *this;
    }

    T* Get() const { return token_ && token_->object ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { *this = nullptr; }

private:
    std::shared_ptr<engine::LifeToken> token_;
    T* ptr_ = nullptr;
};

}  // namespace VexaFramework
