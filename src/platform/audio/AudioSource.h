#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace hideout {

class AudioMixer;

/// Plays a clip, and any number of one-shots over it, through the engine's AudioMixer.
///
/// Sound runs on real time, as a device does: a source advances by the frame's unscaled
/// delta, so time scale 0 (a paused round) does not freeze it; AudioMixer::SetPaused does.
/// The advance happens at the start of each frame, so a clip started during a frame is at
/// time 0 until the next one.
///
/// Only an enabled source on an active object sounds. Disabling it or deactivating its
/// object stops it, as Stop does (time back to 0, one-shots dropped); enabling it again plays
/// from the start if `playOnAwake` is set. The fields are read every frame.
class AudioSource final : public Component {
public:
    /// Most one-shots a source keeps at once; a new one beyond this drops the oldest.
    static constexpr int kMaxOneShots = 16;
    /// Lowest playback rate; a smaller `pitch` plays at this.
    static constexpr float kMinPitch = 0.01f;

    /// What Play plays. Changing it while the source plays stops the source.
    std::shared_ptr<const AudioClip> clip;
    /// 0..1; values outside are clamped. Scales one-shots too.
    float volume = 1.0f;
    /// Playback rate, > 0: 2 plays an octave up in half the time. Applies to one-shots too.
    float pitch = 1.0f;
    /// Wraps to the start at the end of `clip` instead of stopping.
    bool loop = false;
    /// Silences the source; it keeps advancing, so unmuting comes back where it would be.
    bool mute = false;
    /// Plays `clip` each time the source is enabled on an active object. Set it (and `clip`)
    /// right after AddComponent: the start waits for the end of that frame.
    bool playOnAwake = false;

    ~AudioSource() override;

    /// Seconds into `clip` the source is at; 0 when stopped, unless SetTime was used.
    float time() const { return static_cast<float>(_time); }
    /// Moves to `seconds` into `clip` (clamped to its length; 0 without a clip). While
    /// playing or paused this seeks; while stopped it is where the next Play starts.
    void SetTime(float seconds);

    /// The clip is playing: started, not paused, not stopped and not at its end.
    bool isPlaying() const { return _playing && !_paused; }
    /// Pause was called on a source that was sounding, and UnPause (or Play) has not been.
    bool isPaused() const { return _paused; }
    /// One-shots not yet at their end, paused ones included.
    int oneShotCount() const { return static_cast<int>(_oneShots.size()); }

    /// Plays `clip` from the start, or from the time given by SetTime since the last Play or
    /// Stop; restarts a playing source and un-pauses a paused one. Refused with a log line
    /// when the source is disabled or its object inactive, or there is no clip.
    void Play();
    /// Plays `oneShot` once over whatever the source plays, at `volume * volumeScale`
    /// (volumeScale 0..1): one-shots of a source overlap, each runs to its own end, and none
    /// touches `clip`, `time` or isPlaying. Refused like Play; dropped while the mixer is
    /// paused (see AudioMixer::SetPaused).
    void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1.0f);
    /// Stops the clip and every one-shot; time goes back to 0.
    void Stop();
    /// Holds the clip and the one-shots where they are; nothing when nothing is sounding.
    /// One-shots started while paused wait too.
    void Pause();
    /// Goes on from where Pause held it.
    void UnPause();

    /// Joins the mixer; starts the clip if `playOnAwake` (now, or at the end of the frame).
    void OnEnable() override;
    /// Stops and leaves the mixer.
    void OnDisable() override;

private:
    friend class AudioMixer;

    struct OneShot {
        std::shared_ptr<const AudioClip> clip;
        float volumeScale = 1.0f;
        double position = 0.0;  // seconds
        uint64_t voiceId = 0;
    };

    bool CanPlay(const char* what) const;
    float EffectivePitch() const;
    // The clip was swapped while playing: stop, as the old clip's place means nothing now.
    void CheckClip();
    void TryAutoPlay();
    // After a pause: the game's places count, not the device's.
    void RenewVoices();
    // Stops a clip that does not loop and drops every one-shot, paused ones too.
    void DropUnlooped();
    // Moves the clip and the one-shots on by `seconds` of real time.
    void Advance(double seconds);
    // Hands the mixer the voices that should sound now (none unless `audible`), after
    // starting a pending playOnAwake.
    void PostVoices(AudioMixer& mixer, float masterVolume, bool audible);

    AudioMixer* _mixer = nullptr;
    size_t _mixerSlot = 0;
    std::shared_ptr<const AudioClip> _playingClip;
    double _time = 0.0;
    uint64_t _voiceId = 0;
    std::vector<OneShot> _oneShots;
    bool _playing = false;
    bool _paused = false;
    bool _startAtTime = false;  // SetTime since the last Play or Stop
    bool _autoPlayPending = false;
};

}  // namespace hideout
