#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hideout {

/// A turn about the local vertical that a clip gives its object over its length: a door
/// leaf swinging open. Angles are degrees added to the object's rest rotation: its local
/// rotation when it first played a clip, so it may be placed freely until then.
struct YawCurve {
    /// At the start of the clip. Default 0.
    float from = 0.0f;
    /// At the end. Default 90.
    float to = 90.0f;
    /// Ease in and out rather than turn at an even rate. Default on.
    bool ease = true;
    /// Turns to `to` over the first 40 % of the clip, holds it, and turns back to `from` over
    /// the last 40 %: a door that swings open and shut. Default off.
    bool returns = false;
};

/// A named stretch of time, optionally turning its object.
struct AnimationClip {
    std::string name;
    /// Seconds, > 0. Default 1.
    float length = 1.0f;
    /// Starts over at the end instead of stopping. Default off.
    bool loop = false;
    /// Default none: the clip only keeps time.
    std::optional<YawCurve> yaw;
};

/// Plays named clips on game time, one at a time: doors swing with "DoorAnim1" and
/// "DoorAnim2". A clip that is not looping plays for its length and then stops, leaving its
/// object at the clip's last pose.
class Animation final : public Component {
public:
    /// Adds `clip`, replacing a clip of the same name.
    void AddClip(AnimationClip clip);
    /// Adds a clip that only keeps time.
    void AddClip(const std::string& name, float length);
    /// The clip named `name`, or nullptr.
    const AnimationClip* GetClip(std::string_view name) const;
    int clipCount() const { return static_cast<int>(_clips.size()); }

    /// Plays clip `name` from its start (a clip already playing keeps going). False, with a
    /// log line, when there is no such clip.
    bool Play(std::string_view name);
    /// Plays the default clip, the first one added. False, with a log line, without clips.
    bool Play();
    /// Stops the clip playing, leaving the object where it is.
    void Stop();
    /// Whether any clip is playing.
    bool isPlaying() const { return _playing >= 0; }
    /// Whether clip `name` is playing.
    bool IsPlaying(std::string_view name) const;
    /// Seconds into the clip playing, or where the last one stopped.
    float time() const { return _time; }

    void Update() override;

private:
    void Apply(const AnimationClip& clip, float time);

    std::vector<AnimationClip> _clips;
    int _playing = -1;
    float _time = 0.0f;
    Quaternion _restRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool _hasRest = false;
};

}  // namespace hideout
