#pragma once

#include "platform/core/Component.h"

namespace hideout {

/// The entry scene's stand-in for its loading panel: at its first frame it opens the scene
/// of the stored level (levels past the last scene resume in the level-10 scene; a stored
/// value below 1 opens level 1).
class OpenStoredLevel final : public Component {
public:
    /// The scene past-the-end levels resume in.
    static constexpr int kResumeScene = 10;

    /// The scene index that stored level `level` opens.
    static int SceneFor(int level);

    void Start() override;
};

}  // namespace hideout
