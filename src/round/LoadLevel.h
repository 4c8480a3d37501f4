#pragma once

#include <string>

#include "platform/core/Core.h"

namespace hideout {

/// The entry scene's start: at its first frame it has the loading panel open the scene of
/// the stored level, and hides the panel once the level runs.
class LoadLevel : public Component {
public:
    /// The last level with a scene of its own.
    static constexpr int kLastLevelScene = 30;
    /// The scene later levels resume in.
    static constexpr int kResumeScene = 10;

    /// The scene stored level `level` opens: "Level N" up to the last scene, "Level 10" past
    /// it.
    static std::string SceneNameFor(int level);

    void Start() override;
};

}  // namespace hideout
