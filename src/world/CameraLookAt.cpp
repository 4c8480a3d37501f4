#include "world/CameraLookAt.h"

#include "platform/render/Camera.h"

namespace hideout {

void CameraLookAt::Start() {
    Component::Start();
    if (Camera* main = Camera::main()) camera = &main->transform();
}

void CameraLookAt::Update() {
    Component::Update();
    if (!camera) return;
    const Vector3 towards = camera->position() - transform().position();
    // Straight above or on top of the camera there is no way to face it.
    if (glm::length(towards) < 1e-4f) return;
    transform().SetRotation(Math::LookRotation(towards, Math::Up));
}

}  // namespace hideout
