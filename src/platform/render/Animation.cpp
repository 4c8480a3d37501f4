/*
 * Plays one named clip at a time and turns its object about the local vertical to match. Play
 * resolves the name to an index into the clip list and poses the object at time 0; each Update
 * then advances the clock and poses it again through Apply. Turns are measured from a rest
 * rotation captured once, at the first successful Play, so clips played one after another do not
 * add up.
 */
#include "platform/render/Animation.h"

#include <cmath>
#include <string>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace hideout {

void Animation::AddClip(AnimationClip clip) {
    // Apply divides by the length and Update wraps loops by it, so it must stay above zero.
    if (clip.length <= 0.0f) clip.length = 1e-3f;
    for (AnimationClip& existing : _clips) {
        if (existing.name == clip.name) {
            // Replaced in place, so the index in _playing stays right; a clip playing at that
            // moment goes on with the new data from its current time.
            existing = std::move(clip);
            return;
        }
    }
    _clips.push_back(std::move(clip));
}

void Animation::AddClip(const std::string& name, float length) {
    AnimationClip clip;
    clip.name = name;
    clip.length = length;
    AddClip(std::move(clip));
}

const AnimationClip* Animation::GetClip(std::string_view name) const {
    for (const AnimationClip& clip : _clips) {
        if (clip.name == name) return &clip;
    }
    return nullptr;
}

bool Animation::Play() {
    if (_clips.empty()) {
        Debug::LogWarning(
            std::string("Animation.Play: ").append(gameObject().name()).append(" has no clips"));
        return false;
    }
    // Copied: Play looks the name up among the very clips it points into.
    const std::string name = _clips.front().name;
    return Play(name);
}

bool Animation::Play(std::string_view name) {
    for (size_t i = 0; i < _clips.size(); ++i) {
        if (_clips[i].name != name) continue;
        if (_playing == static_cast<int>(i)) return true;
        if (!_hasRest) {
            _restRotation = transform().localRotation();
            _hasRest = true;
        }
        _playing = static_cast<int>(i);
        _time = 0.0f;
        Apply(_clips[i], 0.0f);
        return true;
    }
    Debug::LogWarning("Animation on '" + gameObject().name() + "' has no clip '" +
                      std::string(name) + "'");
    return false;
}

void Animation::Stop() {
    _playing = -1;
}

bool Animation::IsPlaying(std::string_view name) const {
    return _playing >= 0 && _clips[_playing].name == name;
}

void Animation::Update() {
    if (_playing < 0) return;
    const AnimationClip& clip = _clips[_playing];
    _time += Time::deltaTime();
    // Frame deltas summed in floats may fall a hair short of the length.
    if (_time + 1e-4f >= clip.length) {
        if (clip.loop) {
            // Keeps the overshoot so that a loop holds its pace: 1.25 s into a 1 s clip goes on at
            // 0.25 s.
            _time = std::fmod(_time, clip.length);
        } else {
            _time = clip.length;
            _playing = -1;
        }
    }
    Apply(clip, _time);
}

void Animation::Apply(const AnimationClip& clip, float time) {
    if (!clip.yaw) return;
    float t = Math::Clamp01(time / clip.length);
    // With a returning curve from 0 to 90, t = 0.2 becomes 0.5 and so 45 degrees, as does t = 0.8
    // on the way back.
    if (clip.yaw->returns) {
        // Out over the first 40 %, held for 20 %, back over the last 40 %.
        t = t < 0.4f ? t / 0.4f : t < 0.6f ? 1.0f : (1.0f - t) / 0.4f;
    }
    if (clip.yaw->ease) t = t * t * (3.0f - 2.0f * t);
    const float yaw = clip.yaw->from + (clip.yaw->to - clip.yaw->from) * t;
    transform().SetLocalRotation(_restRotation * Math::AngleAxis(yaw, Math::Up));
}

}  // namespace hideout
