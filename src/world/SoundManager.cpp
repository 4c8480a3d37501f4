/*
 * Interface one-shots go through a ring of audio sources, so successive sounds start on different
 * ones and a new sound need not cut off the last. The setting is read at each request: turning it
 * off refuses later sounds but does not silence those already playing. The footstep loop has a
 * source and a flag of its own, outside the ring.
 */
#include "world/SoundManager.h"

#include "economy/DataManager.h"

namespace hideout {

bool SoundManager::SoundIsOn() {
    // Without the saved data (a test scene) the setting reads as its default: on.
    DataManager* data = DataManager::Instance();
    if (!data || !data->globalData) return true;
    return data->globalData->IsSoundOn();
}

AudioSource* SoundManager::Channel(int index) const {
    // A list shorter than four, or a bad index given to Stop or IsPlaying, ends here as null
    // instead of reading out of range.
    if (index < 0 || index >= static_cast<int>(chanels.size())) return nullptr;
    return chanels[static_cast<size_t>(index)].Get();
}

void SoundManager::PlaySingleSound(const ClipAsset& clip, float /*soundVolume*/) {
    if (!SoundIsOn()) return;
    if (AudioSource* source = Channel(channel)) {
        source->loop = false;
        if (clip.Get()) source->PlayOneShot(clip.Get());
    }
    // Advances even if the source or clip was missing, so an empty slot loses one sound and does
    // not block the ring; after 3 comes 0.
    channel = (channel + 1) % kChannels;
}

void SoundManager::PlayGameButton() {
    PlaySingleSound(buttonClick);
}

void SoundManager::PlayGameWin() {
    PlaySingleSound(sfxGameWin);
    PlaySingleSound(sfxGameSupWin);
}

void SoundManager::PlayGameLose() {
    PlaySingleSound(sfxGameLose);
}

void SoundManager::PlayCollect() {
    PlaySingleSound(sfxCoinClaim);
}

void SoundManager::PlayFootStep() {
    if (!SoundIsOn() || isFootStepPlaying) return;
    isFootStepPlaying = true;
    if (footStepChannel) footStepChannel->Play();
}

void SoundManager::StopFootStep() {
    if (!SoundIsOn()) return;
    if (footStepChannel) footStepChannel->Stop();
    isFootStepPlaying = false;
}

void SoundManager::Stop(int index) {
    if (AudioSource* source = Channel(index)) source->Stop();
}

bool SoundManager::IsPlaying(int index) const {
    const AudioSource* source = Channel(index);
    return source && (source->isPlaying() || source->oneShotCount() > 0);
}

void SoundManager::Pause() {
    for (const Ref<AudioSource>& source : chanels) {
        if (source) source->Pause();
    }
}

void SoundManager::Resume() {
    for (const Ref<AudioSource>& source : chanels) {
        if (source) source->UnPause();
    }
}

void SoundManager::OnApplicationPause(bool paused) {
    Component::OnApplicationPause(paused);
    if (paused) {
        Pause();
    } else {
        Resume();
    }
}

}  // namespace hideout
