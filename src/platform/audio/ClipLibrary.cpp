#include "platform/audio/ClipLibrary.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <mutex>
#include <string>

#include "platform/audio/LoudnessMeter.h"
#include "platform/audio/Synth.h"

namespace hideout {

namespace {

// Clips are made to a loudness, not to a peak: the player hears loudness, and one made to a
// peak can stand 15 dB over another. The music beds sit at kBedLoudness (integrated), and
// each effect's loudest 400 ms at its own level over them, no more than about 6 dB, so an
// effect cuts through without jumping out; the master limiter takes what peaks are left
// when several land together. LUFS.
constexpr double kBedLoudness = -17.0;
// The loudest a clip's samples may be made, whatever its loudness asks for.
// Sharp clicks reach it first; 3 dB under full scale keeps them from leaning on the limiter.
constexpr float kMostPeak = 0.7f;

// The plain shapes most sounds are made of; a sound with more to it spells out its Tone.
Tone Note(Wave wave, float midi, float duration, float amplitude, Envelope envelope) {
    // Pitch is given as a MIDI number, where 12 steps are an octave, so recipes write `midi -
    // 12.0f` for the octave below.
    return {.wave = wave,
            .frequency = MidiToFrequency(midi),
            .duration = duration,
            .amplitude = amplitude,
            .envelope = envelope};
}

// The low-pass cutoff comes before the high-pass one, and both are plain floats, so swapped
// arguments still compile. Noise(0.02f, 0.2f, {...}, 3500.0f, 800.0f) keeps roughly the band from
// 800 to 3500 Hz.
Tone Noise(float duration, float amplitude, Envelope envelope, float lowPass, float highPass) {
    return {.wave = Wave::Noise,
            .duration = duration,
            .amplitude = amplitude,
            .envelope = envelope,
            .lowPass = lowPass,
            .highPass = highPass};
}

// A pitch drop from `from` to `to` Hz: the body of kicks, thumps and footfalls.
Tone Thump(float from, float to, float duration, float amplitude, float decay, float release) {
    // Only the second and fourth envelope values come from the caller; the others are fixed so
    // that every drop starts equally hard and dies away without holding.
    return {.frequency = from,
            .glideTo = to,
            .duration = duration,
            .amplitude = amplitude,
            .envelope = {0.001f, decay, 0.0f, release}};
}

// Scales the buffer so it reads `lufs`: its loudest momentary block for an effect, its
// integrated loudness for a loop (a bed is heard as a whole). Short effects are read with
// silence after them, so even a click fills a block, as a meter would hear it in a mix.
std::shared_ptr<const AudioClip> Finish(SynthBuffer& b, const char* name, double lufs,
                                        bool whole = false) {
    const std::span<const float> data = b.data();
    float peak = 0.0f;
    for (float x : data) peak = std::max(peak, std::abs(x));
    if (peak > 0.0f) {
        LoudnessMeter meter(AudioClip::kFrequency);
        std::vector<float> stereo(2 * static_cast<size_t>(b.frames()));
        for (size_t i = 0; i < static_cast<size_t>(b.frames()); ++i) {
            const bool two = b.channels() == 2;
            stereo[2 * i] = data[two ? 2 * i : i];
            stereo[2 * i + 1] = data[two ? 2 * i + 1 : i];
        }
        const size_t block = AudioClip::kFrequency / 2;
        if (stereo.size() < 2 * block) stereo.resize(2 * block, 0.0f);
        meter.Add(stereo);
        const double measured = whole ? meter.integrated() : meter.maxMomentary();
        const auto gain = static_cast<float>(std::pow(10.0, (lufs - measured) / 20.0));
        b.Normalize(std::min(peak * gain, kMostPeak));
    }
    return std::move(b).ToClip(name);
}

// ---------------------------------------------------------------------------------------
// Effects: short, each with its own colour so a player learns them by ear.

std::shared_ptr<const AudioClip> ButtonClick() {
    SynthBuffer b(0.06);
    Tone blip = Thump(1500.0f, 900.0f, 0.012f, 0.6f, 0.015f, 0.03f);
    b.Add(blip, 0.0);
    b.Add(Noise(0.004f, 0.25f, {0.0005f, 0.004f, 0.0f, 0.008f}, 0.0f, 2000.0f), 0.0);
    return Finish(b, "ButtonClick", kBedLoudness - 1.0);
}

std::shared_ptr<const AudioClip> Coin() {
    // The familiar two-step up a fourth, on a softened square.
    SynthBuffer b(0.45);
    const Tone low{.wave = Wave::Square,
                   .frequency = MidiToFrequency(83.0f),
                   .duration = 0.07f,
                   .amplitude = 0.4f,
                   .envelope = {0.002f, 0.2f, 0.6f, 0.01f},
                   .lowPass = 5000.0f};
    b.Add(low, 0.0);
    const Tone high{.wave = Wave::Square,
                    .frequency = MidiToFrequency(88.0f),
                    .duration = 0.1f,
                    .amplitude = 0.4f,
                    .envelope = {0.002f, 0.15f, 0.3f, 0.25f},
                    .lowPass = 5000.0f};
    b.Add(high, 0.07);
    b.Add(Note(Wave::Sine, 100.0f, 0.05f, 0.12f, {0.002f, 0.08f, 0.0f, 0.12f}), 0.07);
    return Finish(b, "Coin", kBedLoudness + 3.0);
}

std::shared_ptr<const AudioClip> LevelCleared() {
    SynthBuffer b(1.3);
    const float arpeggio[] = {72.0f, 76.0f, 79.0f, 84.0f};
    for (int i = 0; i < 4; ++i) {
        const Tone bell{.wave = Wave::Sine,
                        .frequency = MidiToFrequency(arpeggio[i]),
                        .duration = i == 3 ? 0.4f : 0.1f,
                        .amplitude = 0.35f,
                        .envelope = {0.003f, 0.3f, 0.2f, 0.4f},
                        .second = 0.3f,
                        .third = 0.1f};
        b.Add(bell, 0.1 * i);
    }
    for (float chord : {72.0f, 76.0f, 79.0f}) {
        b.Add(Note(Wave::Triangle, chord, 0.45f, 0.12f, {0.05f, 0.4f, 0.5f, 0.4f}), 0.3);
    }
    return Finish(b, "LevelCleared", kBedLoudness + 5.5);
}

std::shared_ptr<const AudioClip> Death() {
    SynthBuffer b(0.9);
    const Tone fall{.wave = Wave::Square,
                    .frequency = 520.0f,
                    .glideTo = 70.0f,
                    .duration = 0.7f,
                    .amplitude = 0.4f,
                    .envelope = {0.005f, 1.0f, 0.6f, 0.15f},
                    .vibratoRate = 9.0f,
                    .vibratoDepth = 0.6f,
                    .lowPass = 2500.0f};
    b.Add(fall, 0.0);
    return Finish(b, "Death", kBedLoudness + 4.5);
}

std::shared_ptr<const AudioClip> SkinSwitch() {
    SynthBuffer b(0.32);
    const Tone rise{.frequency = 500.0f,
                    .glideTo = 1400.0f,
                    .duration = 0.15f,
                    .amplitude = 0.45f,
                    .envelope = {0.005f, 0.2f, 0.5f, 0.1f}};
    b.Add(rise, 0.0);
    b.Add(Noise(0.15f, 0.15f, {0.05f, 0.1f, 0.3f, 0.08f}, 6000.0f, 1500.0f), 0.0);
    b.Add(Note(Wave::Sine, 96.0f, 0.03f, 0.15f, {0.002f, 0.05f, 0.0f, 0.1f}), 0.13);
    return Finish(b, "SkinSwitch", kBedLoudness + 3.5);
}

std::shared_ptr<const AudioClip> NotEnoughCoins() {
    // Two low buzzes, the second lower: a gentle "uh-uh".
    SynthBuffer b(0.45);
    const Tone first{.wave = Wave::Square,
                     .frequency = MidiToFrequency(58.0f),
                     .duration = 0.12f,
                     .amplitude = 0.4f,
                     .envelope = {0.005f, 0.2f, 0.7f, 0.04f},
                     .lowPass = 1500.0f};
    b.Add(first, 0.0);
    const Tone second{.wave = Wave::Square,
                      .frequency = MidiToFrequency(55.0f),
                      .duration = 0.18f,
                      .amplitude = 0.4f,
                      .envelope = {0.005f, 0.2f, 0.7f, 0.06f},
                      .lowPass = 1500.0f};
    b.Add(second, 0.18);
    return Finish(b, "NotEnoughCoins", kBedLoudness + 3.5);
}

std::shared_ptr<const AudioClip> Paint() {
    SynthBuffer b(0.4);
    b.Add(Noise(0.08f, 0.6f, {0.002f, 0.08f, 0.2f, 0.2f}, 1800.0f, 0.0f), 0.0);
    b.Add(Thump(260.0f, 120.0f, 0.1f, 0.4f, 0.08f, 0.08f), 0.0);
    b.Add(Noise(0.02f, 0.2f, {0.002f, 0.02f, 0.0f, 0.05f}, 3500.0f, 800.0f), 0.12);
    return Finish(b, "Paint", kBedLoudness + 2.0);
}

std::shared_ptr<const AudioClip> Teleport() {
    SynthBuffer b(0.72);
    const Tone shimmer{.wave = Wave::Sine,
                       .frequency = 300.0f,
                       .glideTo = 2400.0f,
                       .duration = 0.5f,
                       .amplitude = 0.35f,
                       .envelope = {0.02f, 0.8f, 0.7f, 0.2f},
                       .vibratoRate = 14.0f,
                       .vibratoDepth = 1.0f,
                       .second = 0.4f};
    b.Add(shimmer, 0.0);
    // An octave below, steady: the shimmer's floor.
    const Tone under{.wave = Wave::Triangle,
                     .frequency = 150.0f,
                     .glideTo = 1200.0f,
                     .duration = 0.5f,
                     .amplitude = 0.2f,
                     .envelope = {0.02f, 0.8f, 0.7f, 0.2f},
                     .second = 0.4f};
    b.Add(under, 0.0);
    return Finish(b, "Teleport", kBedLoudness + 3.5);
}

std::shared_ptr<const AudioClip> Door() {
    SynthBuffer b(0.6);
    b.Add(Thump(110.0f, 55.0f, 0.05f, 0.8f, 0.12f, 0.15f), 0.0);
    b.Add(Noise(0.06f, 0.4f, {0.001f, 0.05f, 0.0f, 0.08f}, 700.0f, 0.0f), 0.0);
    const Tone creak{.wave = Wave::Saw,
                     .frequency = 180.0f,
                     .glideTo = 240.0f,
                     .duration = 0.25f,
                     .amplitude = 0.15f,
                     .envelope = {0.05f, 0.3f, 0.6f, 0.1f},
                     .vibratoRate = 25.0f,
                     .vibratoDepth = 0.5f,
                     .lowPass = 1200.0f};
    b.Add(creak, 0.05);
    return Finish(b, "Door", kBedLoudness + 2.0);
}

std::shared_ptr<const AudioClip> Catch() {
    SynthBuffer b(0.5);
    b.Add(Noise(0.01f, 0.3f, {0.001f, 0.02f, 0.0f, 0.03f}, 6000.0f, 300.0f), 0.0);
    Tone up = Note(Wave::Triangle, 76.0f, 0.06f, 0.5f, {0.002f, 0.1f, 0.6f, 0.01f});
    b.Add(up, 0.0);
    const Tone hit{.wave = Wave::Triangle,
                   .frequency = MidiToFrequency(83.0f),
                   .glideTo = MidiToFrequency(81.0f),
                   .duration = 0.2f,
                   .amplitude = 0.5f,
                   .envelope = {0.002f, 0.15f, 0.4f, 0.2f}};
    b.Add(hit, 0.07);
    const Tone edge{.wave = Wave::Square,
                    .frequency = MidiToFrequency(71.0f),
                    .duration = 0.2f,
                    .amplitude = 0.12f,
                    .envelope = {0.002f, 0.1f, 0.2f, 0.15f},
                    .lowPass = 3000.0f};
    b.Add(edge, 0.07);
    return Finish(b, "Catch", kBedLoudness + 5.0);
}

std::shared_ptr<const AudioClip> Win() {
    // A short fanfare: three pick-ups, a held root, then the full chord.
    SynthBuffer b(2.2);
    auto brass = [&b](float midi, float duration, float amplitude, double at, float release) {
        const Tone horn{.wave = Wave::Square,
                        .frequency = MidiToFrequency(midi),
                        .duration = duration,
                        .amplitude = amplitude,
                        .envelope = {0.01f, 0.3f, 0.7f, release},
                        .lowPass = 3500.0f};
        b.Add(horn, at);
        Tone body = Note(Wave::Sine, midi - 12.0f, duration, amplitude * 0.6f,
                         {0.01f, 0.3f, 0.7f, release});
        b.Add(body, at);
    };
    for (int i = 0; i < 3; ++i) brass(67.0f, 0.08f, 0.3f, 0.12 * i, 0.03f);
    brass(72.0f, 0.3f, 0.3f, 0.36, 0.05f);
    for (float chord : {72.0f, 76.0f, 79.0f, 84.0f}) brass(chord, 0.9f, 0.18f, 0.72, 0.5f);
    Tone sparkle = Note(Wave::Sine, 96.0f, 0.05f, 0.1f, {0.002f, 0.1f, 0.0f, 0.3f});
    b.Add(sparkle, 0.72);
    return Finish(b, "Win", kBedLoudness + 5.5);
}

std::shared_ptr<const AudioClip> SuperWin() {
    // Played right after the fanfare: a rising shower of bells over its held chord.
    SynthBuffer b(1.4);
    const float run[] = {84.0f, 88.0f, 91.0f, 96.0f, 100.0f, 103.0f};
    for (int i = 0; i < 6; ++i) {
        const Tone bell{.wave = Wave::Sine,
                        .frequency = MidiToFrequency(run[i]),
                        .duration = 0.05f,
                        .amplitude = 0.25f,
                        .envelope = {0.002f, 0.25f, 0.0f, 0.4f},
                        .second = 0.25f,
                        .third = 0.1f,
                        .pan = -0.5f + 0.2f * i};
        b.Add(bell, 0.75 + 0.06 * i);
    }
    return Finish(b, "SuperWin", kBedLoudness + 4.0);
}

std::shared_ptr<const AudioClip> Lose() {
    // Falling semitones with a sag in each: the classic "you lost" shrug.
    SynthBuffer b(2.0);
    const float notes[] = {67.0f, 66.0f, 65.0f, 64.0f};
    for (int i = 0; i < 4; ++i) {
        const bool last = i == 3;
        const Tone t{.wave = Wave::Triangle,
                     .frequency = MidiToFrequency(notes[i]),
                     .glideTo = MidiToFrequency(notes[i] - 0.5f),
                     .duration = last ? 0.6f : 0.25f,
                     .amplitude = 0.45f,
                     .envelope = {0.01f, 0.4f, 0.6f, last ? 0.3f : 0.08f},
                     .vibratoRate = last ? 5.0f : 0.0f,
                     .vibratoDepth = last ? 0.3f : 0.0f};
        b.Add(t, 0.35 * i);
        // The same sag an octave down, on a sine.
        const Tone body{.wave = Wave::Sine,
                        .frequency = MidiToFrequency(notes[i] - 12.0f),
                        .glideTo = MidiToFrequency(notes[i] - 12.5f),
                        .duration = t.duration,
                        .amplitude = 0.25f,
                        .envelope = t.envelope,
                        .vibratoRate = t.vibratoRate,
                        .vibratoDepth = t.vibratoDepth};
        b.Add(body, 0.35 * i);
    }
    return Finish(b, "Lose", kBedLoudness + 5.0);
}

std::shared_ptr<const AudioClip> Jump() {
    // A quick upward sweep with a soft push of air under it.
    SynthBuffer b(0.3);
    const Tone sweep{.wave = Wave::Square,
                     .frequency = 300.0f,
                     .glideTo = 900.0f,
                     .duration = 0.12f,
                     .amplitude = 0.3f,
                     .envelope = {0.003f, 0.1f, 0.4f, 0.08f},
                     .lowPass = 3000.0f};
    b.Add(sweep, 0.0);
    b.Add(Noise(0.06f, 0.15f, {0.005f, 0.05f, 0.0f, 0.05f}, 3000.0f, 600.0f), 0.0);
    return Finish(b, "Jump", kBedLoudness + 2.0);
}

std::shared_ptr<const AudioClip> Countdown() {
    // A dry woodblock tock, one a second while the hiders run: a clock, not an alarm.
    SynthBuffer b(0.15);
    const Tone block{.wave = Wave::Sine,
                     .frequency = MidiToFrequency(84.0f),
                     .glideTo = MidiToFrequency(82.0f),
                     .duration = 0.01f,
                     .amplitude = 0.5f,
                     .envelope = {0.003f, 0.05f, 0.0f, 0.06f},
                     .third = 0.3f};
    b.Add(block, 0.0);
    b.Add(Noise(0.004f, 0.08f, {0.001f, 0.005f, 0.0f, 0.01f}, 6000.0f, 2500.0f), 0.0);
    return Finish(b, "Countdown", kBedLoudness);
}

std::shared_ptr<const AudioClip> Release() {
    // The seeker is out: a quick rising whistle over a thump, like a starting signal.
    SynthBuffer b(0.6);
    const Tone whistle{.wave = Wave::Triangle,
                       .frequency = MidiToFrequency(79.0f),
                       .glideTo = MidiToFrequency(91.0f),
                       .duration = 0.25f,
                       .amplitude = 0.4f,
                       .envelope = {0.01f, 0.3f, 0.7f, 0.2f},
                       .vibratoRate = 12.0f,
                       .vibratoDepth = 0.2f};
    b.Add(whistle, 0.0);
    b.Add(Thump(180.0f, 90.0f, 0.05f, 0.2f, 0.06f, 0.08f), 0.0);
    b.Add(Noise(0.2f, 0.08f, {0.02f, 0.2f, 0.3f, 0.1f}, 8000.0f, 3000.0f), 0.05);
    return Finish(b, "Release", kBedLoudness + 4.0);
}

std::shared_ptr<const AudioClip> Purchase() {
    // Paid: a register's ring, two bright bells a sixth apart over a short jingle of noise.
    SynthBuffer b(0.7);
    for (int i = 0; i < 2; ++i) {
        const Tone bell{.wave = Wave::Sine,
                        .frequency = MidiToFrequency(i == 0 ? 88.0f : 97.0f),
                        .duration = 0.05f,
                        .amplitude = 0.35f,
                        .envelope = {0.002f, 0.25f, 0.0f, 0.35f},
                        .second = 0.3f,
                        .third = 0.2f};
        b.Add(bell, 0.08 * i);
    }
    b.Add(Noise(0.06f, 0.15f, {0.002f, 0.05f, 0.2f, 0.08f}, 9000.0f, 4000.0f), 0.0);
    return Finish(b, "Purchase", kBedLoudness + 4.0);
}

std::shared_ptr<const AudioClip> CoinTick() {
    // One step of a counting total: a tiny bright blip that can repeat fast without tiring.
    SynthBuffer b(0.06);
    const Tone blip{.wave = Wave::Square,
                    .frequency = MidiToFrequency(95.0f),
                    .duration = 0.008f,
                    .amplitude = 0.3f,
                    .envelope = {0.001f, 0.015f, 0.0f, 0.02f},
                    .lowPass = 7000.0f};
    b.Add(blip, 0.0);
    return Finish(b, "CoinTick", kBedLoudness - 3.0);
}

std::shared_ptr<const AudioClip> FootstepLoop() {
    // Two steps, each a soft scuff over a low thud; the second a shade darker so a long walk
    // does not sound like a machine.
    SynthBuffer b(0.5, 1, true);
    const float cutoffs[] = {900.0f, 750.0f};
    for (int i = 0; i < 2; ++i) {
        const double at = 0.06 + 0.25 * i;
        b.Add(Noise(0.03f, 0.7f, {0.002f, 0.04f, 0.0f, 0.05f}, cutoffs[i], 80.0f), at);
        b.Add(Thump(95.0f, 60.0f, 0.03f, 0.5f, 0.04f, 0.05f), at);
    }
    return Finish(b, "FootstepLoop", kBedLoudness - 3.0);
}

// ---------------------------------------------------------------------------------------
// Music: whole bars at a tempo whose beat is a whole number of samples, drawn into a
// seamless buffer, so the loop point falls on a bar line and tails ring into the start.

struct Bar {
    float root;      // bass note
    float chord[3];  // voicing around the fourth octave
};

// Positions count from the start of the piece, not of the bar: beat 16 is the first beat of the
// fifth bar. `beats` is the written length, which Melody shortens when it plays the note.
struct MelodyNote {
    float beat;  // from the start of the piece
    float beats;
    float midi;
};

class Score {
public:
    Score(int bpm, int bars) : _beat(60.0 / bpm), _buffer(_beat * 4 * bars, 2, true) {}
    double beat() const { return _beat; }
    void Add(const Tone& t, double beatAt) { _buffer.Add(t, beatAt * _beat); }
    std::shared_ptr<const AudioClip> Finish(const char* name, double lufs = kBedLoudness) {
        return hideout::Finish(_buffer, name, lufs, true);
    }

private:
    // Must stay declared before _buffer: members are initialized in declaration order, and the
    // buffer's length is computed from this one.
    double _beat;
    SynthBuffer _buffer;
};

void Kick(Score& s, double beat, float amplitude) {
    s.Add(Thump(130.0f, 45.0f, 0.06f, amplitude, 0.06f, 0.08f), beat);
}

// `pan` places the hat to one side; the recipes put it opposite their main offbeat or lead part or
// leave it slightly off centre.
void Hat(Score& s, double beat, float amplitude, float pan) {
    s.Add({.wave = Wave::Noise,
           .duration = 0.01f,
           .amplitude = amplitude,
           .envelope = {0.001f, 0.01f, 0.0f, 0.03f},
           .highPass = 7000.0f,
           .pan = pan},
          beat);
}

// Plays a line of single notes with one sound. `voice` supplies wave, envelope, filters and pan;
// its frequency and duration are replaced for every note, so changing those two in a caller's
// voice has no effect.
void Melody(Score& s, std::span<const MelodyNote> notes, const Tone& voice) {
    for (const MelodyNote& n : notes) {
        Tone t = voice;
        t.frequency = MidiToFrequency(n.midi);
        // Sounding for 80% of the written length separates repeated notes. One beat at 120 bpm is
        // 0.5 s and sounds for 0.4 s before its release.
        t.duration = static_cast<float>(n.beats * s.beat()) * 0.8f;
        s.Add(t, n.beat);
    }
}

// Bright and bouncy: the menu and the shop.
std::shared_ptr<const AudioClip> Music0() {
    const Bar bars[8] = {{48, {60, 64, 67}}, {43, {59, 62, 67}}, {45, {60, 64, 69}},
                         {41, {60, 65, 69}}, {48, {60, 64, 67}}, {43, {59, 62, 67}},
                         {41, {60, 65, 69}}, {43, {59, 62, 67}}};
    const MelodyNote melody[] = {
        {0, 1, 76},      {1, 1, 79},      {2, 0.5, 76},    {2.5, 0.5, 74},  {3, 1, 72},
        {4, 1, 74},      {5, 1, 71},      {6, 1, 74},      {7, 1, 79},      {8, 1, 72},
        {9, 1, 76},      {10, 1.5, 81},   {11.5, 0.5, 79}, {12, 1, 77},     {13, 0.5, 76},
        {13.5, 0.5, 74}, {14, 2, 72},     {16, 0.5, 76},   {16.5, 0.5, 76}, {17, 1, 79},
        {18, 1, 84},     {19, 1, 79},     {20, 1, 83},     {21, 0.5, 81},   {21.5, 0.5, 79},
        {22, 2, 74},     {24, 1, 81},     {25, 1, 79},     {26, 1, 77},     {27, 1, 76},
        {28, 1.5, 74},   {29.5, 0.5, 76}, {30, 1, 74},     {31, 1, 71}};
    Score s(120, 8);
    for (int bar = 0; bar < 8; ++bar) {
        const Bar& b = bars[bar];
        const double at = 4.0 * bar;
        const float bassline[4] = {0, 12, 7, 12};
        for (int i = 0; i < 8; ++i) {
            const Tone bass{.wave = Wave::Sine,
                            .frequency = MidiToFrequency(b.root + bassline[i % 4]),
                            .duration = 0.18f,
                            .amplitude = 0.2f,
                            .envelope = {0.004f, 0.15f, 0.4f, 0.05f},
                            .second = 0.8f,
                            .third = 0.3f};
            s.Add(bass, at + 0.5 * i);
        }
        const int arp[8] = {0, 1, 2, 1, 0, 1, 2, 1};
        for (int i = 0; i < 8; ++i) {
            const Tone pluck{.wave = Wave::Triangle,
                             .frequency = MidiToFrequency(b.chord[arp[i]] + 12.0f),
                             .duration = 0.05f,
                             .amplitude = 0.2f,
                             .envelope = {0.002f, 0.12f, 0.0f, 0.08f},
                             .pan = 0.35f};
            s.Add(pluck, at + 0.5 * i);
        }
        for (int beat = 0; beat < 4; ++beat) {
            if (beat % 2 == 0) Kick(s, at + beat, 0.2f);
            Hat(s, at + beat + 0.5, 0.12f, 0.2f);
        }
    }
    const Tone lead{.wave = Wave::Square,
                    .frequency = MidiToFrequency(72.0f),
                    .duration = 0.2f,
                    .amplitude = 0.22f,
                    .envelope = {0.005f, 0.2f, 0.6f, 0.06f},
                    .lowPass = 4000.0f,
                    .pan = -0.25f};
    Melody(s, melody, lead);
    return s.Finish("Music0");
}

// Hushed and a little uneasy: hiding.
std::shared_ptr<const AudioClip> Music1() {
    const Bar bars[4] = {
        {33, {57, 60, 64}}, {29, {57, 60, 65}}, {38, {57, 62, 65}}, {40, {56, 59, 64}}};
    const MelodyNote melody[] = {{0, 1, 76},   {1.5, 0.5, 81}, {2, 1, 76},    {3, 1, 72},
                                 {4, 1.5, 77}, {5.5, 0.5, 76}, {6, 1, 72},    {7, 1, 69},
                                 {8, 1, 74},   {9, 1, 77},     {10, 1.5, 81}, {11.5, 0.5, 77},
                                 {12, 1, 76},  {13, 1, 80},    {14, 1, 83},   {15, 1, 80}};
    Score s(100, 4);
    for (int bar = 0; bar < 4; ++bar) {
        const Bar& b = bars[bar];
        const double at = 4.0 * bar;
        const float pans[3] = {-0.3f, 0.0f, 0.3f};
        for (int i = 0; i < 3; ++i) {
            const Tone pad{.wave = Wave::Sine,
                           .frequency = MidiToFrequency(b.chord[i]),
                           .duration = static_cast<float>(4 * s.beat()) - 0.3f,
                           .amplitude = 0.1f,
                           .envelope = {0.4f, 1.0f, 0.7f, 0.6f},
                           .second = 0.2f,
                           .third = 0.1f,
                           .pan = pans[i]};
            s.Add(pad, at);
        }
        for (int half = 0; half < 2; ++half) {
            Tone bass = Note(Wave::Sine, b.root + 12.0f, static_cast<float>(1.8 * s.beat()), 0.16f,
                             {0.01f, 0.8f, 0.5f, 0.2f});
            bass.second = 0.7f;
            bass.third = 0.3f;
            s.Add(bass, at + 2.0 * half);
        }
        for (int beat = 0; beat < 4; ++beat) Hat(s, at + beat, 0.07f, -0.2f);
    }
    const Tone bell{.wave = Wave::Sine,
                    .frequency = MidiToFrequency(72.0f),
                    .duration = 0.2f,
                    .amplitude = 0.3f,
                    .envelope = {0.003f, 0.5f, 0.0f, 0.4f},
                    .second = 0.3f,
                    .third = 0.15f,
                    .pan = 0.2f};
    Melody(s, melody, bell);
    return s.Finish("Music1");
}

// Driving: the seeker is on the hunt.
std::shared_ptr<const AudioClip> Music2() {
    const Bar bars[8] = {{40, {64, 67, 71}}, {40, {64, 67, 71}}, {36, {64, 67, 72}},
                         {38, {66, 69, 74}}, {40, {64, 67, 71}}, {40, {64, 67, 71}},
                         {36, {64, 67, 72}}, {35, {66, 71, 75}}};
    const MelodyNote counter[] = {{16, 2, 83}, {18, 2, 81}, {20, 2, 79}, {22, 2, 78},
                                  {24, 2, 76}, {26, 2, 79}, {28, 2, 78}, {30, 2, 75}};
    Score s(150, 8);
    for (int bar = 0; bar < 8; ++bar) {
        const Bar& b = bars[bar];
        const double at = 4.0 * bar;
        for (int i = 0; i < 8; ++i) {
            const Tone bass{.wave = Wave::Saw,
                            .frequency = MidiToFrequency(b.root + (i == 7 ? 12.0f : 0.0f)),
                            .duration = 0.12f,
                            .amplitude = 0.16f,
                            .envelope = {0.003f, 0.1f, 0.5f, 0.04f},
                            .lowPass = 2000.0f};
            s.Add(bass, at + 0.5 * i);
        }
        const int riff[8] = {0, 2, 1, 2, 0, 2, 1, 2};
        for (int i = 0; i < 8; ++i) {
            const Tone stab{.wave = Wave::Square,
                            .frequency = MidiToFrequency(b.chord[riff[i]] + 12.0f),
                            .duration = 0.06f,
                            .amplitude = 0.18f,
                            .envelope = {0.002f, 0.08f, 0.3f, 0.04f},
                            .lowPass = 3000.0f,
                            .pan = 0.3f};
            s.Add(stab, at + 0.5 * i);
        }
        for (int beat = 0; beat < 4; ++beat) {
            Kick(s, at + beat, 0.22f);
            if (beat % 2 == 1) {
                s.Add(Noise(0.04f, 0.25f, {0.001f, 0.06f, 0.0f, 0.08f}, 5000.0f, 1000.0f),
                      at + beat);
            }
            Hat(s, at + beat + 0.5, 0.06f, -0.2f);
        }
    }
    const Tone line{.wave = Wave::Triangle,
                    .frequency = MidiToFrequency(72.0f),
                    .duration = 0.2f,
                    .amplitude = 0.18f,
                    .envelope = {0.05f, 0.5f, 0.7f, 0.2f},
                    .vibratoRate = 5.0f,
                    .vibratoDepth = 0.15f,
                    .pan = -0.3f};
    Melody(s, counter, line);
    return s.Finish("Music2");
}

// The spooky main track: a slow minor walk with an organ on top.
constexpr int kHalloweenTempo = 96;
// Both Halloween recipes size their Score from these two constants, so the clips are equally long
// (16 beats of 0.625 s, 10 s) and stay aligned when looped together. The note tables are written
// for four bars, so a new count needs new notes in both recipes.
constexpr int kHalloweenBars = 4;

std::shared_ptr<const AudioClip> MusicHalloween() {
    const Bar bars[kHalloweenBars] = {
        {45, {57, 60, 64}}, {41, {57, 60, 65}}, {43, {55, 59, 62}}, {40, {56, 59, 64}}};
    Score s(kHalloweenTempo, kHalloweenBars);
    for (int bar = 0; bar < kHalloweenBars; ++bar) {
        const Bar& b = bars[bar];
        const double at = 4.0 * bar;
        for (int beat = 0; beat < 4; ++beat) {
            const Tone bass{.wave = Wave::Triangle,
                            .frequency = MidiToFrequency(b.root + (beat == 3 ? 7.0f : 0.0f)),
                            .duration = 0.4f,
                            .amplitude = 0.2f,
                            .envelope = {0.01f, 0.3f, 0.4f, 0.1f}};
            s.Add(bass, at + beat);
            if (beat % 2 == 0) Kick(s, at + beat, 0.18f);
        }
        for (int i = 0; i < 3; ++i) {
            const Tone organ{.wave = Wave::Sine,
                             .frequency = MidiToFrequency(b.chord[i]),
                             .duration = 2.2f,
                             .amplitude = 0.13f,
                             .envelope = {0.2f, 1.0f, 0.7f, 0.3f},
                             .vibratoRate = 4.0f,
                             .vibratoDepth = 0.1f,
                             .second = 0.4f,
                             .third = 0.2f};
            s.Add(organ, at);
        }
    }
    return s.Finish("MusicHalloween");
}

// Laid over the spooky track, in its tempo and length: high bells a listener can do without.
std::shared_ptr<const AudioClip> MusicHalloweenSupp() {
    const MelodyNote bells[] = {{0, 1, 81}, {2, 1, 84},  {4, 1, 81},  {6, 1, 77},
                                {8, 1, 79}, {10, 1, 83}, {12, 1, 80}, {14, 2, 76}};
    Score s(kHalloweenTempo, kHalloweenBars);
    const Tone bell{.wave = Wave::Sine,
                    .frequency = MidiToFrequency(81.0f),
                    .duration = 0.3f,
                    .amplitude = 0.15f,
                    .envelope = {0.002f, 0.5f, 0.0f, 0.8f},
                    .second = 0.3f,
                    .third = 0.15f,
                    .pan = 0.4f};
    Melody(s, bells, bell);
    return s.Finish("MusicHalloweenSupp", kBedLoudness - 6.0);
}

using Maker = std::shared_ptr<const AudioClip> (*)();

// `name` is what Get compares against. The recipe passes its own name to Finish, and that one ends
// up on the clip, so a rename has to touch both.
struct Entry {
    const char* name;
    Maker make;
};

// Every clip by name. Each is made on its first Get, so a scene that needs two clips does not
// wait for the music of every other scene.
constexpr Entry kClips[] = {
    {"ButtonClick", ButtonClick},
    {"Coin", Coin},
    {"LevelCleared", LevelCleared},
    {"Death", Death},
    {"SkinSwitch", SkinSwitch},
    {"NotEnoughCoins", NotEnoughCoins},
    {"Paint", Paint},
    {"Teleport", Teleport},
    {"Door", Door},
    {"Catch", Catch},
    {"FootstepLoop", FootstepLoop},
    {"Win", Win},
    {"SuperWin", SuperWin},
    {"Lose", Lose},
    {"Jump", Jump},
    {"Countdown", Countdown},
    {"Release", Release},
    {"Purchase", Purchase},
    {"CoinTick", CoinTick},
    {"Music0", Music0},
    {"Music1", Music1},
    {"Music2", Music2},
    {"MusicHalloween", MusicHalloween},
    {"MusicHalloweenSupp", MusicHalloweenSupp},
};
// Sizes the slot array from the table, so a new row in kClips gets its slot without further
// changes.
constexpr size_t kClipCount = std::size(kClips);

// Shares its index with the matching kClips row. `clip` is written only inside the call_once on
// `made`.
struct Slot {
    std::once_flag made;
    std::shared_ptr<const AudioClip> clip;
};

// One slot per clip, filled once by whichever thread asks first; a second asker of the same
// clip waits for it, askers of other clips do not.
std::array<Slot, kClipCount>& Slots() {
    // Constructed on the first call, which the language makes safe across threads. The array is
    // built in place and returned by reference because a once_flag can be neither copied nor
    // moved.
    static std::array<Slot, kClipCount> slots;
    return slots;
}

// A clip's length is settled by running its recipe with the buffers measuring only; its
// samples wait for the first read, so a run that sounds nothing makes nothing.
const std::shared_ptr<const AudioClip>& Made(size_t index) {
    Slot& slot = Slots()[index];
    // Later callers skip the block and read slot.clip without a lock, since nothing writes it
    // again. If the recipe throws, the flag stays unset and the next caller tries again. A recipe
    // must not ask the library for its own clip, as it would wait on itself here.
    std::call_once(slot.made, [&] {
        std::shared_ptr<const AudioClip> shape;
        {
            // Measuring lasts only for this inner scope, so it has ended before the deferred clip
            // is created.
            SynthBuffer::MeasureOnly measuring;
            shape = kClips[index].make();
        }
        // The slot then stays null for good: the flag counts as done, and Get returns nullptr for
        // this name from then on.
        if (!shape) return;
        // The lambda runs after this function has returned, so it captures the index by value. It
        // repeats the recipe in full, which therefore has to give the same length and channel
        // count as the measuring run.
        slot.clip = AudioClip::CreateDeferred(shape->name(), shape->samples(), shape->channels(),
                                              [index] { return kClips[index].make(); });
    });
    return slot.clip;
}

}  // namespace

// Returns new clips in table order on each call, independent of the ones Get shares.
std::vector<std::shared_ptr<const AudioClip>> ClipLibrary::Synthesize() {
    std::vector<std::shared_ptr<const AudioClip>> clips;
    clips.reserve(kClipCount);
    for (const Entry& entry : kClips) clips.push_back(entry.make());
    return clips;
}

// Reading data() is done for its effect: it makes the samples now, so later playback does not have
// to wait for them.
void ClipLibrary::Load() {
    for (size_t i = 0; i < kClipCount; ++i) {
        if (const auto& clip = Made(i)) (void)clip->data();
    }
}

// Names must match exactly, including case. An unknown name gives nullptr, which ClipAsset passes
// on as no clip. Repeated calls for one name share the same clip, and finding it does not
// synthesize its samples.
std::shared_ptr<const AudioClip> ClipLibrary::Get(std::string_view name) {
    for (size_t i = 0; i < kClipCount; ++i) {
        if (name == kClips[i].name) return Made(i);
    }
    return nullptr;
}

}  // namespace hideout
