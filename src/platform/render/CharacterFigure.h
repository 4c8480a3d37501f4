#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Mesh.h"

namespace hideout {

/// The joint angles and offsets of a character figure at one moment. Angles are degrees;
/// lengths are in the figure's own units (it stands about 1.75 tall).
struct CharacterPose {
    /// Whole body up (down into the water when negative).
    float lift = 0.0f;
    /// Extra turn about the vertical.
    float turn = 0.0f;
    /// Torso tipped forward.
    float lean = 0.0f;
    /// Torso tipped to its right.
    float sway = 0.0f;
    /// Torso height as a share of its rest height (breathing, landing).
    float squash = 1.0f;
    /// Head tipped down.
    float headNod = 0.0f;
    /// Head turned to its right.
    float headTurn = 0.0f;
    /// Legs swung forward from hanging.
    float legLeft = 0.0f;
    float legRight = 0.0f;
    /// Arms swung forward from hanging: 90 points ahead, 180 straight up.
    float armLeft = 0.0f;
    float armRight = 0.0f;
    /// Arms raised out to the side.
    float armOutLeft = 8.0f;
    float armOutRight = 8.0f;
};

/// The game's character figure: a capsule body, a big round head with eyes, stubby arms and
/// legs, built from primitives and posed procedurally from an animator state and its time.
/// Shapes are chunky so a character reads at phone size from high above.
class CharacterFigure {
public:
    /// Which colour a piece takes.
    enum class Paint {
        Body,  ///< the renderer's first material
        Limb,  ///< its second material, or a darker body colour
        EyeWhite,
        Pupil,
    };
    /// One primitive of the figure, placed in the object's local space (feet at the origin,
    /// facing +z).
    struct Piece {
        PrimitiveType mesh = PrimitiveType::Sphere;
        Matrix4x4 local{1.0f};
        Paint paint = Paint::Body;
        MeshDetail detail = MeshDetail::Low;
    };

    /// Top of the head at rest, in figure units.
    static constexpr float kHeight = 1.75f;
    /// Seconds a change of state takes to flow into the new pose.
    static constexpr float kStateBlend = 0.15f;

    /// The pose of `state` (an animator state name) `time` seconds into it. The game's
    /// states: Idle, IdleWater, Run, Swim, Seek, Won0..Won3, Lost0, Lost1; any other name
    /// stands idle.
    static CharacterPose PoseFor(std::string_view state, float time);
    /// Joint by joint from `a` (t = 0) to `b` (t = 1).
    static CharacterPose Mix(const CharacterPose& a, const CharacterPose& b, float t);
    /// Appends the figure's pieces in `pose` to `out`.
    static void Build(const CharacterPose& pose, std::vector<Piece>& out);
    /// The head's frame in the object's local space: its centre, turned as the head is.
    static Matrix4x4 HeadFrame(const CharacterPose& pose);
};

}  // namespace hideout
