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
        problem = "sample count is not a whole number of frames";
    }
    if (problem) {
        Debug::LogError("AudioClip '" + name + "' refused: " + problem);
        return nullptr;
    }
    for (float& s : samples) s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;

    // make_shared cannot reach the private constructor.
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->_name = std::move(name);
    clip->_frames = static_cast<int>(samples.size() / static_cast<size_t>(channels));
    clip->_channels = channels;
    clip->_frequency = frequency;
    clip->_data = std::move(samples);
    return clip;
}

}  // namespace hideout
