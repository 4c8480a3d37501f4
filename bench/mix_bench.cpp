#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "BotRound.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/LoudnessMeter.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsStore.h"

// The mix measured, not heard: bot rounds mixed offline by the mixer itself (the device's
// path, limiter included, with no device), and each clip against the music it plays over.
// Figures are counters: integrated loudness (LUFS), peaks (dBFS), samples at full scale.
// Run: build/release/bench/mix_bench (--benchmark_filter=Round for the rounds only).

namespace hideout {
namespace {

constexpr int kRate = AudioMixer::kFrequency;
constexpr double kFrameSeconds = 1.0 / 60;
// After the result: the result's jingle and the panel's first seconds.
constexpr int64_t kTailFrames = 5 * 60;

void Report(benchmark::State& state, const LoudnessMeter& meter) {
    state.counters["lufs"] = meter.integrated();
    state.counters["max_momentary"] = meter.maxMomentary();
    state.counters["sample_peak"] = meter.samplePeak();
    state.counters["true_peak"] = meter.truePeak();
    state.counters["clipped"] = static_cast<double>(meter.clippedSamples());
}

// A bot round from its start panel to five seconds after its result, as a player's device
// would have heard it: after each frame, a frame's worth of samples from the mixer.
void BM_RoundMix(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const char* role = state.range(1) != 0 ? "hide" : "seek";
    const auto seed = static_cast<uint32_t>(state.range(2));
    ClipLibrary::Load();
    auto store = PrefsStore::OpenInMemory();
    PlayerPrefs::SetStore(store.get());
    LoudnessMeter meter(kRate);
    float lowestGain = 1.0f;
    int64_t frames = 0;
    std::vector<float> buffer;
    double owed = 0.0;  // output frames due, so 1/60 s rounds to whole frames evenly
    for (auto _ : state) {
        std::ostringstream out;
        frames = bench::PlayBotRound(
            level, role, seed, out,
            [&] {
                AudioMixer& mixer = AudioMixer::Get();
                mixer.ListenWithoutDevice();
                owed += kFrameSeconds * kRate;
                const auto due = static_cast<size_t>(owed);
                owed -= static_cast<double>(due);
                buffer.resize(2 * due);
                mixer.Render(buffer);
                meter.Add(buffer);
                lowestGain = std::min(lowestGain, mixer.TakeLowestLimiterGain());
            },
            20'000, {}, kTailFrames);
    }
    PlayerPrefs::SetStore(nullptr);
    Report(state, meter);
    state.counters["limited_db"] = 20.0 * std::log10(lowestGain);
    state.counters["seconds"] = meter.seconds();
    state.counters["round_s"] = static_cast<double>(frames) * kFrameSeconds;
    state.SetLabel(std::string(role) + " level " + std::to_string(level) + " seed " +
                   std::to_string(seed));
}
BENCHMARK(BM_RoundMix)
    ->ArgsProduct({{1, 10, 30}, {1, 0}, {1, 2}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// A clip's samples as stereo floats at `gain`.
std::vector<float> Stereo(const AudioClip& clip, float gain = 1.0f) {
    const std::span<const int16_t> data = clip.data();
    std::vector<float> out(2 * static_cast<size_t>(clip.samples()));
    for (size_t i = 0; i < static_cast<size_t>(clip.samples()); ++i) {
        const bool stereo = clip.channels() == 2;
        out[2 * i] = data[stereo ? 2 * i : i] * AudioClip::kSampleScale * gain;
        out[2 * i + 1] = data[stereo ? 2 * i + 1 : i] * AudioClip::kSampleScale * gain;
    }
    return out;
}

// A phone speaker, roughly: nothing much under 400 Hz (a two-pole Butterworth high-pass).
std::vector<float> PhoneSpeaker(std::vector<float> samples) {
    const double k = std::tan(std::numbers::pi * 400.0 / kRate);
    const double norm = 1.0 / (1.0 + std::numbers::sqrt2 * k + k * k);
    const double b0 = norm, b1 = -2.0 * norm, b2 = norm;
    const double a1 = 2.0 * (k * k - 1.0) * norm;
    const double a2 = (1.0 - std::numbers::sqrt2 * k + k * k) * norm;
    for (int c = 0; c < 2; ++c) {
        double z1 = 0.0, z2 = 0.0;
        for (size_t i = static_cast<size_t>(c); i < samples.size(); i += 2) {
            const double x = samples[i];
            const double y = b0 * x + z1;
            z1 = b1 * x - a1 * y + z2;
            z2 = b2 * x - a2 * y;
            samples[i] = static_cast<float>(y);
        }
    }
    return samples;
}

double Integrated(const std::vector<float>& samples) {
    LoudnessMeter meter(kRate);
    meter.Add(samples);
    return meter.integrated();
}

const char* const kBeds[] = {"Music0", "Music1", "Music2"};
const char* const kEffects[] = {"ButtonClick", "Coin",           "LevelCleared", "Death",
                                "SkinSwitch",  "NotEnoughCoins", "Paint",        "Teleport",
                                "Door",        "Catch",          "FootstepLoop", "Win",
                                "SuperWin",    "Lose",           "Jump",         "Countdown",
                                "Release",     "Purchase",       "CoinTick"};

// Each music bed, two loops of it: its loudness, how much of it a phone speaker loses, its
// peak.
void BM_Bed(benchmark::State& state) {
    const auto clip = ClipLibrary::Get(kBeds[state.range(0)]);
    std::vector<float> bed = Stereo(*clip);
    bed.insert(bed.end(), bed.begin(), bed.end());
    for (auto _ : state) benchmark::DoNotOptimize(bed.data());
    LoudnessMeter meter(kRate);
    meter.Add(bed);
    Report(state, meter);
    state.counters["phone_loss_db"] = meter.integrated() - Integrated(PhoneSpeaker(bed));
    state.SetLabel(kBeds[state.range(0)]);
}
BENCHMARK(BM_Bed)->DenseRange(0, 2)->Iterations(1);

// Each effect alone at the level it plays at: its loudest momentary loudness, and how far
// that stands over each bed's (over_MusicN, dB; the aim is at most about 6).
void BM_EffectOverBed(benchmark::State& state) {
    const char* name = kEffects[state.range(0)];
    const auto clip = ClipLibrary::Get(name);
    if (!clip) {
        state.SkipWithError("no such clip");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(clip.get());
    // Short clips are measured with the silence after them, so the 400 ms block fits.
    std::vector<float> effect = Stereo(*clip);
    effect.resize(std::max<size_t>(effect.size(), 2 * kRate / 2), 0.0f);
    LoudnessMeter meter(kRate);
    meter.Add(effect);
    Report(state, meter);
    for (const char* bed : kBeds) {
        std::vector<float> music = Stereo(*ClipLibrary::Get(bed));
        state.counters[std::string("over_") + bed] = meter.maxMomentary() - Integrated(music);
    }
    state.SetLabel(name);
}
BENCHMARK(BM_EffectOverBed)
    ->DenseRange(0, static_cast<int>(std::size(kEffects)) - 1)
    ->Iterations(1);

}  // namespace
}  // namespace hideout
