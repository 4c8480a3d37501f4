#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/Core.h"

namespace hideout {

/// The level's sound board: one source per game event and the level's music, all silenced
/// together by `soundIsOn`.
class AudioManager : public Component {
public:
    static inline Ref<AudioManager> Instance;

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
};

}  // namespace hideout
