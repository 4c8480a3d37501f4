#include "platform/audio/AudioMixer.h"

#include <cstdlib>
#include <filesystem>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"

namespace hideout {

namespace {

void SDLCALL DeviceCallback(void* userdata, Uint8* stream, int bytes) {
    auto* out = reinterpret_cast<float*>(stream);
    static_cast<AudioMixer*>(userdata)->Render(
        std::span<float>(out, static_cast<size_t>(bytes) / sizeof(float)));
}

template <class T>
bool ById(const T& a, const T& b) {
    return a.id < b.id;
}

}  // namespace

AudioMixer::AudioMixer() : _engine(&Engine::Current()) {
    for (Snapshot& slot : _slots) slot.keepAlive.reserve(kMaxVoices);
    _current.reserve(kMaxVoices);
    _previous.reserve(kMaxVoices);
    // The hooks find the mixer again each frame rather than capturing it: the engine keeps
    // hooks until it dies, and its subsystems die first.
    _engine->AddStageHook(FrameStage::Dispatch, [] {
        if (AudioMixer* mixer = Find()) mixer->Advance(Engine::Current().unscaledDeltaTime());
    });
    // Posting at the very end of the frame lets everything the frame did to the sources
    // (tweens of volume, destroys) reach the device together.
    _engine->AddStageHook(FrameStage::Draw, [] {
        if (AudioMixer* mixer = Find()) mixer->Post();
    });
}

AudioMixer::~AudioMixer() {
    CloseDevice();
    // Sources are gone before subsystems; any left over just forget the mixer.
    for (AudioSource* source : _sources) source->_mixer = nullptr;
}

AudioMixer& AudioMixer::Get() {
    return Engine::Current().Subsystem<AudioMixer>();
}

AudioMixer* AudioMixer::Find() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->FindSubsystem<AudioMixer>() : nullptr;
}

// ---------------------------------------------------------------------------------------
// The device

namespace {
// Where nothing could play sound, asking SDL anyway makes the sound library below it print a
// screenful of errors; we would rather say it in our one line. A named driver, a sound server
// socket or a sound card device is taken as a chance worth trying.
bool MightHaveSoundOutput() {
    namespace fs = std::filesystem;
    std::error_code ignored;
    if (const char* driver = std::getenv("SDL_AUDIODRIVER"); driver && *driver) return true;
    if (const char* server = std::getenv("PULSE_SERVER"); server && *server) return true;
    if (fs::exists("/dev/snd", ignored)) return true;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        for (const char* socket : {"pulse/native", "pipewire-0"}) {
            if (fs::exists(fs::path(runtime) / socket, ignored)) return true;
        }
    }
    return false;
}
}  // namespace

bool AudioMixer::OpenDevice(bool headless) {
    if (_device != 0) return true;
    if (headless) {
        ReportNoDevice("headless run");
        return false;
    }
    if (!MightHaveSoundOutput()) {
        ReportNoDevice("no sound card or sound server found");
        return false;
    }
    if (!_sdlAudioStarted) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            ReportNoDevice(std::string("SDL audio unavailable: ") + SDL_GetError());
            return false;
        }
        _sdlAudioStarted = true;
    }
    // The dummy driver accepts any device and plays into nothing; calling that a device would
    // only hide that the run is silent.
    if (const char* driver = SDL_GetCurrentAudioDriver();
        driver && std::strcmp(driver, "dummy") == 0) {
        CloseDevice();
        ReportNoDevice("the dummy audio driver");
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = kFrequency;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kBufferFrames;
    want.callback = DeviceCallback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware wants, so Render always writes
    // float stereo at kFrequency.
    _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (_device == 0) {
        const std::string why = std::string("no output device: ") + SDL_GetError();
        CloseDevice();
        ReportNoDevice(why);
        return false;
    }
    SDL_PauseAudioDevice(_device, 0);
    _soundless = false;
    return true;
}

void AudioMixer::CloseDevice() {
    if (_device != 0) {
        SDL_CloseAudioDevice(_device);  // returns once the callback has finished
        _device = 0;
    }
    if (_sdlAudioStarted) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _sdlAudioStarted = false;
    }
}

void AudioMixer::ReportNoDevice(std::string_view reason) {
    _soundless = true;
    if (_noDeviceReported) return;
    _noDeviceReported = true;
    Debug::Log("Audio: no sound device (" + std::string(reason) +
               "); sources keep playing silently");
}

void AudioMixer::SetMasterVolume(float volume) {
    _masterVolume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

void AudioMixer::ListenWithoutDevice() {
    if (_device == 0) _soundless = false;
}

void AudioMixer::SetFadedOut(bool fadedOut) {
    _fadeTarget = fadedOut ? 0.0f : 1.0f;
}

void AudioMixer::SetPaused(bool paused) {
    if (_paused && !paused) {
        for (AudioSource* source : _sources) source->RenewVoices();
    }
    _paused = paused;
}

// ---------------------------------------------------------------------------------------
// Game thread

void AudioMixer::Register(AudioSource& source) {
    source._mixerSlot = _sources.size();
    _sources.push_back(&source);
}

void AudioMixer::Unregister(AudioSource& source) {
    const size_t slot = source._mixerSlot;
    if (slot >= _sources.size() || _sources[slot] != &source) return;
    _sources[slot] = _sources.back();
    _sources[slot]->_mixerSlot = slot;
    _sources.pop_back();
}

void AudioMixer::Advance(double seconds) {
    // The fade runs on real time whatever else holds the sources, so it always finishes.
    const auto step = static_cast<float>(seconds / kFadeSeconds);
    _fade = _fade < _fadeTarget ? std::min(_fade + step, _fadeTarget)
                                : std::max(_fade - step, _fadeTarget);
    if (_fade == 0.0f) {
        for (AudioSource* source : _sources) source->DropUnlooped();
    }
    if (_paused) return;
    for (AudioSource* source : _sources) source->Advance(seconds);
}

void AudioMixer::AddVoice(uint64_t id, const std::shared_ptr<const AudioClip>& clip, double seconds,
                          double pitch, float gain, bool loop) {
    PostedVoice v;
    v.id = id;
    v.samples = clip->data().data();
    v.frames = clip->samples();
    v.channels = clip->channels();
    v.loop = loop;
    v.position = seconds * clip->frequency();
    v.step = pitch * clip->frequency() / kFrequency;
    v.gain = gain;
    _current.push_back({v, clip});
}

void AudioMixer::Post() {
    _current.clear();
    // Soundless, the sources still keep their state, but no voice is posted: posting reads a
    // clip's samples, which would make them for nobody to hear.
    for (AudioSource* source : _sources)
        source->PostVoices(*this, _masterVolume * _fade, !_paused && !_soundless);
    // Sorted by id, so that finding what stopped here and carrying places over on the device
    // are both single merges.
    std::sort(_current.begin(), _current.end(),
              [](const HeldVoice& a, const HeldVoice& b) { return a.voice.id < b.voice.id; });

    // Voices heard last time and not now fade out on the device rather than stop dead.
    const double now = _engine->unscaledTime();
    auto inCurrent = [this](uint64_t id) {
        auto it = std::lower_bound(_current.begin(), _current.end(), id,
                                   [](const HeldVoice& h, uint64_t i) { return h.voice.id < i; });
        return it != _current.end() && it->voice.id == id;
    };
    std::erase_if(_releasing, [&](const ReleasingVoice& r) {
        return r.until <= now || inCurrent(r.held.voice.id);
    });
    for (const HeldVoice& held : _previous) {
        if (inCurrent(held.voice.id)) continue;
        ReleasingVoice r{held, now + kReleaseSeconds};
        r.held.voice.gain = 0.0f;
        _releasing.push_back(std::move(r));
    }

    Snapshot& slot = _slots[_writeSlot];
    slot.keepAlive.clear();
    slot.count = 0;
    auto add = [&slot](const HeldVoice& held) {
        if (slot.count == kMaxVoices) return;
        slot.voices[slot.count++] = held.voice;
        slot.keepAlive.push_back(held.clip);
    };
    for (const HeldVoice& held : _current) add(held);
    for (const ReleasingVoice& r : _releasing) add(r.held);
    std::sort(slot.voices.begin(), slot.voices.begin() + slot.count, ById<PostedVoice>);
    _postedCount = slot.count;
    _writeSlot =
        _pending.exchange(static_cast<uint8_t>(_writeSlot | kFresh), std::memory_order_acq_rel) & 3;
    _previous.swap(_current);
}

// ---------------------------------------------------------------------------------------
// Device thread

void AudioMixer::Adopt(const Snapshot& snapshot) {
    // Both lists are sorted by id: one merge carries every voice's place over.
    const auto& old = _cursors[_cursorSide];
    auto& next = _cursors[_cursorSide ^ 1];
    const int oldCount = _mixCount;
    int j = 0;
    for (int i = 0; i < snapshot.count; ++i) {
        const PostedVoice& v = snapshot.voices[i];
        while (j < oldCount && old[j].id < v.id) ++j;
        if (j < oldCount && old[j].id == v.id) {
            next[i] = old[j];
        } else {
            // A voice from its start begins at full gain (the clip's own attack shapes it);
            // one joined mid-clip (un-paused, sought) fades in so it does not click.
            next[i] = Cursor{v.id, v.position, v.position == 0.0 ? v.gain : 0.0f, false};
        }
    }
    _cursorSide ^= 1;
    _mixCount = snapshot.count;
}

void AudioMixer::Render(std::span<float> out) {
    if (_pending.load(std::memory_order_acquire) & kFresh) {
        _readSlot =
            _pending.exchange(static_cast<uint8_t>(_readSlot), std::memory_order_acq_rel) & 3;
        Adopt(_slots[_readSlot]);
    }
    const Snapshot& snapshot = _slots[_readSlot];
    auto& cursors = _cursors[_cursorSide];
    for (int i = 0; i < _mixCount; ++i) {
        const PostedVoice& v = snapshot.voices[i];
        const Cursor& c = cursors[i];
        detail::MixVoice& m = _mix[i];
        m.samples = v.samples;
        m.frames = v.frames;
        m.channels = v.channels;
        m.loop = v.loop;
        m.position = c.position;
        m.step = v.step;
        m.gainFrom = c.gain;
        m.gainTo = v.gain;
        m.ended = c.ended;
    }
    detail::MixVoices(std::span<detail::MixVoice>(_mix.data(), static_cast<size_t>(_mixCount)),
                      out);
    _limiter.Process(out);
    for (int i = 0; i < _mixCount; ++i) {
        cursors[i].position = _mix[i].position;
        cursors[i].gain = _mix[i].gainTo;
        cursors[i].ended = _mix[i].ended;
    }
}

}  // namespace hideout
