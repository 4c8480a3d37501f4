#pragma once

#include "platform/core/Math.h"

namespace hideout {

/// The look of the whole scene, one per engine: fog, the ambient light and the height of the
/// ground the sight fans lie on. Game code sets the fields when it builds a level.
struct RenderSettings {
    /// The current engine's settings, made with the defaults on first use.
    /// @warning Needs a live Engine.
    static RenderSettings& Get();

    /// Whether distant things fade into `fogColor`. Default off.
    bool fog = false;
    /// Default a pale sky blue.
    Vector4 fogColor{0.62f, 0.78f, 0.9f, 1.0f};
    /// Distance from the camera where fog begins. World units. Default 0.
    float fogStartDistance = 0.0f;
    /// Distance where fog hides everything. World units, above the start. Default 300.
    float fogEndDistance = 300.0f;
    /// Light that reaches every surface whatever its facing. Default a soft blue-grey.
    Vector4 ambientLight{0.42f, 0.45f, 0.52f, 1.0f};
    /// World height of the floor: sight fans and the characters' blob shadows lie on it.
    /// Default 0, where every level's ground is.
    float groundHeight = 0.0f;
};

}  // namespace hideout
