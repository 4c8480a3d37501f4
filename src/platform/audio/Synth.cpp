#include "platform/audio/Synth.h"

#include <algorithm>
#include <array>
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

// A sine cycle as a table read between entries: the synthesis of every clip used to spend a
// fifth of its time in sinf. Linear reads off 4096 steps stray by under 1e-6.
constexpr int kSineSteps = 4096;

struct SineTable {
    std::array<float, kSineSteps + 1> at{};
    SineTable() {
        for (int i = 0; i <= kSineSteps; ++i)
            at[static_cast<size_t>(i)] =
                static_cast<float>(std::sin(2.0 * 3.14159265358979323846 * i / kSineSteps));
    }
};

// `cycles` >= 0; whole cycles are dropped by the index mask (cheaper than floor, which is a
// library call on our baseline x86-64 target).
float SineOfCycle(float cycles) {
    static const SineTable table;
    const float x = cycles * kSineSteps;
    const int whole = static_cast<int>(x);
    const float f = x - static_cast<float>(whole);
    const size_t i = static_cast<size_t>(whole & (kSineSteps - 1));
    const float a = table.at[i];
    return a + f * (table.at[i + 1] - a);
}

// Buffers made on this thread while a MeasureOnly lives.
thread_local int t_measuring = 0;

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
      _seamless(seamless),
      _measureOnly(t_measuring > 0) {
    if (_measureOnly) return;
    _data.assign(static_cast<size_t>(_frames) * static_cast<size_t>(_channels), 0.0f);
}

SynthBuffer::MeasureOnly::MeasureOnly() {
    ++t_measuring;
}

SynthBuffer::MeasureOnly::~MeasureOnly() {
    --t_measuring;
}

float SynthBuffer::NextNoise() {
    // xorshift32: cheap, and plenty white for hats and footsteps.
    _noise ^= _noise << 13;
    _noise ^= _noise >> 17;
    _noise ^= _noise << 5;
    return static_cast<float>(_noise) * (2.0f / 4294967295.0f) - 1.0f;
}

void SynthBuffer::Add(const Tone& tone, double start) {
    if (_measureOnly) return;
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
            f *= std::exp2(tone.vibratoDepth / 12.0f * SineOfCycle(vibratoPhase));
            vibratoPhase += tone.vibratoRate / fs;
            if (vibratoPhase >= 1.0f) vibratoPhase -= 1.0f;
        }
        const float dt = std::min(f / fs, 0.5f);

        float x = 0.0f;
        switch (tone.wave) {
            case Wave::Sine:
                x = SineOfCycle(phase);
                if (tone.second > 0.0f) x += tone.second * SineOfCycle(2.0f * phase);
                if (tone.third > 0.0f) x += tone.third * SineOfCycle(3.0f * phase);
                break;
            case Wave::Triangle: {
                // Starts at 0 rising, like the sine, so a note never opens on a jump.
                const float p = phase + 0.25f;
                x = 1.0f - 4.0f * std::abs((p >= 1.0f ? p - 1.0f : p) - 0.5f);
                break;
            }
            case Wave::Square: {
                float p2 = phase + 0.5f;
                if (p2 >= 1.0f) p2 -= 1.0f;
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
        phase += dt;  // dt is at most half a cycle: one wrap at most
        if (phase >= 1.0f) phase -= 1.0f;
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
    if (_measureOnly) {
        // Silent until read: whoever measured knows how to make the real one.
        const int frames = _frames, channels = _channels;
        return AudioClip::CreateDeferred(std::move(name), _frames, _channels, [frames, channels] {
            return AudioClip::Create(
                "silence",
                std::vector<float>(static_cast<size_t>(frames) * static_cast<size_t>(channels)),
                channels);
        });
    }
    return AudioClip::Create(std::move(name), std::move(_data), _channels);
}

}  // namespace hideout
