#pragma once

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Core.h"
#include "world/AudioManager.h"

namespace hideout::test {

/// A level's sound board with a source in every slot, each holding `seconds` of a quiet
/// tone in place of its synthesized clip.
inline AudioManager& MakeSoundBoard(double seconds = 0.05) {
    GameObject& board = GameObject::Create("AudioManager");
    AudioManager& sound = board.AddComponent<AudioManager>();
    using Slot = Ref<AudioSource> AudioManager::*;
    for (Slot slot :
         {&AudioManager::backgroundMusic, &AudioManager::tokenSound,
          &AudioManager::levelClearedSound, &AudioManager::deathSound,
          &AudioManager::buttonClickSound, &AudioManager::skinSwitchSound,
          &AudioManager::notEnoughTokenSound, &AudioManager::paintSound,
          &AudioManager::teleportSound, &AudioManager::doorSound, &AudioManager::catchedSound,
          &AudioManager::countdownSound, &AudioManager::releaseSound, &AudioManager::purchaseSound,
          &AudioManager::coinTickSound}) {
        GameObject& o = GameObject::Create("Source");
        o.transform().SetParent(&board.transform(), false);
        AudioSource& source = o.AddComponent<AudioSource>();
        source.clip = AudioClip::Create(
            "Tone", std::vector<float>(static_cast<size_t>(seconds * AudioClip::kFrequency), 0.1f));
        sound.*slot = &source;
    }
    return sound;
}

/// Counts the starts of `source` seen by calling this once a frame: a source that was not
/// playing at the last call and is now.
class StartCounter {
public:
    explicit StartCounter(const Ref<AudioSource>& source) : _source(source) {}
    void Look() {
        const bool now = _source && _source->isPlaying();
        if (now && !_was) ++starts;
        _was = now;
    }
    int starts = 0;

private:
    Ref<AudioSource> _source;
    bool _was = false;
};

}  // namespace hideout::test
