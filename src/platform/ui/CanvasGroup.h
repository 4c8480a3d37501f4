#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hideout {

/// Settings for a whole UI subtree: popups fade in and out through its alpha, and switch off
/// their buttons while they do. Groups nest: alphas multiply, and a group that is not
/// interactable (or does not block raycasts) switches that off for everything below it.
/// A disabled group, or one on an inactive object, has no effect.
class CanvasGroup final : public Component {
public:
    /// Multiplies the alpha of every graphic below. Default 1.
    float alpha() const { return _alpha; }
    /// Clamped to [0, 1]; NaN counts as 0.
    void SetAlpha(float alpha);
    /// False makes every Button below ignore the pointer and show its disabled tint.
    /// Default true.
    bool interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    /// False lets the pointer pass through every graphic below, as if none were a raycast
    /// target. Default true.
    bool blocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { _blocksRaycasts = blocks; }

private:
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
};

}  // namespace hideout
