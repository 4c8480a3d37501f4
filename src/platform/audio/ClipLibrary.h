#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace hideout {

/// The game's sounds, synthesized once per process and shared by name. Effects: "ButtonClick",
/// "Coin", "LevelCleared", "Death", "SkinSwitch", "NotEnoughCoins", "Paint", "Teleport",
/// "Door", "Catch", "Win", "SuperWin", "Lose", "Jump"; loops: "FootstepLoop" and the music
/// "Music0", "Music1", "Music2", "MusicHalloween" and its layer "MusicHalloweenSupp" (each a
/// whole number of bars, so they repeat without a seam). Get gives a clip of its true length at
/// once; its samples are synthesized on their first read (or by Load).
class ClipLibrary {
public:
    /// Synthesizes the samples of every clip not made yet. The app runs it on a worker once a
    /// sound device is open, so that the mixer finds them made. Safe from any thread.
    static void Load();
    /// The clip called `name`, or nullptr if there is none; its samples may not be made yet.
    static std::shared_ptr<const AudioClip> Get(std::string_view name);
    /// A fresh set of every clip, made now (what Load keeps).
    static std::vector<std::shared_ptr<const AudioClip>> Synthesize();
};

}  // namespace hideout
