/*
 * Copies the pose of the best virtual camera onto its own object, cutting or gliding when that
 * choice changes. LateUpdate feeds Refresh the frame time; Refresh picks the shot, asks it for its
 * pose and hands Apply either that pose or a mix with the one saved in _from when the glide began.
 */
#include "platform/render/CameraBrain.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace hideout {

void CameraBrain::Refresh(float deltaTime) {
    VirtualCamera* best = VirtualCamera::Best();
    if (best != _active.Get()) {
        // _hasShown stays set while no shot is live, so the next shot is glided to from where the
        // camera was left, not cut to.
        if (best && _hasShown && blendTime > 0.0f) {
            // Glide from wherever the camera is now, even from the middle of another glide.
            _from.position = transform().position();
            _from.rotation = transform().rotation();
            const Camera* camera = GetComponent<Camera>();
            _from.fieldOfView = camera ? camera->fieldOfView : best->fieldOfView;
            _elapsed = 0.0f;
            _blending = true;
        } else {
            _blending = false;
        }
        _active = best;
    }
    if (!best) return;

    const CameraPose target = best->UpdatePose(deltaTime);
    _hasShown = true;
    if (!_blending) {
        Apply(target);
        return;
    }
    _elapsed += deltaTime;
    const float t = Math::Clamp01(_elapsed / blendTime);
    // Smoothstep: a quarter of the way through, eased is 0.0625 * 2.5, about 0.156, which makes
    // the start slow.
    const float eased = t * t * (3.0f - 2.0f * t);
    // Frame deltas summed in floats may fall a hair short of the blend time.
    if (_elapsed + 1e-4f >= blendTime) {
        _blending = false;
        Apply(target);
        return;
    }
    CameraPose pose;
    pose.position = _from.position + (target.position - _from.position) * eased;
    pose.rotation = glm::slerp(_from.rotation, target.rotation, eased);
    pose.fieldOfView = _from.fieldOfView + (target.fieldOfView - _from.fieldOfView) * eased;
    Apply(pose);
}

void CameraBrain::LateUpdate() {
    Refresh(ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void CameraBrain::Apply(const CameraPose& pose) {
    transform().SetPosition(pose.position);
    transform().SetRotation(pose.rotation);
    if (Camera* camera = GetComponent<Camera>()) camera->fieldOfView = pose.fieldOfView;
}

}  // namespace hideout
