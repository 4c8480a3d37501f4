#pragma once

#include <cstdint>

#include "platform/core/Core.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/Light.h"

namespace hideout {

/// A seeker's vision: a fan of rays cast every 0.05 seconds as far as its light reaches. The
/// first thing a ray hits decides: a hider is caught, the player is caught, a wall blocks it.
/// The rays are the sight object's direct children, each aimed along its forward axis.
class Sight : public Component {
public:
    /// Layers the rays test: the characters' and whatever should block sight.
    uint32_t mask = kAllLayers;
    /// Ray length; the light's range once the sight starts.
    float viewDistance = 6.0f;
    /// Spread of the fan, in degrees.
    float angle = 60.0f;
    /// n: the fan has 2n - 1 rays.
    int countOfRays = 5;
    /// Ray length and light range while the vision boost runs.
    float viewDistanceUpdate = 10.0f;
    /// `angle` while the vision boost runs.
    float angleUpdate = 90.0f;
    Ref<Light> light;
    float viewDistanceBase = 0.0f;
    float angleBase = 0.0f;

    void Start() override;

    /// The vision boost: a longer reach.
    void UpdateSignView();
    /// The boost is over: the reach the sight started with.
    void RebaseSignView();

    /// How far a ray from `origin` along `direction` sees, within `range`, before the first
    /// thing on `mask` that is not a character: what the drawn fan shows. Characters do not
    /// cut it, so the picture gives away no hider.
    float WallDistance(const Vector3& origin, const Vector3& direction, float range) const;

private:
    Routine CheckRoutine();
    void CastFan();
};

}  // namespace hideout
