#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/core/Core.h"

namespace hideout {
namespace {

// One device buffer of 10 ms at the mixer's rate.
constexpr int kBufferFrames = AudioMixer::kFrequency / 100;

// A busy moment of a round: the music, footsteps, and effects at assorted pitches, every
// one of them audible (a muted voice costs next to nothing and would flatter the figure).
std::vector<AudioSource*> PlayMany(int count) {
    const char* names[] = {"Music0", "FootstepLoop", "Teleport", "Coin", "Door", "Music2"};
    std::vector<AudioSource*> sources;
    for (int i = 0; i < count; ++i) {
        AudioSource& s = GameObject::Create("Speaker").AddComponent<AudioSource>();
        s.clip = ClipLibrary::Get(names[i % 6]);
        s.loop = true;
        s.volume = 0.2f;
        s.pitch = 0.9f + 0.05f * static_cast<float>(i % 5);  // mostly between samples
        s.Play();
        sources.push_back(&s);
    }
    return sources;
}

void BM_MixBuffer(benchmark::State& state) {
    ClipLibrary::Load();
    Engine engine;
    PlayMany(static_cast<int>(state.range(0)));
    engine.Frame();
    std::vector<float> out(static_cast<size_t>(kBufferFrames) * 2);
    AudioMixer& mixer = AudioMixer::Get();
    for (auto _ : state) {
        mixer.Render(out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["voices"] = mixer.postedVoiceCount();
}
BENCHMARK(BM_MixBuffer)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

// The game thread's share: advancing every source and posting them, once per frame.
void BM_FrameWithPlayingSources(benchmark::State& state) {
    ClipLibrary::Load();
    Engine engine;
    PlayMany(static_cast<int>(state.range(0)));
    for (auto _ : state) engine.Frame();
}
BENCHMARK(BM_FrameWithPlayingSources)->Arg(32)->Unit(benchmark::kMicrosecond);

void BM_SynthesizeLibrary(benchmark::State& state) {
    for (auto _ : state) {
        auto clips = ClipLibrary::Synthesize();
        benchmark::DoNotOptimize(clips.data());
    }
}
BENCHMARK(BM_SynthesizeLibrary)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hideout
