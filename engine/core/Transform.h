#pragma once
// Position, rotation (degrees about z, with x and y kept for flips) and scale of a GameObject
// relative to its parent, and the ordered list of children, which the transform owns.
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}

    GameObject* gameObject() const { return owner_; }
    Transform* parent() const { return parent_; }
    // Moves this object under `parent` (nullptr: to the root of its scene). With
    // worldPositionStays the world position, rotation and scale are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);

    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const;
    Transform* Find(const std::string& name) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const Transform* other) const;

    Vector3 localPosition() const { return localPosition_; }
    void set_localPosition(Vector3 p) { localPosition_ = p; }
    Vector3 localScale() const { return localScale_; }
    void set_localScale(Vector3 s) { localScale_ = s; }
    Vector3 localEulerAngles() const { return localEuler_; }
    void set_localEulerAngles(Vector3 e) { localEuler_ = e; }

    Vector3 position() const;
    void set_position(Vector3 p);
    Vector3 lossyScale() const;
    float worldRotationZ() const;
    Vector3 eulerAngles() const { return {localEuler_.x, localEuler_.y, worldRotationZ()}; }
    void set_eulerAngles(Vector3 e);

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    void Translate(Vector3 d) { localPosition_ += d; }

private:
    friend class GameObject;
    friend class World;
    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    Vector3 localPosition_{};
    Vector3 localScale_{1, 1, 1};
    Vector3 localEuler_{};
};

}  // namespace engine
