#pragma once

#include "platform/core/Component.h"
#include "scenes/LevelFile.h"

namespace hideout {

/// The level file a level scene was built from, kept on its world so that the round's
/// components can read its settings (target, countdown, round length, water, colours).
class LevelSettings final : public Component {
public:
    explicit LevelSettings(LevelData level) : level(std::move(level)) {}

    /// The loaded file.
    LevelData level;
};

}  // namespace hideout
