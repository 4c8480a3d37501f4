/*
 * Converts points between the world, view space and the screen, using the transform's position and
 * rotation and the field of view. World points go through worldToCameraMatrix and
 * projectionMatrix, then become viewport fractions and pixels; ScreenToWorldPoint works its way
 * back from the view angle instead of inverting those matrices. Cameras enter the RenderRegistry
 * when enabled and leave it when disabled, and main searches that list.
 */
#include "platform/render/Camera.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Screen.h"
#include "platform/render/RenderRegistry.h"

namespace hideout {

Camera* Camera::main() {
    RenderRegistry* registry = RenderRegistry::Find();
    if (!registry) return nullptr;
    Camera* best = nullptr;
    for (Camera* camera : registry->cameras) {
        if (!camera->CompareTag("MainCamera")) continue;
        // The lowest instance ID wins, so the choice does not depend on the order of the registry.
        if (!best || camera->GetInstanceID() < best->GetInstanceID()) best = camera;
    }
    return best;
}

float Camera::aspect() const {
    return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    // The world's forward is +z but view space looks down -z: mirror z after undoing the
    // camera's pose.
    const Transform& t = transform();
    // The conjugate of a unit quaternion is its inverse, which undoes the camera's turn.
    const Matrix4x4 rotation = glm::mat4_cast(glm::conjugate(t.rotation()));
    const Matrix4x4 view = rotation * glm::translate(Matrix4x4(1.0f), -t.position());
    return glm::scale(Matrix4x4(1.0f), Vector3(1.0f, 1.0f, -1.0f)) * view;
}

Matrix4x4 Camera::projectionMatrix() const {
    return glm::perspective(fieldOfView * Math::Deg2Rad, aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector4 view = worldToCameraMatrix() * Vector4(world, 1.0f);
    const Vector4 clip = projectionMatrix() * view;
    // Keeps the division finite for a point in the camera's own plane, where w is 0.
    const float w = std::abs(clip.w) > 1e-7f ? clip.w : 1e-7f;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -view.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Vector3 v = WorldToViewportPoint(world);
    return {v.x * Screen::width(), v.y * Screen::height(), v.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    // Back through the projection at the given depth: view-space x and y grow with distance.
    const float tanHalf = std::tan(fieldOfView * 0.5f * Math::Deg2Rad);
    const float ndcX = screen.x / Screen::width() * 2.0f - 1.0f;
    const float ndcY = screen.y / Screen::height() * 2.0f - 1.0f;
    // At a 60 degree view and depth 10, the top edge (ndcY = 1) lies about 5.77 units above the
    // view axis.
    const Vector3 local(ndcX * tanHalf * aspect() * screen.z, ndcY * tanHalf * screen.z, screen.z);
    const Transform& t = transform();
    return t.position() + t.rotation() * local;
}

void Camera::OnEnable() {
    Component::OnEnable();
    RenderRegistry::Add(RenderRegistry::Get().cameras, this);
}

void Camera::OnDisable() {
    Component::OnDisable();
    if (RenderRegistry* registry = RenderRegistry::Find()) {
        RenderRegistry::Remove(registry->cameras, this);
    }
}

}  // namespace hideout
