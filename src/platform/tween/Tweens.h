#pragma once

#include <functional>
#include <string>
#include <type_traits>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace hideout {

class Object;
class Transform;

/// Values a tween can drive.
template <class T>
concept Tweenable = std::is_same_v<T, float> || std::is_same_v<T, Vector2> ||
    std::is_same_v<T, Vector3> || std::is_same_v<T, Vector4>;

/// Making and stopping tweens. They run in the engine's tween stage, after LateUpdate, on
/// game time unless made unscaled. A tween made during the tween stage (from a completion,
/// say) first runs the next frame; one made earlier in a frame runs in that frame's stage.
class Tweens {
public:
    /// Every tween made from now on lasts this many times its given duration (the player's
    /// reduced-motion setting shortens them). Clamped to 0 .. 1. Default 1.
    static float durationScale() { return DurationScale(); }
    static void SetDurationScale(float scale);

    /// Drives a value from what `getter` returns when the tween starts (after its delay) to
    /// `endValue` over `duration` seconds, handing each step to `setter`. While `target` is
    /// set the tween lives no longer than it: once it is destroyed the tween ends quietly,
    /// with no further setter call and no completion. An empty `target` ties it to nothing.
    /// @warning A getter or setter that reaches an object must name that object as `target`.
    template <Tweenable T>
    static Tween To(Ref<Object> target, std::type_identity_t<std::function<T()>> getter,
                    std::type_identity_t<std::function<void(const T&)>> setter, T endValue,
                    float duration);

    /// World position to `end`.
    static Tween Move(Transform& transform, const Vector3& end, float duration);
    /// Local position to `end`.
    static Tween MoveLocal(Transform& transform, const Vector3& end, float duration);
    /// Local scale to `end`.
    static Tween Scale(Transform& transform, const Vector3& end, float duration);
    /// World rotation to the Euler angles `eulerDegrees`, the short way round (a half turn at
    /// most: chain tweens for a spin).
    static Tween Rotate(Transform& transform, const Vector3& eulerDegrees, float duration);

    /// Shakes the local position around where it is when the shake starts, ending exactly
    /// there. Each axis stays within its `strength`. `vibrato` is changes of direction per
    /// second; `randomness` (degrees, 0..180) is how far each swing may turn away from
    /// straight back; `snapping` keeps the offsets to whole units; `fadeOut` winds the
    /// swings down to nothing. The path is drawn from Random when the shake is made, so a
    /// seeded run shakes the same way. Linear unless another ease is set.
    static Tween ShakePosition(Transform& transform, float duration, const Vector3& strength,
                               int vibrato = 10, float randomness = 90.0f, bool snapping = false,
                               bool fadeOut = true);
    static Tween ShakePosition(Transform& transform, float duration, float strength = 1.0f,
                               int vibrato = 10, float randomness = 90.0f, bool snapping = false,
                               bool fadeOut = true);

    /// An empty sequence, playing from this frame on (see Sequence).
    static Sequence CreateSequence();

    /// Kills every tween and sequence with this id, placed ones included; without `complete`
    /// values stay where they are and no completion runs. Returns how many were killed.
    static int Kill(const std::string& id, bool complete = false);
    static int Kill(int id, bool complete = false);
    /// Kills every tween tied to `target` (exactly that object, not its components).
    static int KillTarget(const Object& target, bool complete = false);
    /// Kills every tween and sequence, with no completions.
    static void KillAll();
    /// Whether a tween or sequence with this id is active (paused ones too).
    static bool IsTweening(const std::string& id);
    static bool IsTweening(int id);
    /// Active tweens and sequences, placed ones included.
    static int ActiveCount();

private:
    static float& DurationScale() {
        static float scale = 1.0f;
        return scale;
    }
};

extern template Tween Tweens::To<float>(Ref<Object>, std::function<float()>,
                                        std::function<void(const float&)>, float, float);
extern template Tween Tweens::To<Vector2>(Ref<Object>, std::function<Vector2()>,
                                          std::function<void(const Vector2&)>, Vector2, float);
extern template Tween Tweens::To<Vector3>(Ref<Object>, std::function<Vector3()>,
                                          std::function<void(const Vector3&)>, Vector3, float);
extern template Tween Tweens::To<Vector4>(Ref<Object>, std::function<Vector4()>,
                                          std::function<void(const Vector4&)>, Vector4, float);

}  // namespace hideout
