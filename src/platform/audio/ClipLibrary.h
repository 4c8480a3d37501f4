#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace hideout {

/// The game's sounds, synthesized once per process and shared by name. Effects: "ButtonClick",
/// "Coin", "LevelCleared", "Death", "SkinSwitch", "NotEnoughCoins", "Paint", "Teleport",
/// "Door", "Catch", "Win", "Lose"; loops: "FootstepLoop" and the music "Music0", "Music1",
/// "Music2" (each a whole number of bars, so they repeat without a seam).
class ClipLibrary {
public:
    /// Synthesizes every clip if that has not happened yet; the app calls it at start-up so
    /// the first Get does not pay for it. Safe from any thread.
    static void Load();
    /// The clip called `name`, or nullptr if there is none. Loads the library on first use.
    static std::shared_ptr<const AudioClip> Get(std::string_view name);
    /// A fresh set of every clip, made now (what Load keeps).
    static std::vector<std::shared_ptr<const AudioClip>> Synthesize();
};

}  // namespace hideout
