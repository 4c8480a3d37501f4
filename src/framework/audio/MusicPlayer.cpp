/*
 * Puts a clip on the main source, plays it and moves its volume over time. Choosing a main clip
 * clears the started mark, so the finished test stays false until that clip is played. Both fades
 * are coroutines sharing one handle, so a new fade replaces the running one instead of both
 * writing the volume each frame. They also share the recorded volume: a completed fade-out leaves
 * 0 there, which the next fade-in reads as a call for full volume.
 */
#include "framework/audio/MusicPlayer.h"

#include <algorithm>
#include <cmath>

namespace hideout {

void MusicPlayer::Awake() {
    KX_PersistentSingleton<MusicPlayer>::Awake();
    if (audioSource) audioSource->playOnAwake = false;
}

void MusicPlayer::OnDisable() {
    StopFade();
    KX_PersistentSingleton<MusicPlayer>::OnDisable();
}

void MusicPlayer::SetupAudioMusic(MUSIC_TYPE tYPE) {
    if (!audioSource) return;
    const ClipAsset* track = &musicHome;
    switch (tYPE) {
        case MUSIC_TYPE::GAME:
            track = &musicGame;
            break;
        case MUSIC_TYPE::GAME_HALLOWEEN:
            track = &musicHomeHalloween;
            break;
        case MUSIC_TYPE::GAME_BOSS:
            track = &musicGameBoss;
            break;
        // HOME and GAME_HALLOWEEN_SUPP end up here and keep the home track preset above.
        default:
            break;
    }
    audioSource->clip = track->Get();
    isReady = audioSource->clip != nullptr;
    _started = false;
}

void MusicPlayer::SetupAudioSupp(MUSIC_TYPE /*tYPE*/) {
    if (audioSourceSupp) audioSourceSupp->clip = musicHomeHalloweenSupp.Get();
}

void MusicPlayer::PlayMusic() {
    if (!SoundIsOn() || !audioSource) return;
    audioSource->Play();
    _started = true;
}

void MusicPlayer::PlayMusicSupp() {
    if (!SoundIsOn() || !audioSourceSupp) return;
    audioSourceSupp->Play();
}

void MusicPlayer::PauseMusic() {
    if (audioSource) audioSource->Pause();
}

void MusicPlayer::SetSpeed(float speed) {
    // Only the upper end is limited: 4.0 becomes 3.0, while 0.5 is kept.
    if (audioSource) audioSource->pitch = std::min(speed, kMaxSpeed);
}

void MusicPlayer::UpdateMusicLength() {
    musicLength = audioSource && audioSource->clip ? audioSource->clip->length() : 0.0f;
}

void MusicPlayer::SetPosition(float position, bool andStop) {
    if (!audioSource) return;
    audioSource->SetTime(position);
    if (andStop) {
        audioSource->Pause();
    } else {
        // Goes through the sound setting, so with sound off the seek moves the position without
        // starting playback.
        PlayMusic();
    }
}

float MusicPlayer::GetPosition() const {
    return audioSource ? audioSource->time() : 0.0f;
}

void MusicPlayer::SetVolume(float volume) {
    if (audioSource) audioSource->volume = volume;
    currVolume = volume;
}

bool MusicPlayer::IsPlaying() const {
    return audioSource && audioSource->isPlaying();
}

bool MusicPlayer::IsFinished() const {
    return _started && audioSource && !audioSource->isPlaying() && !audioSource->isPaused();
}

void MusicPlayer::SmoothPause(float sec, bool resetPosition) {
    StopFade();
    fadeRoutine = StartCoroutine(IEFadeOut(sec, resetPosition));
}

void MusicPlayer::SmoothPlay(float sec) {
    StopFade();
    fadeRoutine = StartCoroutine(IEFadeIn(sec));
}

float MusicPlayer::FadeStep(float sec) {
    // A fade started in a frame with no time passed (the first frame of a run) would never
    // end; such a frame counts as a frame at the usual rate.
    const float frame = Time::unscaledDeltaTime();
    // Divides by `sec`, so both fades rule out zero and below first. A 0.02 s frame and a 0.5 s
    // fade give 0.04, about 25 frames.
    return (frame > 0.0f ? frame : static_cast<float>(Engine::kDefaultFrameDelta)) / sec;
}

void MusicPlayer::StopFade() {
    StopCoroutine(fadeRoutine);
    fadeRoutine = {};
}

Routine MusicPlayer::IEFadeOut(float sec, bool resetPosition) {
    // Kept apart because SetVolume overwrites currVolume on each step.
    const float from = currVolume;
    if (sec > 0.0f) {
        const float step = FadeStep(sec);
        for (float t = 0.0f; t < 1.0f;) {
            t += step;
            // The cap stops the last step from overshooting below zero: steps of 0.4 leave 0.6,
            // 0.2, then 0 of the starting volume.
            SetVolume(from * (1.0f - std::min(t, 1.0f)));
            co_await NextFrame();
        }
    }
    PauseMusic();
    SetVolume(0.0f);
    // Faded out to be started over: left at the start, silent, until someone plays it.
    if (resetPosition) {
        if (MusicPlayer* player = Instance()) player->SetPosition(0.0f, true);
    }
}

Routine MusicPlayer::IEFadeIn(float sec) {
    PlayMusic();
    PlayMusicSupp();
    if (!SoundIsOn()) {
        SetVolume(0.0f);
        co_return;
    }
    // Read before the loop's first SetVolume changes it; 0.6 stays the target, 0 turns into 1.
    const float to = std::abs(currVolume) < 1e-4f ? 1.0f : currVolume;
    if (sec <= 0.0f) {
        SetVolume(to);
        co_return;
    }
    const float step = FadeStep(sec);
    for (float t = 0.0f; t < 1.0f;) {
        t += step;
        SetVolume(to * std::min(t, 1.0f));
        co_await NextFrame();
    }
    SetVolume(to);
}

}  // namespace hideout
