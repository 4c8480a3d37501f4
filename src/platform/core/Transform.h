#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hideout {

/// Position, rotation and scale of a game object relative to its parent, and its place in
/// the hierarchy. Every game object has exactly one; it cannot be removed.
class Transform final : public Component {
public:
    // Local pose, relative to the parent.
    const Vector3& localPosition() const { return _localPosition; }
    void SetLocalPosition(const Vector3& p) { _localPosition = p; }
    const Quaternion& localRotation() const { return _localRotation; }
    void SetLocalRotation(const Quaternion& q) { _localRotation = glm::normalize(q); }
    const Vector3& localScale() const { return _localScale; }
    void SetLocalScale(const Vector3& s) { _localScale = s; }
    Vector3 localEulerAngles() const { return Math::EulerAngles(_localRotation); }
    void SetLocalEulerAngles(const Vector3& degrees) { _localRotation = Math::Euler(degrees); }

    // World pose.
    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return Math::EulerAngles(rotation()); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Math::Euler(degrees)); }
    /// Product of the scales up the chain (ignores skew from rotated, non-uniform parents).
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Math::Forward; }
    Vector3 right() const { return rotation() * Math::Right; }
    Vector3 up() const { return rotation() * Math::Up; }

    /// Local-to-world matrix.
    Matrix4x4 localToWorldMatrix() const;
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }

    /// Moves by `delta` in world space.
    void Translate(const Vector3& delta) { SetPosition(position() + delta); }
    /// Turns by Euler angles in degrees about the object's own axes.
    void Rotate(const Vector3& degrees) { SetLocalRotation(_localRotation * Math::Euler(degrees)); }
    /// Turns the forward axis toward `target`.
    void LookAt(const Vector3& target, const Vector3& worldUp = Math::Up);

    // Hierarchy.
    Transform* parent() const { return _parent; }
    Transform& root();
    /// Re-parents (nullptr: to the root of the object's scene). With `worldPositionStays` the
    /// world pose is kept, else the local pose. Activation follows the new parent.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(_children.size()); }
    /// Child `index` in sibling order; nullptr when out of range.
    Transform* GetChild(int index) const;
    /// Direct child named `name` (or a path "a/b"), active or not; nullptr if none.
    Transform* Find(std::string_view name) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(static_cast<int>(1u << 30)); }
    bool IsChildOf(const Transform& ancestor) const;
    const std::vector<Transform*>& children() const { return _children; }

private:
    friend class Engine;
    friend class GameObject;

    Vector3 _localPosition{0.0f};
    Quaternion _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 _localScale{1.0f};
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
};

}  // namespace hideout
