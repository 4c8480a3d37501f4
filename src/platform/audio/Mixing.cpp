#include "platform/audio/Mixing.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"

namespace hideout::detail {

namespace {

// Moves a voice on without reading it: muted and faded-out voices keep their place.
void Skip(MixVoice& v, int frames) {
    const double end = static_cast<double>(v.frames);
    v.position += v.step * frames;
    if (v.position < end) return;
    if (v.loop) {
        v.position = std::fmod(v.position, end);
    } else {
        v.ended = true;
    }
}

// The channel count is a template argument so the inner loop has no branch on it.
template <int Channels>
void Read(const int16_t* s, int64_t i0, int64_t i1, float frac, float gain, float* out) {
    // Clips keep 16-bit samples; they become floats only here, as they are mixed.
    gain *= AudioClip::kSampleScale;
    if constexpr (Channels == 1) {
        const float a = s[i0];
        const float x = (a + (static_cast<float>(s[i1]) - a) * frac) * gain;
        out[0] += x;
        out[1] += x;
    } else {
        const float l = s[2 * i0];
        const float r = s[2 * i0 + 1];
        out[0] += (l + (static_cast<float>(s[2 * i1]) - l) * frac) * gain;
        out[1] += (r + (static_cast<float>(s[2 * i1 + 1]) - r) * frac) * gain;
    }
}

template <int Channels>
void Accumulate(MixVoice& v, float* out, int frames) {
    const double end = static_cast<double>(v.frames);
    const int16_t* s = v.samples;
    const int64_t last = v.frames - 1;
    const float gainStep = (v.gainTo - v.gainFrom) / static_cast<float>(frames);
    double pos = v.position;
    if (pos + v.step * frames < static_cast<double>(last)) {
        // Nearly every buffer lies wholly inside its clip: no end and no seam to watch for, and
        // the place can be counted in 32.32 fixed point, which is cheaper to split into sample
        // and fraction than a double. The double is moved on separately so no error builds up.
        constexpr double kOne = 4294967296.0;
        const auto start = static_cast<int64_t>(pos);
        auto fixed = static_cast<uint64_t>((pos - static_cast<double>(start)) * kOne);
        const auto fixedStep = static_cast<uint64_t>(v.step * kOne);
        const int16_t* base = s + Channels * start;
        for (int i = 0; i < frames; ++i) {
            const auto i0 = static_cast<int64_t>(fixed >> 32);
            const float frac = static_cast<float>(static_cast<uint32_t>(fixed)) * (1.0f / kOne);
            Read<Channels>(base, i0, i0 + 1, frac,
                           v.gainFrom + gainStep * static_cast<float>(i + 1), out + 2 * i);
            fixed += fixedStep;
        }
        v.position = pos + v.step * frames;
        return;
    }
    for (int i = 0; i < frames; ++i) {
        if (pos >= end) {
            if (!v.loop) {
                v.ended = true;
                break;
            }
            pos = std::fmod(pos, end);
        }
        const auto i0 = static_cast<int64_t>(pos);
        // The sample after the last is the first when looping, so the seam is read smoothly.
        const int64_t i1 = i0 < last ? i0 + 1 : (v.loop ? 0 : i0);
        const float frac = static_cast<float>(pos - static_cast<double>(i0));
        Read<Channels>(s, i0, i1, frac, v.gainFrom + gainStep * static_cast<float>(i + 1),
                       out + 2 * i);
        pos += v.step;
    }
    if (!v.ended && pos >= end) {
        if (v.loop) {
            pos = std::fmod(pos, end);
        } else {
            v.ended = true;
        }
    }
    v.position = pos;
}

}  // namespace

void MixVoices(std::span<MixVoice> voices, std::span<float> out) {
    std::fill(out.begin(), out.end(), 0.0f);
    const int frames = static_cast<int>(out.size() / 2);
    if (frames == 0) return;
    for (MixVoice& v : voices) {
        if (v.ended) continue;
        if (!v.samples || v.frames <= 0) {
            v.ended = true;
        } else if (v.gainFrom == 0.0f && v.gainTo == 0.0f) {
            Skip(v, frames);
        } else if (v.channels == 2) {
            Accumulate<2>(v, out.data(), frames);
        } else {
            Accumulate<1>(v, out.data(), frames);
        }
    }
}

}  // namespace hideout::detail
