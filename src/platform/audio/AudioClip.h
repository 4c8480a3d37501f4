#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace hideout {

/// A sound held in memory: interleaved float PCM, mono or stereo, shared by every source that
/// plays it and never changed after it is made. Made from sample data (Create) or by the
/// synthesizer (SynthBuffer, ClipLibrary).
class AudioClip {
public:
    /// The rate everything in the game is made at, and the rate the mixer runs at.
    static constexpr int kFrequency = 48000;

    /// A clip of `samples` (interleaved when stereo). Samples are expected in [-1, 1]; values
    /// outside are clamped and non-finite ones silenced, so one bad sample cannot poison the
    /// mix. nullptr, with a log line, when `channels` is not 1 or 2, `frequency` is not
    /// positive, or `samples` is empty or not a whole number of frames.
    static std::shared_ptr<const AudioClip> Create(std::string name, std::vector<float> samples,
                                                   int channels = 1, int frequency = kFrequency);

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
    /// Every sample, interleaved: `samples() * channels()` of them.
    std::span<const float> data() const { return _data; }

private:
    AudioClip() = default;

    std::string _name;
    std::vector<float> _data;
    int _frames = 0;
    int _channels = 1;
    int _frequency = kFrequency;
};

}  // namespace hideout
