/*
 * Plays the level's sounds by passing each event's source through one helper, which does nothing
 * while sound is off or the source is unset. Music also needs the player's music setting, checked
 * when playback is requested. Coin ticks are rate-limited too, and the static counter reaches them
 * through the instance that Awake sets.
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
    // The last board to wake is the one CoinCount ticks on.
    Instance = this;
}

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
void AudioManager::CountdownSound() {
    Restart(soundIsOn, countdownSound);
}
void AudioManager::ReleaseSound() {
    Restart(soundIsOn, releaseSound);
}
void AudioManager::PurchaseSound() {
    Restart(soundIsOn, purchaseSound);
}
void AudioManager::CoinTickSound() {
    // Real time: the win panel counts while the round's clock may stand still.
    const float now = Time::unscaledTime();
    // The negative start value lets the first tick through. The gap runs from the last accepted
    // tick: after one at 1.00 s, 1.05 is dropped and 1.08 plays.
    if (_lastCoinTick >= 0.0f && now - _lastCoinTick < kCoinTickGap) return;
    _lastCoinTick = now;
    Restart(soundIsOn, coinTickSound);
}
void AudioManager::CoinCount(int& shown, int now) {
    // Without a board the count still advances, just silently.
    if (now > shown && Instance) Instance->CoinTickSound();
    shown = now;
}

}  // namespace hideout
