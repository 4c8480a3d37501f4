#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/Core.h"

namespace hideout {

/// The level's sound board: one source per game event and the level's music, all silenced
/// together by `soundIsOn`.
class AudioManager : public Component {
public:
    static inline Ref<AudioManager> Instance;
    /// Coin ticks closer together than this merge into one: a count runs a step a frame,
    /// faster than a tick can be heard. Seconds of real time.
    static constexpr float kCoinTickGap = 0.07f;

    Ref<AudioSource> backgroundMusic;
    Ref<AudioSource> tokenSound;
    Ref<AudioSource> levelClearedSound;
    Ref<AudioSource> deathSound;
    Ref<AudioSource> buttonClickSound;
    Ref<AudioSource> skinSwitchSound;
    Ref<AudioSource> notEnoughTokenSound;
    Ref<AudioSource> paintSound;
    Ref<AudioSource> teleportSound;
    Ref<AudioSource> doorSound;
    Ref<AudioSource> catchedSound;
    Ref<AudioSource> countdownSound;
    Ref<AudioSource> releaseSound;
    Ref<AudioSource> purchaseSound;
    Ref<AudioSource> coinTickSound;
    /// Sounds and music may play.
    bool soundIsOn = true;

    void Awake() override;

    /// Stops the music even while the sound is off.
    void StopBackgroundMusic();
    void PlayBackgroundMusic();
    void TokenSound();
    void LevelClearedSound();
    void DeathSound();
    void ButtonClickSound();
    void NotEnoughTokenSound();
    void SkinSwitchSound();
    void CaughtSound();
    void DoorSound();
    void TeleportSound();
    void PaintSound();
    /// One second of the hiding countdown gone.
    void CountdownSound();
    /// The countdown is over: the seeker is out.
    void ReleaseSound();
    /// Something in the shop was bought.
    void PurchaseSound();
    /// One step of a coin total counting up; at most one every kCoinTickGap.
    void CoinTickSound();
    /// A coin total on screen went from `shown` to `now`: ticks on the level's board if it
    /// rose (a spend counts down in silence), and keeps `now` in `shown`.
    static void CoinCount(int& shown, int now);

private:
    float _lastCoinTick = -1.0f;
};

}  // namespace hideout
