#pragma once

namespace hideout {

/// Builds the entry scene, the first the game opens and the one Replay returns to: the
/// run's persistent objects, a loading panel (the game's name, a bar, the level about to
/// open) and LoadLevel, which opens the stored level behind it.
void BuildEntryScene();

}  // namespace hideout
