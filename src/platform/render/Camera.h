#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hideout {

/// A perspective view of the world through its object's transform: it looks along the
/// transform's forward axis with its up axis up. The picture fills the Screen, so its aspect
/// is the screen's.
class Camera final : public Component {
public:
    /// The colour the frame is cleared to. Default a soft sky blue.
    Vector4 backgroundColor{0.55f, 0.75f, 0.92f, 1.0f};
    /// Vertical view angle in degrees, 1..179. Default 60.
    float fieldOfView = 60.0f;
    /// Nearest distance drawn. World units, > 0. Default 0.3.
    float nearClipPlane = 0.3f;
    /// Farthest distance drawn. World units, above the near plane. Default 1000.
    float farClipPlane = 1000.0f;

    /// The first enabled camera, by creation, on an active object tagged "MainCamera", or
    /// nullptr.
    static Camera* main();

    /// Screen width over height.
    float aspect() const;
    /// World to the camera's view space, where it looks down -z with +x right and +y up.
    Matrix4x4 worldToCameraMatrix() const;
    /// View space to clip space for the current screen.
    Matrix4x4 projectionMatrix() const;

    /// Where `world` appears: x and y in screen pixels from the bottom-left corner, z the
    /// distance in front of the camera along its forward axis (negative behind it, where x
    /// and y mean nothing).
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    /// As WorldToScreenPoint, with x and y from 0 to 1 across the screen.
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    /// The world point seen at screen pixel (x, y) (bottom-left origin) at distance z in
    /// front of the camera; the inverse of WorldToScreenPoint.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace hideout
