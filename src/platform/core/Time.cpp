/*
 * Forwards the current engine's clocks to game code and keeps no state of its own. Seconds are
 * narrowed to float here, while the scheduler times its waits on the engine's own values in
 * double.
 */
#include "platform/core/Time.h"

#include "platform/core/Engine.h"

namespace hideout {

float Time::time() {
    return static_cast<float>(Engine::Current().time());
}
float Time::deltaTime() {
    return static_cast<float>(Engine::Current().deltaTime());
}
float Time::unscaledTime() {
    return static_cast<float>(Engine::Current().unscaledTime());
}
float Time::unscaledDeltaTime() {
    return static_cast<float>(Engine::Current().unscaledDeltaTime());
}
float Time::fixedDeltaTime() {
    // A constant of the Engine class, as is the cap on a frame below, so neither needs a current
    // engine.
    return static_cast<float>(Engine::kFixedDelta);
}
float Time::fixedTime() {
    return static_cast<float>(Engine::Current().fixedTime());
}
float Time::timeSinceLevelLoad() {
    return static_cast<float>(Engine::Current().timeSinceLevelLoad());
}
int64_t Time::frameCount() {
    return Engine::Current().frameCount();
}
float Time::maximumDeltaTime() {
    return static_cast<float>(Engine::kMaxDelta);
}
float Time::timeScale() {
    return Engine::Current().timeScale();
}
void Time::SetTimeScale(float scale) {
    Engine::Current().SetTimeScale(scale);
}

}  // namespace hideout
