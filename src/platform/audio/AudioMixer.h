#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/Limiter.h"
#include "platform/audio/Mixing.h"

namespace hideout {

class AudioSource;
class Engine;

/// Mixes every playing source and one-shot into the sound device. An engine subsystem, made
/// on first use (the first enabled AudioSource, or Get).
///
/// Two threads, one owner. The game thread owns every source's state: at the start of each
/// frame (Dispatch) the mixer moves every source on by the frame's real time, and at its end
/// (Draw) it posts what should sound to the device thread through a lock-free triple buffer.
/// The device thread keeps its own read position per voice, taken from the game's when it
/// first hears the voice, and follows every change of state that is posted; the two clocks
/// may drift apart by a frame or so, and the game's `time` is the one game code sees.
///
/// Without a device (headless runs, no sound card, the dummy driver, a failed open) nothing
/// changes on the game thread: the same advance and the same post run; only no one listens.
class AudioMixer {
public:
    /// The output rate; clips made at other rates are resampled as they play.
    static constexpr int kFrequency = AudioClip::kFrequency;
    /// Frames per device buffer asked of the device (about 10.7 ms).
    static constexpr int kBufferFrames = 512;
    /// Voices heard at once; beyond this the newest are dropped from the post (their sources
    /// still advance).
    static constexpr int kMaxVoices = 256;
    /// How long a voice that stopped keeps being posted at zero gain, so the device fades it
    /// out over a buffer instead of cutting it mid-wave. Seconds of real time.
    static constexpr double kReleaseSeconds = 0.1;
    /// How long SetFadedOut takes to fade the whole mix out, or back in. Seconds of real time.
    static constexpr double kFadeSeconds = 0.3;

    /// Hooks the advance and the post into the current engine's frame.
    AudioMixer();
    /// Closes the device (waiting for its thread) if one is open.
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    /// The current engine's mixer, made if it has none. @warning Needs a live engine.
    static AudioMixer& Get();
    /// The current engine's mixer, or nullptr when there is no engine or it has none yet.
    static AudioMixer* Find();

    /// Opens the default output device (float stereo at kFrequency) and starts it; the app
    /// calls this once at start-up. With `headless`, or when SDL has no usable device, runs
    /// without one: that is not an error, and the mixer says so in exactly one log line
    /// however often it is asked. True when a device is playing.
    bool OpenDevice(bool headless);
    /// A device is open and playing.
    bool hasDevice() const { return _device != 0; }
    /// Posts every voice as if a device listened, though none is open, so that whoever calls
    /// Render (a tool mixing a round offline, a test) hears what a player would. Nothing
    /// when a device is open.
    void ListenWithoutDevice();

    /// Gain applied over every source. 0..1 (values outside are clamped). Default 1.
    float masterVolume() const { return _masterVolume; }
    void SetMasterVolume(float volume);

    /// Global pause: the game's sound switch. While paused nothing is heard, every source and
    /// one-shot keeps its place (isPlaying stays as it was, `time` stands still) and goes on
    /// from there when unpaused.
    /// @warning One-shots asked for while paused are dropped, not kept for later: a player
    /// who turns the sound back on must not hear every coin of the last minute at once.
    bool isPaused() const { return _paused; }
    void SetPaused(bool paused);

    /// Fades the whole mix out over kFadeSeconds (`fadedOut`) or back in, for something that
    /// takes over the screen and the speaker (an ad). Sources keep running meanwhile. Once
    /// the mix is silent, every clip that does not loop and every one-shot is stopped, as
    /// are any started while it stays silent: what the fade cut does not come back after
    /// it. Loops (the music) hold on, silent, and fade back in.
    void SetFadedOut(bool fadedOut);

    /// Fills `out` (interleaved stereo, two floats per frame) with the mix of the latest
    /// posted state, and moves the device-side voices on. This is the device callback.
    /// @warning On the device thread when a device is open; call it yourself only when none
    /// is (tests, tools).
    void Render(std::span<float> out);
    /// The lowest gain the master limiter applied since the last call (1: it did nothing).
    /// @warning Device-side state: only where Render is called on this thread.
    float TakeLowestLimiterGain() { return _limiter.TakeLowestGain(); }

    /// Enabled sources on active objects.
    size_t sourceCount() const { return _sources.size(); }
    /// Voices in the last post, fading ones included.
    int postedVoiceCount() const { return _postedCount; }

private:
    friend class AudioSource;

    // What the device thread needs of one voice.
    struct PostedVoice {
        uint64_t id = 0;
        const int16_t* samples = nullptr;
        int64_t frames = 0;
        int channels = 1;
        bool loop = false;
        double position = 0.0;  // clip frames
        double step = 1.0;
        float gain = 0.0f;
    };
    struct Snapshot {
        std::array<PostedVoice, kMaxVoices> voices;
        int count = 0;
        // Game thread only: holds the clips the voices point into until the slot is reused,
        // which the triple buffer guarantees is after the device thread let go of it.
        std::vector<std::shared_ptr<const AudioClip>> keepAlive;
    };
    struct HeldVoice {
        PostedVoice voice;
        std::shared_ptr<const AudioClip> clip;
    };
    struct ReleasingVoice {
        HeldVoice held;
        double until = 0.0;  // engine real time
    };
    struct Cursor {
        uint64_t id = 0;
        double position = 0.0;
        float gain = 0.0f;
        bool ended = false;
    };

    void Register(AudioSource& source);
    void Unregister(AudioSource& source);
    uint64_t NextVoiceId() { return _nextVoiceId++; }
    /// Called by sources while the mixer posts: one voice that should sound now.
    void AddVoice(uint64_t id, const std::shared_ptr<const AudioClip>& clip, double seconds,
                  double pitch, float gain, bool loop);

    void Advance(double seconds);
    void Post();
    void Adopt(const Snapshot& snapshot);
    void ReportNoDevice(std::string_view reason);
    void CloseDevice();

    Engine* _engine = nullptr;

    // Game thread.
    std::vector<AudioSource*> _sources;
    std::vector<HeldVoice> _current;
    std::vector<HeldVoice> _previous;
    std::vector<ReleasingVoice> _releasing;
    uint64_t _nextVoiceId = 1;
    float _masterVolume = 1.0f;
    bool _paused = false;
    float _fade = 1.0f;
    float _fadeTarget = 1.0f;
    bool _noDeviceReported = false;
    // Asked for a device and got none: nothing will ever be heard.
    bool _soundless = false;
    int _postedCount = 0;
    uint32_t _device = 0;
    bool _sdlAudioStarted = false;

    // The handoff: the game thread fills _slots[_writeSlot], then swaps it for the pending
    // one; the device thread swaps its own for the pending one when that is fresh.
    static constexpr uint8_t kFresh = 4;
    std::array<Snapshot, 3> _slots;
    std::atomic<uint8_t> _pending{1};
    int _writeSlot = 0;
    int _readSlot = 2;

    // Device thread: read positions, parallel to the voices of _slots[_readSlot].
    std::array<std::array<Cursor, kMaxVoices>, 2> _cursors;
    int _cursorSide = 0;
    int _mixCount = 0;
    std::array<detail::MixVoice, kMaxVoices> _mix;
    Limiter _limiter{kFrequency};
};

}  // namespace hideout
