#pragma once

namespace hideout {

/// What every layer of the engine may know about the running process: whether it runs without
/// a window and whether it was asked to stop. The window and the renderer read and set these
/// here; the game asks the application object, which answers from here.
class ProcessState {
public:
    /// Running without a window (tests, benchmarks, the bot on a server).
    static bool isHeadless();
    static void SetHeadless(bool headless);

    /// Asks the frame loop to stop after the current frame.
    static void RequestQuit();
    static bool isQuitRequested();
    /// Withdraws a quit request, as a fresh run of the game starts.
    static void CancelQuit();

    /// Back to start-up values (for tests).
    static void Reset();
};

}  // namespace hideout
