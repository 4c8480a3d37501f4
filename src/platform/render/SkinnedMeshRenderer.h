#pragma once

#include <string>

#include "platform/core/Ref.h"
#include "platform/render/Animator.h"
#include "platform/render/CharacterFigure.h"
#include "platform/render/Renderer.h"

namespace hideout {

class Transform;

/// The body of a character: draws the CharacterFigure placed by its object's transform (feet
/// at the object's position, facing its forward axis), posed from the Animator on this
/// object or the nearest parent that has one, in LateUpdate (headless too). A change of
/// animator state flows into the new pose over CharacterFigure::kStateBlend. The body takes
/// the first material's colour, hands and legs the second's (or a darker body colour); the
/// eyes take `eyeColor` and `pupilColor`. Hats and pets are renderers of their own on child
/// objects; parent them to `headBone` to have them bob with the head.
class SkinnedMeshRenderer final : public Renderer {
public:
    /// Default off-white.
    Vector4 eyeColor{0.98f, 0.98f, 0.96f, 1.0f};
    /// Default near black.
    Vector4 pupilColor{0.07f, 0.07f, 0.1f, 1.0f};
    /// A child transform this renderer keeps at the head's centre, turned as the head is.
    /// Default none.
    Ref<Transform> headBone;
    /// Whether a soft round shadow lies on the ground under it. Default on.
    bool blobShadow = true;

    /// The pose shown now.
    const CharacterPose& pose() const { return _pose; }
    /// The animator it follows, or nullptr.
    Animator* animator() const;

    void LateUpdate() override;

private:
    mutable Ref<Animator> _animator;
    CharacterPose _pose;
    CharacterPose _blendFrom;
    std::string _shownState;
    float _blend = 1.0f;
    bool _posed = false;
};

}  // namespace hideout
