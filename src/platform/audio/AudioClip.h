#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace hideout {

/// A sound held in memory: interleaved 16-bit PCM, mono or stereo, shared by every source
/// that plays it and never changed after it is made. Made from float samples, kept at half
/// their size (the music loops are most of the memory), and read back as floats only by the
/// mix. Made from sample data (Create) or by the
/// synthesizer (SynthBuffer, ClipLibrary). A deferred clip knows its shape at once and makes
/// its samples the first time they are read, so a run that plays nothing aloud makes none.
class AudioClip {
public:
    /// The rate everything in the game is made at, and the rate the mixer runs at.
    static constexpr int kFrequency = 48000;
    /// A stored sample times this is the float it stands for, in [-1, 1].
    static constexpr float kSampleScale = 1.0f / 32767.0f;

    /// A clip of `samples` (interleaved when stereo). Samples are expected in [-1, 1]; values
    /// outside are clamped and non-finite ones silenced, so one bad sample cannot poison the
    /// mix. nullptr, with a log line, when `channels` is not 1 or 2, `frequency` is not
    /// positive, or `samples` is empty or not a whole number of frames.
    static std::shared_ptr<const AudioClip> Create(std::string name, std::vector<float> samples,
                                                   int channels = 1, int frequency = kFrequency);

    /// A clip of `frames` sample frames and `channels` channels whose samples are those of
    /// the clip `make` returns, called once, on the first read of data() (from any thread;
    /// a second reader waits for the first). `make` must return a clip of that same shape;
    /// one that does not (or none) reads as silence, with a log line.
    static std::shared_ptr<const AudioClip> CreateDeferred(
        std::string name, int frames, int channels,
        std::function<std::shared_ptr<const AudioClip>()> make);

    /// What it was made as ("Coin"); not necessarily unique.
    const std::string& name() const { return _name; }
    /// Duration in seconds.
    float length() const { return static_cast<float>(lengthSeconds()); }
    /// Duration in seconds, at full precision (what the sources count with).
    double lengthSeconds() const { return static_cast<double>(_frames) / _frequency; }
    /// Sample frames per channel.
    int samples() const { return _frames; }
    /// 1 (mono) or 2 (stereo).
    int channels() const { return _channels; }
    /// Sample frames per second.
    int frequency() const { return _frequency; }
    /// Every sample, interleaved: `samples() * channels()` of them, each one kSampleScale
    /// apart. Makes them first if the clip is deferred and they are not made yet.
    std::span<const int16_t> data() const;
    /// Whether the samples exist yet (always, but for a deferred clip not read so far).
    bool isMade() const;

private:
    AudioClip() = default;

    std::string _name;
    std::vector<int16_t> _data;
    // Deferred clips only: what makes the samples, and the once-guard around it.
    mutable std::function<std::shared_ptr<const AudioClip>()> _make;
    mutable std::shared_ptr<const AudioClip> _made;
    mutable std::once_flag _makeOnce;
    mutable std::atomic<bool> _isMade{true};
    int _frames = 0;
    int _channels = 1;
    int _frequency = kFrequency;
};

}  // namespace hideout
