/*
 * Follows an animator's state and clock to a pose, then places the head bone from that pose. A
 * change of state blends from the pose last shown, which is why the mixed pose is stored and not
 * just the target. The bone is set last, so it follows the blended pose.
 */
#include "platform/render/SkinnedMeshRenderer.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace hideout {

Animator* SkinnedMeshRenderer::animator() const {
    // Looked up again on each call while none is found.
    if (!_animator) _animator = gameObject().GetComponentInParent<Animator>();
    return _animator.Get();
}

void SkinnedMeshRenderer::LateUpdate() {
    const Animator* source = animator();
    const std::string& state = source ? source->currentState() : std::string();
    const float time = source ? source->stateTime() : Time::time();
    // The first update has no earlier pose to blend from, so it takes the target at once.
    if (_posed && state != _shownState) {
        _blendFrom = _pose;
        _blend = 0.0f;
    }
    _shownState = state;
    _posed = true;

    const CharacterPose target = CharacterFigure::PoseFor(state, time);
    if (_blend < 1.0f) {
        _blend = std::min(1.0f, _blend + Time::deltaTime() / CharacterFigure::kStateBlend);
        // Eases in and out: a `_blend` of 0.25 gives about 0.16, 0.5 gives 0.5.
        const float eased = _blend * _blend * (3.0f - 2.0f * _blend);
        _pose = CharacterFigure::Mix(_blendFrom, target, eased);
    } else {
        _pose = target;
    }

    if (Transform* head = headBone.Get()) {
        const Matrix4x4 frame = CharacterFigure::HeadFrame(_pose);
        // The bone is a child of this object (or of a child of it): express the head frame
        // in its parent's space, which for a direct child is the frame itself.
        Matrix4x4 local = frame;
        if (head->parent() != &transform()) {
            // A bone without a parent has world space as its local space.
            const Matrix4x4 toParent = head->parent()
                                           ? glm::inverse(head->parent()->localToWorldMatrix()) *
                                                 transform().localToWorldMatrix()
                                           : transform().localToWorldMatrix();
            local = toParent * frame;
        }
        head->SetLocalPosition(Vector3(local[3]));
        // Scale in the columns would spoil the quaternion, so each is brought to unit length.
        head->SetLocalRotation(glm::quat_cast(glm::mat3(glm::normalize(Vector3(local[0])),
                                                        glm::normalize(Vector3(local[1])),
                                                        glm::normalize(Vector3(local[2])))));
    }
}

}  // namespace hideout
