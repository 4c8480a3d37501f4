#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"

namespace hideout {

Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 local = glm::translate(Matrix4x4(1.0f), _localPosition) *
                      glm::mat4_cast(_localRotation) * glm::scale(Matrix4x4(1.0f), _localScale);
    return _parent ? _parent->localToWorldMatrix() * local : local;
}

Vector3 Transform::position() const {
    return _parent ? _parent->TransformPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(const Vector3& p) {
    _localPosition = _parent ? _parent->InverseTransformPoint(p) : p;
}

Quaternion Transform::rotation() const {
    return _parent ? glm::normalize(_parent->rotation() * _localRotation) : _localRotation;
}

void Transform::SetRotation(const Quaternion& q) {
    _localRotation = glm::normalize(_parent ? glm::inverse(_parent->rotation()) * q : q);
}

Vector3 Transform::lossyScale() const {
    return _parent ? _parent->lossyScale() * _localScale : _localScale;
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    return Vector3(localToWorldMatrix() * Vector4(local, 1.0f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    return Vector3(glm::inverse(localToWorldMatrix()) * Vector4(world, 1.0f));
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    const Vector3 dir = target - position();
    if (glm::length(dir) > 1e-6f) SetRotation(Math::LookRotation(dir, worldUp));
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->_parent) {
        if (t == &ancestor) return true;
    }
    return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    if (parent && parent->IsChildOf(*this)) {
        Debug::LogError("'" + gameObject().name() + "' cannot become a child of its own subtree");
        return;
    }
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();
    const bool wasActive = gameObject().activeInHierarchy();

    if (_parent) std::erase(_parent->_children, this);
    _parent = parent;
    if (parent) parent->_children.push_back(this);

    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vector3 parentScale = parent ? parent->lossyScale() : Vector3(1.0f);
        for (int i = 0; i < 3; ++i) {
            if (std::abs(parentScale[i]) > 1e-8f) _localScale[i] = worldScale[i] / parentScale[i];
        }
    }
    Engine::Current().ParentChanged(gameObject(), wasActive);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return _children[static_cast<size_t>(index)];
}

Transform* Transform::Find(std::string_view name) const {
    const size_t slash = name.find('/');
    const std::string_view head = name.substr(0, slash);
    for (Transform* child : _children) {
        if (child->gameObject().name() != head) continue;
        if (slash == std::string_view::npos) return child;
        if (Transform* found = child->Find(name.substr(slash + 1))) return found;
    }
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    if (!_parent) return 0;
    const auto& siblings = _parent->_children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    std::erase(siblings, this);
    const int clamped = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + clamped, this);
}

}  // namespace hideout
