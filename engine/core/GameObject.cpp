/*
 * Builds and tears down scene objects and carries activation through the tree. An object is active
 * only while it and its ancestors have activeSelf_ set. When that combined state flips,
 * PropagateActivation visits components, then children, giving each component its one Awake and
 * registering it with the World or unregistering it. An exception from Awake is reported and does
 * not stop the walk.
 */
#include "engine/core/GameObject.h"

#include <array>

#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World* world, std::string name) : world_(world), transform_(this) {
    set_name(std::move(name));
}

GameObject::~GameObject() {
    // Children first, then components, so that no component outlives the tree it sits in.
    transform_.children_.clear();
    components_.clear();
}

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
    return World::Current().CreateObject(name, parent);
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject()->activeSelf_)
            return false;
    return true;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value)
        return;
    // Compared before and after because the flag alone does not decide: under an inactive parent
    // both values are false, so only the flag changes.
    bool was = activeInHierarchy();
    activeSelf_ = value;
    bool now = activeInHierarchy();
    if (was != now)
        PropagateActivation(now);
}

void GameObject::AttachComponent(Component* c) {
    // On an inactive object awoken_ stays false, and PropagateActivation calls Awake at the first
    // activation.
    if (destroyRequested_ || !activeInHierarchy())
        return;
    // Set before the call, so an Awake that switches this object off and on does not get a second
    // Awake.
    c->awoken_ = true;
    try {
        c->Awake();
    } catch (...) {
        world_->ReportException(std::current_exception(), "Awake");
    }
    // Awake may have disabled or destroyed the component, switched the object off, or got it
    // registered by toggling the object, so these are tested afterwards.
    if (c->enabled_ && !c->destroyRequested_ && !c->registered_ && activeInHierarchy())
        world_->Register(c);
}

namespace {
// A copy of a list of owned pointers, kept on the stack while the list is short (as nearly every
// object's components and children are), so that switching a tree on or off allocates nothing.
template <class T>
class Snapshot {
public:
    template <class Owners>
    explicit Snapshot(const Owners& owners) : size_(owners.size()) {
        T** out = inline_.data();
        // Up to 16 pointers stay in inline_. With 17, all of them go to heap_, because data_ must
        // cover one contiguous run.
        if (size_ > inline_.size()) {
            heap_.resize(size_);
            out = heap_.data();
        }
        data_ = out;
        for (auto& p : owners) *out++ = p.get();
    }
    // A copied data_ would still point into the source's inline_.
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;
    T** begin() const { return data_; }
    T** end() const { return data_ + size_; }

private:
    std::array<T*, 16> inline_;
    std::vector<T*> heap_;
    T** data_;
    size_t size_;
};
}  // namespace

void GameObject::PropagateActivation(bool nowActive) {
    if (destroyRequested_ && nowActive)
        return;
    // Work on a snapshot: hooks may add components.
    const Snapshot<Component> comps(components_);
    for (Component* c : comps) {
        if (c->destroyRequested_)
            continue;
        if (nowActive) {
            if (!c->awoken_) {
                c->awoken_ = true;
                try {
                    c->Awake();
                } catch (...) {
                    world_->ReportException(std::current_exception(), "Awake");
                }
            }
            if (c->enabled_ && !c->registered_ && !c->destroyRequested_)
                world_->Register(c);
        } else if (c->registered_) {
            world_->Unregister(c);
        }
    }
    const Snapshot<GameObject> kids(transform_.children_);
    // A child whose own flag is off was inactive before and remains so, along with its subtree.
    for (GameObject* ch : kids)
        if (ch->activeSelf_)
            ch->PropagateActivation(nowActive);
}

void GameObject::BumpGenerationRecursive() {
    BumpGeneration();
    for (auto& c : components_) c->BumpGeneration();
    for (auto& ch : transform_.children_) ch->BumpGenerationRecursive();
}

}  // namespace engine
