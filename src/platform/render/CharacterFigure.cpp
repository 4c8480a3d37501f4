#include "platform/render/CharacterFigure.h"

#include <cmath>

#include "platform/core/Math.h"

namespace hideout {

namespace {

// Joint positions of the rest pose.
constexpr float kHipHeight = 0.48f;
constexpr float kLegSpread = 0.13f;
constexpr float kShoulderHeight = 0.5f;  // above the hip, before squash
constexpr float kShoulderSpread = 0.31f;
constexpr float kNeckHeight = 0.6f;
constexpr float kHeadRadius = 0.34f;

Matrix4x4 T(float x, float y, float z) {
    return glm::translate(Matrix4x4(1.0f), Vector3(x, y, z));
}
Matrix4x4 S(float x, float y, float z) {
    return glm::scale(Matrix4x4(1.0f), Vector3(x, y, z));
}
Matrix4x4 Rx(float degrees) {
    return glm::rotate(Matrix4x4(1.0f), degrees * Math::Deg2Rad, Vector3(1, 0, 0));
}
Matrix4x4 Ry(float degrees) {
    return glm::rotate(Matrix4x4(1.0f), degrees * Math::Deg2Rad, Vector3(0, 1, 0));
}
Matrix4x4 Rz(float degrees) {
    return glm::rotate(Matrix4x4(1.0f), degrees * Math::Deg2Rad, Vector3(0, 0, 1));
}

float Wave(float time, float hz, float phase = 0.0f) {
    return std::sin(Math::TwoPi * (hz * time + phase));
}

// A positive pitch about x tips +y towards +z: forward for the torso and head. Limbs hang
// along -y, so swinging one forward is a negative turn about x.
Matrix4x4 Root(const CharacterPose& p) {
    return T(0.0f, p.lift, 0.0f) * Ry(p.turn);
}
Matrix4x4 Hip(const CharacterPose& p) {
    return Root(p) * T(0.0f, kHipHeight, 0.0f) * Rx(p.lean) * Rz(-p.sway);
}

}  // namespace

CharacterPose CharacterFigure::PoseFor(std::string_view state, float t) {
    CharacterPose p;
    if (state == "Run") {
        const float s = Wave(t, 2.6f);
        p.legLeft = 42.0f * s;
        p.legRight = -42.0f * s;
        p.armLeft = -38.0f * s;
        p.armRight = 38.0f * s;
        p.armOutLeft = p.armOutRight = 14.0f;
        p.lean = 14.0f;
        p.lift = 0.07f * std::abs(s);
        p.headNod = -8.0f;
        p.sway = 3.0f * s;
    } else if (state == "Swim") {
        const float s = Wave(t, 1.2f);
        p.lift = -0.74f + 0.04f * Wave(t, 2.4f);
        p.lean = 48.0f;
        p.headNod = -40.0f;
        p.armLeft = 100.0f + 70.0f * s;
        p.armRight = 100.0f - 70.0f * s;
        p.armOutLeft = p.armOutRight = 28.0f;
        p.legLeft = -20.0f + 18.0f * Wave(t, 3.6f);
        p.legRight = -20.0f - 18.0f * Wave(t, 3.6f);
        p.sway = 6.0f * s;
    } else if (state == "IdleWater") {
        const float s = Wave(t, 0.8f);
        p.lift = -0.62f + 0.05f * Wave(t, 0.7f);
        p.armOutLeft = p.armOutRight = 55.0f + 15.0f * s;
        p.armLeft = 20.0f * Wave(t, 0.8f, 0.25f);
        p.armRight = -p.armLeft;
        p.legLeft = 15.0f * s;
        p.legRight = -15.0f * s;
        p.headNod = -5.0f;
    } else if (state == "Seek") {
        const float s = Wave(t, 1.6f);
        p.armLeft = 82.0f + 6.0f * s;
        p.armRight = 82.0f - 6.0f * s;
        p.armOutLeft = p.armOutRight = 4.0f;
        p.headTurn = 30.0f * Wave(t, 0.4f);
        p.lean = 6.0f;
        p.legLeft = 12.0f * s;
        p.legRight = -12.0f * s;
        p.lift = 0.02f * std::abs(s);
    } else if (state == "Won0") {
        // Hops on the spot, arms up at the top of each jump.
        const float phase = std::fmod(t / 0.8f, 1.0f);
        const float air = 4.0f * phase * (1.0f - phase);
        p.lift = 0.45f * air;
        p.squash = phase < 0.12f ? 0.86f + phase : 1.0f + 0.04f * air;
        p.armLeft = p.armRight = 60.0f + 110.0f * air;
        p.armOutLeft = p.armOutRight = 25.0f;
        p.legLeft = p.legRight = 25.0f * air;
        p.headNod = -12.0f * air;
    } else if (state == "Won1") {
        // Both arms up, waving side to side.
        const float w = Wave(t, 2.0f);
        p.armLeft = p.armRight = 165.0f;
        p.armOutLeft = 20.0f + 18.0f * w;
        p.armOutRight = 20.0f - 18.0f * w;
        p.lift = 0.06f * std::abs(Wave(t, 1.5f));
        p.sway = 6.0f * Wave(t, 1.0f);
        p.headNod = -10.0f;
    } else if (state == "Won2") {
        // Spins with arms out like a plane, with little hops.
        p.turn = 360.0f * 1.2f * t;
        p.lift = 0.15f * std::abs(Wave(t, 1.2f));
        p.armOutLeft = p.armOutRight = 85.0f;
        p.sway = 10.0f;
        p.headNod = -8.0f;
    } else if (state == "Won3") {
        // A dance: arms pumping in turn, hips swaying.
        const float s = Wave(t, 1.2f);
        p.sway = 12.0f * s;
        p.armLeft = 90.0f + 70.0f * s;
        p.armRight = 90.0f - 70.0f * s;
        p.armOutLeft = p.armOutRight = 30.0f;
        p.lift = 0.05f * std::abs(Wave(t, 2.4f));
        p.legLeft = 15.0f * s;
        p.legRight = -15.0f * s;
        p.headTurn = 12.0f * s;
    } else if (state == "Lost0") {
        // Slumped, head hanging, a slow sigh.
        p.lean = 24.0f;
        p.headNod = 38.0f;
        p.squash = 0.92f + 0.02f * Wave(t, 0.3f);
        p.armOutLeft = p.armOutRight = 3.0f;
        p.armLeft = p.armRight = 8.0f;
        p.lift = -0.04f;
    } else if (state == "Lost1") {
        // Sat down on the floor, legs out, looking at its feet.
        p.lift = -0.36f;
        p.legLeft = p.legRight = 86.0f;
        p.lean = -8.0f + 3.0f * Wave(t, 0.35f);
        p.headNod = 28.0f;
        p.armLeft = p.armRight = 25.0f;
        p.armOutLeft = p.armOutRight = 22.0f;
    } else {
        // Idle and anything unknown: breathing, arms swaying a little.
        const float b = Wave(t, 0.5f);
        p.squash = 1.0f + 0.025f * b;
        p.armOutLeft = p.armOutRight = 9.0f + 3.0f * b;
        p.armLeft = p.armRight = 4.0f;
        p.headNod = 3.0f * b;
    }
    return p;
}

CharacterPose CharacterFigure::Mix(const CharacterPose& a, const CharacterPose& b, float t) {
    auto mix = [t](float x, float y) { return x + (y - x) * t; };
    CharacterPose p;
    p.lift = mix(a.lift, b.lift);
    // Turns mix the short way round, so a spin that stops does not unwind.
    p.turn = a.turn + Math::DeltaAngle(a.turn, b.turn) * t;
    p.lean = mix(a.lean, b.lean);
    p.sway = mix(a.sway, b.sway);
    p.squash = mix(a.squash, b.squash);
    p.headNod = mix(a.headNod, b.headNod);
    p.headTurn = mix(a.headTurn, b.headTurn);
    p.legLeft = mix(a.legLeft, b.legLeft);
    p.legRight = mix(a.legRight, b.legRight);
    p.armLeft = mix(a.armLeft, b.armLeft);
    p.armRight = mix(a.armRight, b.armRight);
    p.armOutLeft = mix(a.armOutLeft, b.armOutLeft);
    p.armOutRight = mix(a.armOutRight, b.armOutRight);
    return p;
}

Matrix4x4 CharacterFigure::HeadFrame(const CharacterPose& p) {
    return Hip(p) * T(0.0f, kNeckHeight * p.squash, 0.0f) * Rx(p.headNod) * Ry(p.headTurn) *
           T(0.0f, kHeadRadius - 0.04f, 0.0f);
}

void CharacterFigure::Build(const CharacterPose& p, std::vector<Piece>& out) {
    const Matrix4x4 root = Root(p);
    const Matrix4x4 hip = Hip(p);

    // Torso: a stout capsule from just below the hip to the neck.
    out.push_back({PrimitiveType::Capsule,
                   hip * T(0.0f, 0.28f * p.squash, 0.0f) * S(0.58f, 0.36f * p.squash, 0.5f),
                   Paint::Body, MeshDetail::Normal});

    const Matrix4x4 head = HeadFrame(p);
    out.push_back({PrimitiveType::Sphere,
                   head * S(2.0f * kHeadRadius, 1.9f * kHeadRadius, 2.0f * kHeadRadius),
                   Paint::Body, MeshDetail::Normal});
    for (float side : {-1.0f, 1.0f}) {
        // Big eyes set high on the face, so they show from a camera looking down.
        const Matrix4x4 eye = head * T(0.13f * side, 0.1f, 0.26f) * Rx(-18.0f);
        out.push_back({PrimitiveType::Sphere, eye * S(0.17f, 0.21f, 0.1f), Paint::EyeWhite});
        out.push_back({PrimitiveType::Sphere, eye * T(0.0f, 0.0f, 0.045f) * S(0.09f, 0.12f, 0.05f),
                       Paint::Pupil});
    }

    // Arms hang from the shoulders; `side` is +1 for the right one (+x).
    for (float side : {-1.0f, 1.0f}) {
        const float swing = side > 0 ? p.armRight : p.armLeft;
        const float out_ = side > 0 ? p.armOutRight : p.armOutLeft;
        const Matrix4x4 shoulder = hip * T(kShoulderSpread * side, kShoulderHeight * p.squash, 0) *
                                   Rz(out_ * side) * Rx(-swing);
        out.push_back({PrimitiveType::Capsule,
                       shoulder * T(0.0f, -0.19f, 0.0f) * S(0.17f, 0.2f, 0.17f), Paint::Body});
        out.push_back({PrimitiveType::Sphere,
                       shoulder * T(0.0f, -0.4f, 0.0f) * S(0.18f, 0.18f, 0.18f), Paint::Limb});
    }

    // Legs hang from the hip joints, which stay level whatever the torso does.
    for (float side : {-1.0f, 1.0f}) {
        const float swing = side > 0 ? p.legRight : p.legLeft;
        const Matrix4x4 joint = root * T(kLegSpread * side, kHipHeight, 0.0f) * Rx(-swing);
        out.push_back({PrimitiveType::Capsule, joint * T(0.0f, -0.2f, 0.0f) * S(0.2f, 0.2f, 0.2f),
                       Paint::Limb});
        out.push_back({PrimitiveType::Sphere,
                       joint * T(0.0f, -0.41f, 0.05f) * S(0.21f, 0.13f, 0.3f), Paint::Limb});
    }
}

}  // namespace hideout
