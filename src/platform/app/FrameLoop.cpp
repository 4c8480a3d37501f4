/*
 * Steps the engine by a fixed delta, testing the quit flag before each frame, so a pending request
 * runs none.
 */
#include "platform/app/FrameLoop.h"

#include "platform/app/Application.h"

namespace hideout {

int64_t FrameLoop::RunHeadless(int64_t maxFrames, double delta) {
    int64_t frames = 0;
    while ((maxFrames <= 0 || frames < maxFrames) && !Application::isQuitRequested()) {
        _engine.Frame(delta);
        ++frames;
    }
    return frames;
}

}  // namespace hideout
