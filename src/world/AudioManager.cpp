/*
 * Plays the level's sounds and music through one gate: each play method hands Restart the shared
 * `soundIsOn` flag and its own source, and Restart does nothing when the flag is off or the source
 * is unset. Music also needs the player's music setting. Awake publishes the object as `Instance`,
 * which callers use to reach it.
 */
#include "world/AudioManager.h"

#include "economy/Settings.h"

namespace hideout {

namespace {
// A sound still playing starts over rather than doubling up.
void Restart(bool soundIsOn, const Ref<AudioSource>& source) {
    if (!soundIsOn || !source) return;
    source->Play();
}
}  // namespace

void AudioManager::Awake() {
    Component::Awake();
    Instance = this;
}

// Clearing `soundIsOn` only blocks later plays, so music already running needs this call to end.
void AudioManager::StopBackgroundMusic() {
    if (backgroundMusic) backgroundMusic->Stop();
}

void AudioManager::PlayBackgroundMusic() {
    // The player may want the sounds without the music.
    Restart(soundIsOn && settings::MusicOn(), backgroundMusic);
}
void AudioManager::TokenSound() {
    Restart(soundIsOn, tokenSound);
}
void AudioManager::LevelClearedSound() {
    Restart(soundIsOn, levelClearedSound);
}
void AudioManager::DeathSound() {
    Restart(soundIsOn, deathSound);
}
void AudioManager::ButtonClickSound() {
    Restart(soundIsOn, buttonClickSound);
}
void AudioManager::NotEnoughTokenSound() {
    Restart(soundIsOn, notEnoughTokenSound);
}
void AudioManager::SkinSwitchSound() {
    Restart(soundIsOn, skinSwitchSound);
}
void AudioManager::CaughtSound() {
    Restart(soundIsOn, catchedSound);
}
void AudioManager::DoorSound() {
    Restart(soundIsOn, doorSound);
}
void AudioManager::TeleportSound() {
    Restart(soundIsOn, teleportSound);
}
void AudioManager::PaintSound() {
    Restart(soundIsOn, paintSound);
}

}  // namespace hideout
