#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace hideout {

// World space is y-up with +z forward and +x right, the convention the game's maths is
// written in; the formulas below are the plain ones, so they hold whatever the handedness.
using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4x4 = glm::mat4;

namespace Math {

/// Half a turn in radians, and a whole one.
inline constexpr float PI = 3.14159265358979f;
inline constexpr float TwoPi = 2.0f * PI;
inline constexpr float Deg2Rad = 0.017453292519943295f;
inline constexpr float Rad2Deg = 57.29577951308232f;

inline const Vector3 Forward{0.0f, 0.0f, 1.0f};
inline const Vector3 Up{0.0f, 1.0f, 0.0f};
inline const Vector3 Right{1.0f, 0.0f, 0.0f};

/// The identity rotation.
inline Quaternion Identity() {
    return Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
}

/// Rotation of `degrees` about `axis` (need not be normalised; a zero axis gives identity).
Quaternion AngleAxis(float degrees, const Vector3& axis);

/// Rotation from Euler angles in degrees, applied z first, then x, then y.
Quaternion Euler(const Vector3& degrees);

/// The Euler angles in degrees (each in [0, 360)) that `Euler` turns back into `q`.
Vector3 EulerAngles(const Quaternion& q);

/// Rotation whose forward axis is `forward` and whose up axis is as close to `up` as it can be.
/// A zero `forward` gives identity.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Up);

/// Distance between two points.
inline float Distance(const Vector3& a, const Vector3& b) {
    return glm::length(a - b);
}

/// `v` scaled to length 1, or zero for a (near) zero vector.
Vector3 Normalized(const Vector3& v);

/// Clamp of `v` to [lo, hi].
inline float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}

/// Linear interpolation with `t` clamped to [0, 1].
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * Clamp01(t);
}

/// Nearest integer; a half goes to the even neighbour (2.5 -> 2, 3.5 -> 4).
int RoundToInt(float v);

/// Gradual approach of `target` with critical damping; `velocity` carries over between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);

/// SmoothDamp over angles in degrees, taking the short way round.
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                      float deltaTime);

/// Signed difference `target - current` in degrees, wrapped to (-180, 180].
float DeltaAngle(float current, float target);

/// Whether the segment from `a` to `b` passes through the axis-aligned box `min`..`max`.
bool SegmentMeetsBox(const Vector3& a, const Vector3& b, const Vector3& min, const Vector3& max);

}  // namespace Math
}  // namespace hideout
