#pragma once

#include <cstdint>

namespace hideout {

/// The engine's clocks, read once at the start of each frame. Game time is scaled by
/// `timeScale`; unscaled time is not. Inside a fixed step, `time` and `deltaTime` are those
/// of the fixed step.
class Time {
public:
    /// Game time in seconds since the engine started.
    static float time();
    /// Game time the current frame (or fixed step) advanced by.
    static float deltaTime();
    /// Real time in seconds since the engine started (frame deltas capped like the others).
    static float unscaledTime();
    static float unscaledDeltaTime();
    /// 0.02 s: the length of a fixed step in game time.
    static float fixedDeltaTime();
    /// Game time at the current (or last) fixed step.
    static float fixedTime();
    /// Game time since the active scene finished loading.
    static float timeSinceLevelLoad();
    /// Real time since start-up; the same clock as `unscaledTime`.
    static float realtimeSinceStartup() { return unscaledTime(); }
    /// Frames begun so far; 0 before the first frame.
    static int64_t frameCount();
    /// The longest a single frame may advance the clocks: 1/3 s.
    static float maximumDeltaTime();

    /// Multiplier of game time; 0 pauses game time, routines on it and the fixed steps.
    static float timeScale();
    /// Sets the scale; negative values are taken as 0.
    static void SetTimeScale(float scale);
};

}  // namespace hideout
