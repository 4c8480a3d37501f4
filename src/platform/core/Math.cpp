#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>

namespace hideout::Math {

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    const float len = glm::length(axis);
    if (len < 1e-8f) return Identity();
    return glm::angleAxis(degrees * Deg2Rad, axis / len);
}

Quaternion Euler(const Vector3& degrees) {
    return AngleAxis(degrees.y, Up) * AngleAxis(degrees.x, Right) * AngleAxis(degrees.z, Forward);
}

namespace {
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    // fmod of a value a hair below 360 can round up to 360 after the add.
    return d >= 360.0f ? 0.0f : d;
}
}  // namespace

Vector3 EulerAngles(const Quaternion& q) {
    // Decompose the y * x * z rotation matrix: m = Ry * Rx * Rz.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // glm is column-major: m[col][row].
    const float sinX = Clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y;
    float z;
    if (std::abs(sinX) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put the whole turn about the vertical into y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(x * Rad2Deg), Wrap360(y * Rad2Deg), Wrap360(z * Rad2Deg)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    // Squared lengths against squared limits: every billboard and shot asks each frame, and
    // the square roots were most of the cost.
    const float len2 = glm::dot(forward, forward);
    if (len2 < 1e-16f) return Identity();
    const Vector3 f = forward * (1.0f / std::sqrt(len2));
    Vector3 r = glm::cross(up, f);
    float r2 = glm::dot(r, r);
    if (r2 < 1e-12f) {
        // Looking straight along `up`: any right axis perpendicular to f will do.
        r = glm::cross(std::abs(f.y) < 0.9f ? Up : Forward, f);
        r2 = glm::dot(r, r);
    }
    r *= 1.0f / std::sqrt(r2);
    const Vector3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

Vector3 Normalized(const Vector3& v) {
    const float len = glm::length(v);
    return len < 1e-5f ? Vector3(0.0f) : v / len;
}

int RoundToInt(float v) {
    return static_cast<int>(std::nearbyint(v));
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    // Critically damped spring, integrated with the usual rational approximation of exp.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        velocity = deltaTime > 0.0f ? (result - target) / deltaTime : 0.0f;
    }
    return result;
}

float DeltaAngle(float current, float target) {
    float d = std::fmod(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                      float deltaTime) {
    return SmoothDamp(current, current + DeltaAngle(current, target), velocity, smoothTime,
                      deltaTime);
}

bool SegmentMeetsBox(const Vector3& a, const Vector3& b, const Vector3& min, const Vector3& max) {
    float enter = 0.0f;
    float leave = 1.0f;
    const Vector3 d = b - a;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(d[axis]) < 1e-7f) {
            if (a[axis] < min[axis] || a[axis] > max[axis]) return false;
            continue;
        }
        float t0 = (min[axis] - a[axis]) / d[axis];
        float t1 = (max[axis] - a[axis]) / d[axis];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    return true;
}

}  // namespace hideout::Math
