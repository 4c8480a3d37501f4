#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/VirtualCamera.h"

namespace hideout {

/// Sits on the main camera and shows the best virtual camera (VirtualCamera::Best) on it,
/// every frame in LateUpdate, after the game has moved what the shots follow. When the best
/// shot changes, the camera glides from where it was to the new shot over `blendTime`
/// (easing in and out), tracking the new shot as it moves; the very first shot is cut to.
/// With no live shot the camera stays where it was. It moves the camera's transform and sets
/// the Camera's field of view on its object, headless or not.
class CameraBrain final : public Component {
public:
    /// Length of a glide between shots; 0 cuts. Seconds. Default 1.
    float blendTime = 1.0f;
    /// Whether glides run on real time, so they go on while the game is paused. Default off.
    bool ignoreTimeScale = false;

    /// The shot being shown (or glided to), or nullptr.
    VirtualCamera* ActiveVirtualCamera() const { return _active.Get(); }
    /// Whether a glide is under way.
    bool isBlending() const { return _blending; }

    /// Picks the shot and places the camera; LateUpdate calls it. Call it yourself to place
    /// the camera at once, for example right after building a level.
    void Refresh(float deltaTime);

    void LateUpdate() override;

private:
    void Apply(const CameraPose& pose);

    Ref<VirtualCamera> _active;
    CameraPose _from;
    float _elapsed = 0.0f;
    bool _blending = false;
    bool _hasShown = false;
};

}  // namespace hideout
