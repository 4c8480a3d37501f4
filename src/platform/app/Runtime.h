#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/render/Window.h"

namespace hideout {

/// Brings the platform layers up around an engine for one run of the app: the main-thread
/// dispatcher, input feeding the UI's events, the renderer with the UI drawn over it, and —
/// when asked — the window. Headless runs get the same layers without a window, so the game
/// behaves the same in both.
class Runtime {
public:
    explicit Runtime(Engine& engine);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    /// Opens the window and attaches the renderer to it. False, with `error`, when there is
    /// no display or no OpenGL 3.3. With `remember`, the window opens where the last run left
    /// it (WindowPlacement) and its place is stored again when the runtime goes.
    bool OpenWindow(std::string& error, const WindowSettings& settings = {}, bool remember = false);
    bool hasWindow() const { return _window != nullptr; }

    /// Starts synthesizing the game's clips on a worker, so the first frame does not wait for
    /// music it does not play yet, and opens the sound device (none when headless or when
    /// the machine has no sound card: sources then keep their state without being heard).
    void StartAudio();

    /// Runs frames until `maxFrames` have run (0: until the app quits). Headless frames step a
    /// fixed delta as fast as they can; windowed frames follow the real clock, pump the
    /// window's events and keep to the target frame rate. With a window, `screenshotPath`
    /// (if not empty) receives the last frame as a PNG, whether the run ends at `maxFrames` or
    /// earlier because the app quit. Returns the frames run.
    int64_t Run(int64_t maxFrames, const std::string& screenshotPath = {});

    /// Empty unless saving the screenshot failed.
    const std::string& screenshotError() const { return _screenshotError; }

private:
    void PumpEvents();

    Engine& _engine;
    std::unique_ptr<Window> _window;
    std::string _screenshotError;
    bool _paused = false;
    bool _rememberPlacement = false;
    // Makes the clips nobody has asked for yet; joined before the runtime goes.
    std::thread _clipMaker;
};

}  // namespace hideout
