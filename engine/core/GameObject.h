/*
 * Defines the scene node and its typed component lookups. AddComponent builds the component,
 * records facts that need its concrete type, stores it, and then lets AttachComponent run its
 * hooks. The lookups use dynamic_cast, so T can be a base class or an interface, and they skip
 * components marked as destroyed. Pointers they return are borrowed, since components_ keeps
 * ownership.
 */
#pragma once
// A named node of the scene: an active flag, a Transform and a list of components it owns.
// Create objects with GameObject::Create or World::Instantiate; remove them with Destroy, which
// takes effect at the end of the frame.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/IPoolable.h"
#include "engine/core/Transform.h"

namespace engine {

class World;

class GameObject : public Object {
public:
    GameObject(World* world, std::string name);
    ~GameObject() override;

    // Creates an object under `parent`, or at the root of the active scene.
    static GameObject* Create(const std::string& name, Transform* parent = nullptr);
    // The conditional has type Transform*, so this reaches the other overload and does not
    // recurse. A literal nullptr as parent fits both overloads equally and does not compile; omit
    // the argument for a root object.
    static GameObject* Create(const std::string& name, GameObject* parent) {
        return Create(name, parent ? &parent->transform() : nullptr);
    }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    World* world() const { return world_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool value);
    bool destroyed() const { return destroyRequested_; }

    int layer = 0;
    std::string tag;

    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponents() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Ends this life of the object tree for every WeakRef taken so far (pooling).
    void BumpGenerationRecursive();

private:
    friend class World;
    friend class Transform;
    friend class Component;
    void AttachComponent(Component* c);
    void PropagateActivation(bool nowActive);

    World* world_;
    Transform transform_;
    // Member order alone would destroy this list before transform_ and the children in it. The
    // destructor clears both lists explicitly to get the opposite order.
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool destroyRequested_ = false;
};

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* c = owned.get();
    Component* base = c;
    // Must precede AttachComponent, because Awake may already use the game object or look up
    // siblings.
    base->gameObject_ = this;
    // Filled in here because T is the concrete class; a Component pointer no longer tells which
    // hooks were overridden.
    base->wantsUpdate_ = OverridesUpdate<T>;
    base->wantsFixedUpdate_ = OverridesFixedUpdate<T>;
    base->wantsLateUpdate_ = OverridesLateUpdate<T>;
    base->poolable_ = std::is_base_of_v<IPoolable, T>;
    base->uiRole_ = T::kUIRole;
    // The cast starts from T*, where IPoolable is a known base, so the compiler can adjust the
    // address to that part of the object.
    if constexpr (std::is_base_of_v<IPoolable, T>)
        base->poolHook_ = static_cast<IPoolable*>(c);
    // Stored before Awake runs, so the component can be found from inside it. If Awake adds more
    // components and the vector grows, only the unique_ptrs move and c still points at the same
    // object.
    components_.push_back(std::move(owned));
    AttachComponent(base);
    return c;
}

template <class T>
T* GameObject::GetComponent() const {
    // Tried in list order, so the first of several matches wins.
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed())  // any base or interface of it
            return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed())  // any base or interface of it
            out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    // An inactive object rules out its whole subtree, as nothing below it can be active in the
    // hierarchy.
    if (!includeInactive && !activeInHierarchy())
        return nullptr;
    if (auto* t = GetComponent<T>())
        return t;
    // Depth first: the first child's entire subtree is searched before the second child, so a deep
    // match there beats a shallow one further along.
    for (auto& child : transform_.children_)
        if (auto* t = child->template GetComponentInChildren<T>(includeInactive))
            return t;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    // Starts at this object, not its parent, and does not look at active flags.
    for (const Transform* t = &transform_; t; t = t->parent())
        if (auto* c = t->gameObject()->template GetComponent<T>())
            return c;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy())
        return out;
    // Own matches come before those of the children. An object with 1 match whose two children
    // have 2 and 0 gives 3 entries, its own first.
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (auto& child : transform_.children_)
        for (auto* t : child->template GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

// Defined here because it needs the complete GameObject. In a component's constructor gameObject_
// is not yet set by AddComponent, so the result there is null.
template <class T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}

}  // namespace engine
