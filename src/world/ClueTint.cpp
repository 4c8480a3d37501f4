#include "world/ClueTint.h"

#include <algorithm>
#include <cmath>

#include "platform/render/ParticleSystem.h"

namespace hideout {

namespace {

float Linear(float channel) {
    const float c = std::clamp(channel, 0.0f, 1.0f);
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

Vector4 Towards(const Vector4& from, float target, float share) {
    const Vector3 rgb = Math::Lerp(Vector3(from), Vector3(target), share);
    return Vector4(rgb, from.a);
}

}  // namespace

float ClueTint::Luminance(const Vector4& color) {
    return 0.2126f * Linear(color.r) + 0.7152f * Linear(color.g) + 0.0722f * Linear(color.b);
}

float ClueTint::ContrastRatio(const Vector4& a, const Vector4& b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

Vector4 ClueTint::Ink(const Vector4& hue, const Vector4& floor, float ratio) {
    const float lf = Luminance(floor);
    // The side of the floor with more room: below a mid grey, lighter ink reads better.
    const float target = (lf + 0.05f) / 0.05f >= 1.05f / (lf + 0.05f) ? 0.0f : 1.0f;
    const Vector4 far = Towards(hue, target, 1.0f);
    if (ContrastRatio(far, floor) < ratio) return far;
    // Contrast grows steadily as the ink moves away from the floor's lightness, and the hue may
    // start on the wrong side of it: search the share of the way to black (or white).
    float lo = 0.0f, hi = 1.0f;
    for (int i = 0; i < 24; ++i) {
        const float mid = (lo + hi) * 0.5f;
        const Vector4 ink = Towards(hue, target, mid);
        const bool beyond = target == 0.0f ? Luminance(ink) <= lf : Luminance(ink) >= lf;
        if (beyond && ContrastRatio(ink, floor) >= ratio) {
            hi = mid;
        } else {
            lo = mid;
        }
    }
    return Towards(hue, target, hi);
}

void ClueTint::LateUpdate() {
    Component::LateUpdate();
    if (!floor) return;
    // Once per floor colour: the scheme is drawn as the level opens and seldom changes again.
    if (floor->color == _tinted) return;
    _tinted = floor->color;
    if (auto* particles = GetComponent<ParticleSystem>()) {
        particles->color = Ink(hue, floor->color, contrast);
    }
}

}  // namespace hideout
