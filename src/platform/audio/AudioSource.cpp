#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio/AudioMixer.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"

namespace hideout {

namespace {

float Unit(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

}  // namespace

AudioSource::~AudioSource() {
    // Normally OnDisable has already left the mixer; this covers a source destroyed before it
    // was ever disabled (the mixer outlives every object, so the pointer is still good).
    if (_mixer) _mixer->Unregister(*this);
}

void AudioSource::OnEnable() {
    Component::OnEnable();
    _mixer = &AudioMixer::Get();
    _mixer->Register(*this);
    // The clip and the flag are usually set just after AddComponent, which has already run
    // this; the mixer looks again when it posts at the end of the frame.
    _autoPlayPending = true;
    TryAutoPlay();
}

void AudioSource::OnDisable() {
    Stop();
    if (_mixer) {
        _mixer->Unregister(*this);
        _mixer = nullptr;
    }
    Component::OnDisable();
}

bool AudioSource::CanPlay(const char* what) const {
    if (isActiveAndEnabled()) return true;
    Debug::LogWarning(std::string("AudioSource on '") + gameObject().name() + "': " + what +
                      " refused, the source is disabled or its object inactive");
    return false;
}

float AudioSource::EffectivePitch() const {
    return std::isfinite(pitch) ? std::max(pitch, kMinPitch) : 1.0f;
}

void AudioSource::SetTime(float seconds) {
    const double length = clip ? clip->lengthSeconds() : 0.0;
    _time = std::isfinite(seconds) ? std::clamp(static_cast<double>(seconds), 0.0, length) : 0.0;
    _startAtTime = true;
    // A new voice makes the device take the new place instead of carrying on from its own.
    if (_playing && _mixer) _voiceId = _mixer->NextVoiceId();
}

void AudioSource::Play() {
    if (!CanPlay("Play")) return;
    if (!clip) {
        Debug::LogWarning("AudioSource on '" + gameObject().name() + "': Play with no clip");
        return;
    }
    if (_paused) RenewVoices();
    _playingClip = clip;
    _time = _startAtTime ? std::min(_time, clip->lengthSeconds()) : 0.0;
    _startAtTime = false;
    _playing = true;
    _paused = false;
    _autoPlayPending = false;
    _voiceId = _mixer->NextVoiceId();
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
    if (!CanPlay("PlayOneShot")) return;
    if (!oneShot) {
        Debug::LogWarning("AudioSource on '" + gameObject().name() + "': PlayOneShot with no clip");
        return;
    }
    if (_mixer->isPaused()) return;
    if (_oneShots.size() >= static_cast<size_t>(kMaxOneShots)) _oneShots.erase(_oneShots.begin());
    _oneShots.push_back({std::move(oneShot), Unit(volumeScale), 0.0, _mixer->NextVoiceId()});
}

void AudioSource::Stop() {
    _playing = false;
    _paused = false;
    _time = 0.0;
    _startAtTime = false;
    _autoPlayPending = false;
    _playingClip.reset();
    _oneShots.clear();
}

void AudioSource::Pause() {
    if (_playing || !_oneShots.empty()) _paused = true;
}

void AudioSource::UnPause() {
    if (!_paused) return;
    _paused = false;
    RenewVoices();
}

void AudioSource::RenewVoices() {
    // The device kept moving these voices on, silently, while they were held; new ids make it
    // start from the places the game kept instead.
    if (_playing) _voiceId = _mixer->NextVoiceId();
    for (OneShot& shot : _oneShots) shot.voiceId = _mixer->NextVoiceId();
}

void AudioSource::CheckClip() {
    if (!_playing || clip == _playingClip) return;
    _playing = false;
    _time = 0.0;
    _startAtTime = false;
    _playingClip.reset();
    if (_oneShots.empty()) _paused = false;
}

void AudioSource::TryAutoPlay() {
    if (_autoPlayPending && playOnAwake && clip && !_playing && isActiveAndEnabled()) Play();
}

void AudioSource::DropUnlooped() {
    if (_playing && !loop) {
        Stop();
        return;
    }
    _oneShots.clear();
    // Paused with nothing left to hold: nothing to un-pause either.
    if (!_playing) _paused = false;
}

void AudioSource::Advance(double seconds) {
    CheckClip();
    if (_paused || seconds <= 0.0) return;
    const double moved = seconds * EffectivePitch();
    if (_playing) {
        const double length = _playingClip->lengthSeconds();
        _time += moved;
        if (_time >= length) {
            if (loop) {
                _time = std::fmod(_time, length);
            } else {
                _playing = false;
                _time = 0.0;
                _playingClip.reset();
            }
        }
    }
    std::erase_if(_oneShots, [moved](OneShot& shot) {
        shot.position += moved;
        return shot.position >= shot.clip->lengthSeconds();
    });
}

void AudioSource::PostVoices(AudioMixer& mixer, float masterVolume, bool audible) {
    TryAutoPlay();
    _autoPlayPending = false;
    CheckClip();
    if (!audible || _paused) return;
    const float gain = mute ? 0.0f : Unit(volume) * masterVolume;
    const double rate = EffectivePitch();
    if (_playing) mixer.AddVoice(_voiceId, _playingClip, _time, rate, gain, loop);
    for (const OneShot& shot : _oneShots) {
        mixer.AddVoice(shot.voiceId, shot.clip, shot.position, rate, gain * shot.volumeScale,
                       false);
    }
}

}  // namespace hideout
