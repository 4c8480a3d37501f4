#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Math.h"

namespace hideout {

namespace {

// Smooths the jump of a square or saw edge over one sample either side of it.
float Blep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

float OnePoleCoefficient(float corner) {
    return 1.0f - std::exp(-Math::TwoPi * corner / AudioClip::kFrequency);
}

}  // namespace

float MidiToFrequency(float note) {
    return 440.0f * std::exp2((note - 69.0f) / 12.0f);
}

SynthBuffer::SynthBuffer(double seconds, int channels, bool seamless)
    : _frames(std::max(1, static_cast<int>(std::lround(seconds * AudioClip::kFrequency)))),
      _channels(channels == 2 ? 2 : 1),
      _seamless(seamless) {
    _data.assign(static_cast<size_t>(_frames) * static_cast<size_t>(_channels), 0.0f);
}

float SynthBuffer::NextNoise() {
    // xorshift32: cheap, and plenty white for hats and footsteps.
    _noise ^= _noise << 13;
    _noise ^= _noise >> 17;
    _noise ^= _noise << 5;
    return static_cast<float>(_noise) * (2.0f / 4294967295.0f) - 1.0f;
}

void SynthBuffer::Add(const Tone& tone, double start) {
    constexpr float fs = static_cast<float>(AudioClip::kFrequency);
    const Envelope& env = tone.envelope;
    const int held = std::max(1, static_cast<int>(tone.duration * fs));
    const int release = std::max(1, static_cast<int>(env.release * fs));
    const int attack = std::max(1, static_cast<int>(env.attack * fs));
    const int total = held + release;
    const int first = static_cast<int>(std::lround(start * fs));

    // Per-sample multipliers instead of exp() in the loop: synthesis runs at start-up.
    const float decayFactor = env.decay > 0.0f ? std::exp(-1.0f / (env.decay * fs)) : 0.0f;
    const float glideFactor =
        tone.glideTo > 0.0f ? std::pow(tone.glideTo / tone.frequency, 1.0f / held) : 1.0f;
    const float lowA = tone.lowPass > 0.0f ? OnePoleCoefficient(tone.lowPass) : 1.0f;
    const float highA = tone.highPass > 0.0f ? OnePoleCoefficient(tone.highPass) : 0.0f;
    const float left = std::min(1.0f, 1.0f - tone.pan);
    const float right = std::min(1.0f, 1.0f + tone.pan);

    float frequency = tone.frequency;
    float phase = 0.0f;  // cycles, 0..1
    float vibratoPhase = 0.0f;
    float excess = 1.0f - env.sustain;  // of the decay, above the sustain level
    float low = 0.0f, high = 0.0f;
    for (int i = 0; i < total; ++i) {
        int at = first + i;
        if (_seamless) {
            at %= _frames;
        } else if (at >= _frames) {
            break;
        }
        if (at < 0) continue;

        float f = frequency;
        if (tone.vibratoDepth > 0.0f) {
            f *= std::exp2(tone.vibratoDepth / 12.0f * std::sin(Math::TwoPi * vibratoPhase));
            vibratoPhase += tone.vibratoRate / fs;
            vibratoPhase -= std::floor(vibratoPhase);
        }
        const float dt = std::min(f / fs, 0.5f);

        float x = 0.0f;
        switch (tone.wave) {
            case Wave::Sine:
                x = std::sin(Math::TwoPi * phase);
                if (tone.second > 0.0f) x += tone.second * std::sin(2.0f * Math::TwoPi * phase);
                if (tone.third > 0.0f) x += tone.third * std::sin(3.0f * Math::TwoPi * phase);
                break;
            case Wave::Triangle: {
                // Starts at 0 rising, like the sine, so a note never opens on a jump.
                const float p = phase + 0.25f;
                x = 1.0f - 4.0f * std::abs(p - std::floor(p) - 0.5f);
                break;
            }
            case Wave::Square: {
                float p2 = phase + 0.5f;
                p2 -= std::floor(p2);
                x = (phase < 0.5f ? 1.0f : -1.0f) + Blep(phase, dt) - Blep(p2, dt);
                break;
            }
            case Wave::Saw:
                x = 2.0f * phase - 1.0f - Blep(phase, dt);
                break;
            case Wave::Noise:
                x = NextNoise();
                break;
        }
        phase += dt;
        phase -= std::floor(phase);
        if (i < held) frequency *= glideFactor;

        low += lowA * (x - low);
        high += highA * (low - high);
        x = low - high;

        float level;
        if (i < attack) {
            level = static_cast<float>(i) / attack;
        } else {
            level = env.sustain + excess;
            excess *= decayFactor;
        }
        if (i >= held) level *= 1.0f - static_cast<float>(i - held + 1) / release;
        x *= level * tone.amplitude;

        if (_channels == 1) {
            _data[static_cast<size_t>(at)] += x;
        } else {
            _data[2 * static_cast<size_t>(at)] += x * left;
            _data[2 * static_cast<size_t>(at) + 1] += x * right;
        }
    }
}

void SynthBuffer::Normalize(float peak) {
    float loudest = 0.0f;
    for (float x : _data) loudest = std::max(loudest, std::abs(x));
    if (loudest <= 0.0f) return;
    const float scale = peak / loudest;
    for (float& x : _data) x *= scale;
}

std::shared_ptr<const AudioClip> SynthBuffer::ToClip(std::string name) && {
    return AudioClip::Create(std::move(name), std::move(_data), _channels);
}

}  // namespace hideout
