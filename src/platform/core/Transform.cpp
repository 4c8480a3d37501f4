/*
 * Converts between local and world poses and edits the parent-child tree they depend on. World
 * getters fold in each ancestor's local pose, and world setters undo the parent's pose and write
 * the local fields, so moving a parent needs no update of its children. Reparenting reads the
 * world pose, relinks both sides, restores the pose if asked, and tells the engine last.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"

namespace hideout {

// The world pose is worked out up the chain each time it is asked for. Points go through
// each link's scale, rotation and offset in turn, as the matrices would take them but at a
// fraction of the cost: 4x4 products up the chain were most of what placing and reading
// positions cost in a frame.

namespace {

Matrix4x4 LocalMatrix(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    const glm::mat3 turn = glm::mat3_cast(rotation);
    Matrix4x4 m(1.0f);
    // Scaling the columns of the rotation makes scale act before the turn, along the local axes.
    m[0] = Vector4(turn[0] * scale.x, 0.0f);
    m[1] = Vector4(turn[1] * scale.y, 0.0f);
    m[2] = Vector4(turn[2] * scale.z, 0.0f);
    m[3] = Vector4(position, 1.0f);
    return m;
}

// One link undone; a flattened axis maps everything to its plane, so it gives 0 there
// rather than an infinity that would spread through every pose below it.
Vector3 Undo(const Vector3& p, const Vector3& position, const Quaternion& rotation,
             const Vector3& scale) {
    // Takes the steps back in reverse order: offset, turn, then scale. The conjugate is the
    // inverse only for a unit quaternion, which is why SetRotation normalizes. With no turn,
    // offset 10 and scale 2, a point at 14 gives 2.
    const Vector3 unturned = glm::conjugate(rotation) * (p - position);
    Vector3 out;
    for (int i = 0; i < 3; ++i) {
        out[i] = std::abs(scale[i]) > 1e-8f ? unturned[i] / scale[i] : 0.0f;
    }
    return out;
}

}  // namespace

Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 m = LocalMatrix(_localPosition, _localRotation, _localScale);
    for (const Transform* t = _parent; t; t = t->_parent) {
        m = LocalMatrix(t->_localPosition, t->_localRotation, t->_localScale) * m;
    }
    return m;
}

Vector3 Transform::position() const {
    // The object's own rotation and scale do not move its origin, so the conversion starts at the
    // parent.
    return _parent ? _parent->TransformPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(const Vector3& p) {
    _localPosition = _parent ? _parent->InverseTransformPoint(p) : p;
}

Quaternion Transform::rotation() const {
    Quaternion q = _localRotation;
    for (const Transform* t = _parent; t; t = t->_parent) q = t->_localRotation * q;
    // A product of several quaternions drifts from unit length through rounding, so it is
    // normalized; a root returns its stored value.
    return _parent ? glm::normalize(q) : q;
}

void Transform::SetRotation(const Quaternion& q) {
    // Solves parent * local = q for local. Under a parent turned by 30 degrees, a world turn of 90
    // about the same axis is stored as 60.
    _localRotation = glm::normalize(_parent ? glm::conjugate(_parent->rotation()) * q : q);
}

Vector3 Transform::lossyScale() const {
    Vector3 s = _localScale;
    // Multiplies axis by axis and leaves rotations out, so uneven scales above a turned child are
    // only approximated.
    for (const Transform* t = _parent; t; t = t->_parent) s *= t->_localScale;
    return s;
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    Vector3 p = local;
    for (const Transform* t = this; t; t = t->_parent) {
        p = t->_localPosition + t->_localRotation * (t->_localScale * p);
    }
    return p;
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    // The recursion reaches the root first, so the outermost link is undone first, the reverse of
    // the order in TransformPoint.
    const Vector3 inParent = _parent ? _parent->InverseTransformPoint(world) : world;
    return Undo(inParent, _localPosition, _localRotation, _localScale);
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    const Vector3 dir = target - position();
    // A target at the object's own position gives no direction, so the rotation stays as it is.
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
    // IsChildOf also holds for the object itself, so self-parenting is refused too. A cycle would
    // make the walks up the chain endless.
    if (parent && parent->IsChildOf(*this)) {
        Debug::LogError("'" + gameObject().name() + "' cannot become a child of its own subtree");
        return;
    }
    // The world pose and active state depend on the old parent, so they are read before the links
    // change.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();
    const bool wasActive = gameObject().activeInHierarchy();

    // The parent pointer and the parent's child list must change together: one serves walks up,
    // the other walks down.
    if (_parent) std::erase(_parent->_children, this);
    _parent = parent;
    if (parent) parent->_children.push_back(this);

    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vector3 parentScale = parent ? parent->lossyScale() : Vector3(1.0f);
        for (int i = 0; i < 3; ++i) {
            // A world scale of 6 under a parent scale of 2 is stored as 3. On an axis where the
            // parent is flattened no value could restore it, so the local scale is kept.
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
        // A failed search below one match goes on to the next sibling of the same name, so "A/B"
        // is found even if only the second "A" has a "B".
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
    // Clamped after the removal, so the index is the final place. Of three siblings two remain,
    // and an index of 9 becomes 2, the end.
    const int clamped = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + clamped, this);
}

}  // namespace hideout
