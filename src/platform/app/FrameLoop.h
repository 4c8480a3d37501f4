#pragma once

#include <cstdint>

#include "platform/core/Engine.h"

namespace hideout {

/// Drives an engine's frames. Headless runs step a fixed delta as fast as they can, so the
/// same seed and input replay the same game; windowed runs follow the real clock.
class FrameLoop {
public:
    explicit FrameLoop(Engine& engine) : _engine(engine) {}

    /// Runs frames of `delta` seconds until `maxFrames` have run (0: no limit) or the app
    /// asks to quit. Returns the number of frames run.
    int64_t RunHeadless(int64_t maxFrames, double delta = Engine::kDefaultFrameDelta);

private:
    Engine& _engine;
};

}  // namespace hideout
