#include "platform/render/VirtualCamera.h"

#include "platform/core/Transform.h"
#include "platform/render/RenderRegistry.h"

namespace hideout {

void VirtualCamera::SetPriority(int priority) {
    _priority = priority;
    if (RenderRegistry* registry = RenderRegistry::Find()) _stamp = registry->NextStamp();
}

CameraPose VirtualCamera::Pose() const {
    CameraPose pose;
    const Transform& own = transform();
    pose.position = follow ? follow->position() + followOffset : own.position();
    pose.rotation = own.rotation();
    if (lookAt) {
        const Vector3 toTarget = lookAt->position() - pose.position;
        if (glm::length(toTarget) > 1e-5f) pose.rotation = Math::LookRotation(toTarget);
    }
    pose.fieldOfView = fieldOfView;
    return pose;
}

CameraPose VirtualCamera::UpdatePose() {
    const CameraPose pose = Pose();
    if (follow || lookAt) {
        transform().SetPosition(pose.position);
        transform().SetRotation(pose.rotation);
    }
    return pose;
}

VirtualCamera* VirtualCamera::Best() {
    RenderRegistry* registry = RenderRegistry::Find();
    if (!registry) return nullptr;
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : registry->virtualCameras) {
        if (!best || v->_priority > best->_priority ||
            (v->_priority == best->_priority && v->_stamp > best->_stamp)) {
            best = v;
        }
    }
    return best;
}

void VirtualCamera::OnEnable() {
    Component::OnEnable();
    RenderRegistry& registry = RenderRegistry::Get();
    _stamp = registry.NextStamp();
    RenderRegistry::Add(registry.virtualCameras, this);
}

void VirtualCamera::OnDisable() {
    Component::OnDisable();
    if (RenderRegistry* registry = RenderRegistry::Find()) {
        RenderRegistry::Remove(registry->virtualCameras, this);
    }
}

}  // namespace hideout
