#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace hideout {

/// The shape of one oscillator cycle. Square and saw are band-limited at their edges, so high
/// notes do not fold back into harsh tones.
enum class Wave { Sine, Triangle, Square, Saw, Noise };

/// Loudness over a note's life. Seconds unless noted.
struct Envelope {
    /// Linear rise from 0 to full; anything above a millisecond keeps the onset from clicking.
    float attack = 0.005f;
    /// Time constant of the fall from full toward `sustain` after the attack.
    float decay = 0.1f;
    /// Level held while the note lasts. 0..1.
    float sustain = 0.0f;
    /// Linear fall to silence once the note's duration is over; it always reaches 0.
    float release = 0.05f;
};

/// One note of an oscillator (or of noise).
struct Tone {
    Wave wave = Wave::Sine;
    /// Pitch at the start. Hz.
    float frequency = 440.0f;
    /// Pitch reached at the end of `duration`, gliding evenly in musical steps; 0 holds
    /// `frequency`. Hz.
    float glideTo = 0.0f;
    /// Seconds before the release starts; the note sounds for duration + release.
    float duration = 0.2f;
    /// Peak level. 0..1.
    float amplitude = 0.5f;
    Envelope envelope;
    /// Vibrato speed (Hz) and width (semitones either way); 0 for none.
    float vibratoRate = 0.0f;
    float vibratoDepth = 0.0f;
    /// Level of the second and third partials relative to the first (Sine only): a touch of
    /// each turns a plain sine into a bell or an organ.
    float second = 0.0f;
    float third = 0.0f;
    /// One-pole low-pass and high-pass corner frequencies; 0 leaves that side open. Hz.
    float lowPass = 0.0f;
    float highPass = 0.0f;
    /// Place between the speakers, -1 left to 1 right; stereo buffers only.
    float pan = 0.0f;
};

/// Pitch of MIDI note `note` (69 is A4, 440 Hz). Hz.
float MidiToFrequency(float note);

/// A buffer notes are added into, then turned into a clip. A seamless buffer wraps every
/// note that runs past its end around to its start, so the clip loops without a seam.
class SynthBuffer {
public:
    /// `seconds` long (whole frames at AudioClip::kFrequency), 1 or 2 channels.
    SynthBuffer(double seconds, int channels = 1, bool seamless = false);

    /// While one of these lives on a thread, the buffers made on that thread only keep their
    /// shape: they hold no samples, Add and Normalize do nothing, and ToClip gives a silent
    /// deferred clip of the right length. A clip's length is known this way for nothing.
    class MeasureOnly {
    public:
        MeasureOnly();
        ~MeasureOnly();
        MeasureOnly(const MeasureOnly&) = delete;
        MeasureOnly& operator=(const MeasureOnly&) = delete;
    };

    /// Adds `tone` starting `start` seconds in.
    void Add(const Tone& tone, double start);
    /// Scales the buffer so its loudest sample is `peak`; a silent buffer stays silent.
    void Normalize(float peak);

    /// Length in sample frames.
    int frames() const { return _frames; }
    /// 1 or 2.
    int channels() const { return _channels; }
    /// The samples so far, interleaved.
    std::span<const float> data() const { return _data; }

    /// The finished clip; the buffer is left empty.
    std::shared_ptr<const AudioClip> ToClip(std::string name) &&;

private:
    float NextNoise();

    std::vector<float> _data;
    int _frames = 0;
    int _channels = 1;
    bool _seamless = false;
    bool _measureOnly = false;
    // A fixed seed: the same clips come out on every run.
    uint32_t _noise = 0x9e3779b9u;
};

}  // namespace hideout
