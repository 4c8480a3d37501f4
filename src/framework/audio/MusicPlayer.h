#pragma once

#include <cstdint>
#include <functional>

#include "framework/singleton/KX_PersistentSingleton.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipAsset.h"
#include "platform/core/Core.h"

namespace hideout {

/// The kinds of background music a scene can ask for.
enum class MUSIC_TYPE : int32_t {
    HOME = 0,
    GAME = 1,
    GAME_HALLOWEEN = 2,
    GAME_HALLOWEEN_SUPP = 3,
    GAME_BOSS = 4,
};

/// The run's background music: a main source for the current track and a second one for a
/// layer over it, chosen by kind, with fades that run on real time (a paused game still
/// fades). A persistent singleton; it plays only while the app-wide sound setting is on.
class MusicPlayer : public KX_PersistentSingleton<MusicPlayer> {
public:
    /// Most a track is sped up: higher rates turn music into noise.
    static constexpr float kMaxSpeed = 3.0f;

    Ref<AudioSource> audioSource;
    Ref<AudioSource> audioSourceSupp;
    /// The track of HOME and of any kind without its own.
    ClipAsset musicHome;
    ClipAsset musicHomeHalloween;
    ClipAsset musicHomeHalloweenSupp;
    ClipAsset musicGame;
    ClipAsset musicGameBoss;
    /// Length of the main source's clip in seconds, as UpdateMusicLength last found it.
    float musicLength = 0.0f;
    /// The main source's volume as last set; fades end on it.
    float currVolume = 1.0f;
    /// The main source has a track to play (set by SetupAudioMusic).
    bool isReady = false;
    /// The running fade, if any.
    Coroutine fadeRoutine;
    /// The app-wide sound setting; set by the scene that builds the player (the saved data
    /// lives above this layer). Unset reads as on.
    std::function<bool()> soundSwitch;

    /// Keeps the main source from starting on its own.
    void Awake() override;
    /// Stops a running fade.
    void OnDisable() override;

    /// Puts the track of `tYPE` on the main source (GAME, GAME_HALLOWEEN, GAME_BOSS have their
    /// own; any other kind gets the home track).
    void SetupAudioMusic(MUSIC_TYPE tYPE);
    /// Puts the layer track on the second source, whatever `tYPE` is.
    void SetupAudioSupp(MUSIC_TYPE tYPE);
    /// Always true: this player plays through audio sources.
    static bool CheckUsingAudioSource() { return true; }
    /// Start the main / second source; nothing while the sound setting is off.
    void PlayMusic();
    void PlayMusicSupp();
    void PauseMusic();
    /// The main source's pitch, at most kMaxSpeed.
    void SetSpeed(float speed);
    void UpdateMusicLength();
    /// Seeks the main source to `position` seconds, then pauses it if `andStop`, else plays.
    void SetPosition(float position, bool andStop);
    float GetPosition() const;
    float GetVolume() const { return currVolume; }
    void SetVolume(float volume);
    bool IsPlaying() const;
    /// The main source has its track.
    bool IsReady() const { return isReady; }
    /// The main source was started and has stopped of itself: a track that does not loop
    /// has played to its end. Paused music is not finished.
    bool IsFinished() const;
    /// Fades the main source out over `sec` seconds of real time and pauses it; with
    /// `resetPosition` it is left stopped at the start, ready to play again from there.
    /// Stops a fade already running.
    void SmoothPause(float sec, bool resetPosition);
    /// Starts both sources and fades the main one in over `sec` seconds of real time, to the
    /// last volume set (to 1 when that was 0). Stops a fade already running.
    void SmoothPlay(float sec);

private:
    bool SoundIsOn() const { return !soundSwitch || soundSwitch(); }
    // Each frame's step of a fade taking `sec`: from the frame it starts in.
    static float FadeStep(float sec);
    void StopFade();
    Routine IEFadeOut(float sec, bool resetPosition);
    Routine IEFadeIn(float sec);

    bool _started = false;
};

}  // namespace hideout
