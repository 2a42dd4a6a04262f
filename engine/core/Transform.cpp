/*
 * Places objects in a tree and converts points between local and world space by walking the parent
 * links. Each parent owns its children, while parentless objects are owned by the World's root
 * lists, so SetParent moves ownership between these lists as well as changing the link.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

namespace {
Vector3 Rotate(Vector3 v, float degrees) {
    if (degrees == 0)
        return v;
    float r = degrees * Mathf::Deg2Rad;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
// Rotations of 180 degrees about x or y mirror the other axis in the plane.
Vector3 EffectiveScale(Vector3 scale, Vector3 euler) {
    // A y angle of 180 gives a cosine of -1, so an x scale of 2 becomes -2. Zero skips the cosine.
    float fx = euler.y == 0 ? 1.f : std::cos(euler.y * Mathf::Deg2Rad);
    float fy = euler.x == 0 ? 1.f : std::cos(euler.x * Mathf::Deg2Rad);
    return {scale.x * fx, scale.y * fy, scale.z};
}
}  // namespace

Transform* Transform::GetChild(int i) const {
    if (i < 0 || i >= childCount())
        return nullptr;
    return &children_[static_cast<size_t>(i)]->transform();
}

Transform* Transform::Find(const std::string& path) const {
    auto slash = path.find('/');
    std::string head = path.substr(0, slash);
    // Siblings may share a name: for "a/b", an "a" without a "b" is passed over and the next "a"
    // is tried.
    for (auto& c : children_) {
        if (c->name() == head) {
            if (slash == std::string::npos)
                return &c->transform();
            if (auto* t = c->transform().Find(path.substr(slash + 1)))
                return t;
        }
    }
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    if (parent_) {
        auto& v = parent_->children_;
        for (size_t i = 0; i < v.size(); ++i)
            if (v[i].get() == owner_)
                return static_cast<int>(i);
        return -1;
    }
    World* w = owner_->world();
    const auto& roots = w->IsPersistent(owner_) ? w->persistentRoots() : w->roots();
    for (size_t i = 0; i < roots.size(); ++i)
        if (roots[i].get() == owner_)
            return static_cast<int>(i);
    return -1;
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_)
        return;
    auto& v = parent_->children_;
    int cur = GetSiblingIndex();
    if (cur < 0)
        return;
    // With three children, index 9 becomes 2. The erase leaves two, so inserting at 2 puts the
    // object at the end.
    index = std::clamp(index, 0, static_cast<int>(v.size()) - 1);
    auto owned = std::move(v[static_cast<size_t>(cur)]);
    v.erase(v.begin() + cur);
    v.insert(v.begin() + index, std::move(owned));
}

void Transform::SetAsLastSibling() {
    if (parent_)
        SetSiblingIndex(parent_->childCount() - 1);
}
void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

// An object counts as a child of itself, which is how SetParent also refuses to put an object
// under itself.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other)
            return true;
    return false;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 p = local;
    // Each level scales, then rotates, then moves the point, and hands the result to its parent's
    // space.
    for (const Transform* t = this; t; t = t->parent_)
        p = Rotate(Vector3::Scale(p, EffectiveScale(t->localScale_, t->localEuler_)), t->localEuler_.z) +
            t->localPosition_;
    return p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // The outermost parent is undone first, then each level in the reverse order of
    // TransformPoint: move, rotate, scale.
    Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    p = Rotate(p - localPosition_, -localEuler_.z);
    Vector3 s = EffectiveScale(localScale_, localEuler_);
    // An axis scaled to zero cannot be inverted, so it yields 0 instead of dividing by zero.
    auto div = [](float a, float b) { return b == 0 ? 0.f : a / b; };
    return {div(p.x, s.x), div(p.y, s.y), div(p.z, s.z)};
}

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::set_position(Vector3 p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* t = parent_; t; t = t->parent_) s = Vector3::Scale(s, t->localScale_);
    return s;
}

float Transform::worldRotationZ() const {
    float z = localEuler_.z;
    for (const Transform* t = parent_; t; t = t->parent_) z += t->localEuler_.z;
    return z;
}

void Transform::set_eulerAngles(Vector3 e) {
    // Only z is made relative to the parents; x and y are stored as given.
    localEuler_ = {e.x, e.y, e.z - (parent_ ? parent_->worldRotationZ() : 0.f)};
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_)
        return;
    if (parent && parent->IsChildOf(this))
        return;  // would make a cycle
    World* w = owner_->world();
    Vector3 pos, scale;
    float rotZ = 0;
    if (worldPositionStays) {
        // World values must be read while the old parent is still linked.
        pos = position();
        scale = lossyScale();
        rotZ = worldRotationZ();
    }
    bool wasActive = owner_->activeInHierarchy();
    // A persistent object that loses its parent stays among the persistent roots.
    bool persistent = !parent && w->IsPersistent(owner_);

    // DetachOwned finds the owning list through parent_, so the link changes only afterwards.
    std::unique_ptr<GameObject> owned = w->DetachOwned(owner_);
    if (!owned)
        return;
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(std::move(owned));
    } else if (persistent) {
        w->persistent_.roots.push_back(std::move(owned));
    } else {
        w->scene_.roots.push_back(std::move(owned));
    }
    if (worldPositionStays) {
        // This converts through the new parent, so parent_ must already be set.
        set_position(pos);
        Vector3 ps = parent ? parent->lossyScale() : Vector3::one();
        // World scale 2 under a parent scale of 4 gives local 0.5; a zero parent scale keeps the
        // world value.
        auto div = [](float a, float b) { return b == 0 ? a : a / b; };
        localScale_ = {div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)};
        localEuler_.z = rotZ - (parent ? parent->worldRotationZ() : 0.f);
    }
    bool nowActive = owner_->activeInHierarchy();
    // Moving between active and inactive parents can change the object's effective state without
    // its own flag changing.
    if (wasActive != nowActive)
        owner_->PropagateActivation(nowActive);
}

}  // namespace engine
