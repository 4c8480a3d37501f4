/*
 * Builds sound clips in two ways: converting float samples to 16-bit at once, or recording only a
 * shape and a maker that runs on the first read. Both check their arguments before allocating and
 * return null on bad input. A deferred clip never fills its own sample store; it holds the clip
 * its maker returned and hands out that clip's samples, so a returned span is valid only while the
 * outer clip lives.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Debug.h"

namespace hideout {

std::shared_ptr<const AudioClip> AudioClip::Create(std::string name, std::vector<float> samples,
                                                   int channels, int frequency) {
    const char* problem = nullptr;
    if (channels != 1 && channels != 2) {
        problem = "channels must be 1 or 2";
    } else if (frequency <= 0) {
        problem = "frequency must be positive";
    } else if (samples.empty()) {
        problem = "no samples";
    } else if (samples.size() % static_cast<size_t>(channels) != 0) {
        // The channel check comes first, so this remainder never divides by zero; 5 samples in
        // stereo leave 1 over and are refused.
        problem = "sample count is not a whole number of frames";
    }
    if (problem) {
        Debug::LogError("AudioClip '" + name + "' refused: " + problem);
        return nullptr;
    }

    // make_shared cannot reach the private constructor.
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->_name = std::move(name);
    clip->_frames = static_cast<int>(samples.size() / static_cast<size_t>(channels));
    clip->_channels = channels;
    clip->_frequency = frequency;
    clip->_data.reserve(samples.size());
    for (const float s : samples) {
        // Full scale maps to 32767 and -1 to -32767, so -32768 is never stored and the range stays
        // symmetric.
        const float tamed = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
        clip->_data.push_back(static_cast<int16_t>(std::lround(tamed / kSampleScale)));
    }
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::CreateDeferred(
    std::string name, int frames, int channels,
    std::function<std::shared_ptr<const AudioClip>()> make) {
    if (frames <= 0 || (channels != 1 && channels != 2) || !make) {
        Debug::LogError("AudioClip '" + name + "' refused: a deferred clip needs frames, 1 or " +
                        "2 channels and a maker");
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->_name = std::move(name);
    clip->_frames = frames;
    clip->_channels = channels;
    clip->_make = std::move(make);
    // Relaxed is enough because no other thread can see the clip yet.
    clip->_isMade.store(false, std::memory_order_relaxed);
    return clip;
}

std::span<const int16_t> AudioClip::data() const {
    // The acquire pairs with the release store below, so a reader that sees true also sees the
    // finished _made.
    if (_isMade.load(std::memory_order_acquire))
        return _made ? std::span<const int16_t>(_made->data()) : std::span<const int16_t>(_data);
    std::call_once(_makeOnce, [this] {
        std::shared_ptr<const AudioClip> made = _make();
        // Dropping the maker frees whatever it captured.
        _make = nullptr;
        if (made && made->_frames == _frames && made->_channels == _channels &&
            made->_frequency == _frequency) {
            _made = std::move(made);
        } else {
            Debug::LogError("AudioClip '" + _name + "': its samples came out in another shape; " +
                            "it plays as silence");
            // CreateDeferred already checked this shape, so Create cannot refuse it; 10 stereo
            // frames give 20 zeros.
            _made = Create(
                _name,
                std::vector<float>(static_cast<size_t>(_frames) * static_cast<size_t>(_channels)),
                _channels, _frequency);
        }
        _isMade.store(true, std::memory_order_release);
    });
    return _made ? std::span<const int16_t>(_made->data()) : std::span<const int16_t>(_data);
}

bool AudioClip::isMade() const {
    return _isMade.load(std::memory_order_acquire);
}

}  // namespace hideout
