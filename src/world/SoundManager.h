#pragma once

#include <vector>

#include "framework/singleton/KX_PersistentSingleton.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipAsset.h"
#include "platform/core/Core.h"

namespace hideout {

/// The interface sounds of the whole run: one-shots over four rotating channels and a
/// footstep loop, all silenced by the app-wide sound setting (GlobalData::IsSoundOn). A
/// persistent singleton; its channels survive scene loads with it, so a click on a button
/// that changes the scene is heard whole.
class SoundManager : public KX_PersistentSingleton<SoundManager> {
public:
    /// One-shot channels in use: `channel` runs 0, 1, 2, 3, 0, ...
    static constexpr int kChannels = 4;

    /// The channel the next one-shot plays on, 0..3.
    int channel = 0;
    ClipAsset buttonClick;
    /// Played by nothing.
    ClipAsset sfxJump;
    ClipAsset sfxGameWin;
    /// Played right after sfxGameWin, on the next channel.
    ClipAsset sfxGameSupWin;
    ClipAsset sfxGameLose;
    /// Played by nothing: the footstep channel carries its own clip.
    ClipAsset sfxFootStep;
    ClipAsset sfxCoinClaim;
    /// The one-shot channels; only the first four are used. Empty entries are skipped.
    std::vector<Ref<AudioSource>> chanels;
    /// The footstep loop, with its own clip.
    Ref<AudioSource> footStepChannel;
    /// Used by nothing.
    int channelFootStep = 0;
    /// The footstep loop was started and not stopped since.
    bool isFootStepPlaying = false;

    /// Plays `clip` once on the next channel, over whatever that channel plays, at the
    /// channel's own volume (`soundVolume` is not applied). Nothing with the sound off.
    void PlaySingleSound(const ClipAsset& clip, float soundVolume = 1.0f);
    void PlayGameButton();
    /// The win clip and its second part, on two successive channels.
    void PlayGameWin();
    void PlayGameLose();
    void PlayCollect();
    /// Starts the footstep loop unless it was started already; nothing with the sound off.
    void PlayFootStep();
    /// Stops the footstep loop; with the sound off, nothing changes.
    void StopFootStep();
    /// Stops one-shot channel `index`; nothing for an empty or missing entry.
    void Stop(int index);
    /// Whether one-shot channel `index` plays; false for an empty or missing entry.
    bool IsPlaying(int index) const;
    /// Pauses / resumes every one-shot channel; the footstep loop goes on.
    void Pause();
    void Resume();
    /// Pauses the one-shot channels while the app is away.
    void OnApplicationPause(bool paused) override;

    /// Kept for interface controls that name them; they play nothing.
    void PlaySelect() {}
    void PlayStar() {}
    void PlayCheckPoint(float /*volume*/) {}
    void PlayCoins(float /*volume*/) {}
    void PlayImpactExtend() {}
    void PlayBuy() {}
    void PlayDiamond() {}

    /// The app-wide sound setting; on when there is no saved data to ask (a test scene).
    static bool SoundIsOn();

private:
    AudioSource* Channel(int index) const;
};

}  // namespace hideout
