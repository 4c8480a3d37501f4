#include "platform/app/Runtime.h"

#include <SDL.h>

#include <chrono>
#include <thread>

#include "platform/app/Application.h"
#include "platform/app/FrameLoop.h"
#include "platform/app/MainThreadDispatcher.h"
#include "platform/app/WindowPlacement.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/core/Debug.h"
#include "platform/input/Input.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiRenderer.h"

namespace hideout {

Runtime::Runtime(Engine& engine) : _engine(engine) {
    MainThreadDispatcher::Attach(engine);
    // Input first: the UI's events read the pointer after the input layer has settled it for
    // the frame, and both run in the Input stage in the order they were hooked in.
    (void)Input::GetPointerHeld();
    EventSystem::Get().SetPointerSource([] {
        PointerState state;
        state.held = Input::GetPointerHeld();
        state.down = Input::GetPointerDown();
        state.up = Input::GetPointerUp();
        state.position = Input::pointerPosition();
        state.scroll = Input::mouseScrollDelta();
        state.fromKeys = Input::PointerFromKeys();
        return state;
    });
    EventSystem::Get().SetKeySource([] {
        NavigationKeys keys;
        keys.left = Input::GetKeyDown(Key::Left);
        keys.right = Input::GetKeyDown(Key::Right);
        keys.up = Input::GetKeyDown(Key::Up);
        keys.down = Input::GetKeyDown(Key::Down);
        keys.submit = Input::GetKeyDown(Key::Return) || Input::GetKeyDown(Key::Space);
        keys.cancel = Input::GetKeyDown(Key::Escape);
        return keys;
    });
    RenderSystem::Get().AddOverlay(
        [](ImDrawList& list, ImFont* font) { UiRenderer::Draw(list, font); });
    // World labels are drawn under the UI and kept clear of it: a name never sits on the HUD.
    RenderSystem::Get().AddLabelCover(
        [](std::vector<ScreenBox>& covered) { UiRenderer::CoveredAreas(covered); });
}

Runtime::~Runtime() {
    if (_clipMaker.joinable()) _clipMaker.join();
    if (_window && _rememberPlacement) WindowPlacement::Remember(*_window);
    if (RenderSystem* render = RenderSystem::Find()) render->Detach();
    _window.reset();
}

bool Runtime::OpenWindow(std::string& error, const WindowSettings& settings, bool remember) {
    WindowSettings wanted = settings;
    if (remember) {
        WindowPlacement::Restore(wanted);
        const WindowSettings restored = wanted;
        if (WindowPlacement::FitToDisplays(wanted, Window::Displays())) {
            Debug::LogWarning("the window size " + std::to_string(restored.width) + " x " +
                              std::to_string(restored.height) +
                              " is larger than the display; opening at " +
                              std::to_string(wanted.width) + " x " + std::to_string(wanted.height));
        }
    }
    _rememberPlacement = remember;
    _window = Window::Open(wanted, error);
    if (!_window) return false;
    if (!RenderSystem::Get().Attach(*_window, error)) {
        _window.reset();
        return false;
    }
    return true;
}

void Runtime::StartAudio() {
    // Only a device hears the samples: without one (headless, no sound card) none are made.
    if (AudioMixer::Get().OpenDevice(Application::isHeadless()) && !_clipMaker.joinable())
        _clipMaker = std::thread([] { ClipLibrary::Load(); });
}

void Runtime::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        _window->HandleEvent(event);
        RenderSystem::Get().HandleEvent(event);
        Input::ProcessEvent(event);
        if (event.type != SDL_WINDOWEVENT) continue;
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
            event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            _engine.SendApplicationFocus(event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
        }
        // A minimised or hidden window is the desktop's version of a phone app going to the
        // background: the game pauses its clocks and saves what it must.
        const auto kind = event.window.event;
        const bool away = kind == SDL_WINDOWEVENT_MINIMIZED || kind == SDL_WINDOWEVENT_HIDDEN;
        const bool back = kind == SDL_WINDOWEVENT_RESTORED || kind == SDL_WINDOWEVENT_SHOWN;
        if ((away && !_paused) || (back && _paused)) {
            _paused = away;
            _engine.SendApplicationPause(_paused);
            if (AudioMixer* mixer = AudioMixer::Find()) mixer->SetPaused(_paused);
        }
    }
}

int64_t Runtime::Run(int64_t maxFrames, const std::string& screenshotPath) {
    if (!_window) return FrameLoop(_engine).RunHeadless(maxFrames);

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    int64_t frames = 0;
    bool shotTaken = false;
    auto requestShot = [&] {
        RenderSystem::Get().RequestScreenshot(
            screenshotPath, [this, &shotTaken](bool ok, const std::string& why) {
                shotTaken = true;
                if (!ok) _screenshotError = why.empty() ? "could not save the screenshot" : why;
            });
    };
    while ((maxFrames <= 0 || frames < maxFrames) && !Application::isQuitRequested()) {
        const auto frameStart = Clock::now();
        PumpEvents();
        const bool lastFrame = maxFrames > 0 && frames + 1 == maxFrames;
        if (lastFrame && !screenshotPath.empty()) requestShot();
        const auto now = Clock::now();
        _engine.Frame(std::chrono::duration<double>(now - last).count());
        last = now;
        ++frames;
        // Vsync is off: the loop keeps to the target rate itself and sleeps off the rest.
        const int fps = Application::targetFrameRate();
        if (fps > 0) {
            const auto due = frameStart + std::chrono::duration_cast<Clock::duration>(
                                              std::chrono::duration<double>(1.0 / fps));
            std::this_thread::sleep_until(due);
        }
    }
    // The run ended before its last frame (the bot's rounds were done, the player quit): the
    // picture asked for is the one on screen now, drawn again without moving the game on.
    if (!screenshotPath.empty() && !shotTaken) {
        requestShot();
        RenderSystem::Get().DrawNow();
        if (!shotTaken) _screenshotError = "the window drew no frame for the screenshot";
    }
    return frames;
}

}  // namespace hideout
