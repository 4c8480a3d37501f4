#pragma once

#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hideout {

/// What kind of light it is.
enum class LightType {
    Directional,  ///< the sun: lights the whole scene from its forward direction
    Spot,         ///< a cone; drawn as a sight fan on the ground
    Point,        ///< kept for game code; adds nothing to the drawing
};

/// A light. The first enabled directional light (by creation) lights the scene along its
/// transform's forward axis. Every enabled spot light is drawn as a translucent fan on the
/// ground (at RenderSettings::groundHeight) from below its position along its forward axis,
/// `range` long and `spotAngle` wide: that is how players see a seeker's reach.
class Light final : public Component {
public:
    Light() = default;
    explicit Light(LightType type) : type(type) {}

    /// Default Directional.
    LightType type = LightType::Directional;
    /// Colour of the light (and of a spot light's fan). Default white.
    Vector4 color{1.0f, 1.0f, 1.0f, 1.0f};
    /// Strength of the sun's light; >= 0. Default 1.
    float intensity = 1.0f;
    /// Reach of a spot or point light, and the radius of the fan. World units. Default 10.
    float range = 10.0f;
    /// Full width of a spot light's cone and fan, in degrees, 1..360. Default 30.
    float spotAngle = 30.0f;
    /// How much of the ground shows through a fan: 0 clear .. 1 solid. Default 0.35.
    float fanOpacity = 0.35f;
    /// How far a spot light's fan reaches from the light's position along a flat unit
    /// direction, given the range: lets the owner cut the fan where its view is blocked.
    /// Unset: the whole range in every direction.
    std::function<float(const Vector3& origin, const Vector3& direction, float range)> fanReach;
    /// Whether the fan is drawn in stripes (every other wedge faint) as well as in its colour,
    /// for players who cannot rely on colour. Unset: plain.
    std::function<bool()> fanStriped;

    void OnEnable() override;
    void OnDisable() override;

    /// The first enabled directional light on an active object, by creation, or nullptr.
    static Light* Sun();
};

}  // namespace hideout
