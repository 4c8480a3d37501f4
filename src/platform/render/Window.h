#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct SDL_Window;
typedef union SDL_Event SDL_Event;

namespace hideout {

class RenderSystem;

/// How the game window opens.
struct WindowSettings {
    /// Default "Hideout".
    std::string title = "Hideout";
    /// Size of the client area in screen units; a phone held upright. Default 540 x 960.
    int width = 540;
    int height = 960;
    /// Where the window's top-left corner goes on the desktop; unset: centred.
    std::optional<int> x;
    std::optional<int> y;
    /// Start on the whole screen. Default off.
    bool fullscreen = false;
    /// Default on.
    bool resizable = true;
    /// Multisampling of the 3D picture: 0 for none, 2, 4 or 8; falls back to none when the
    /// driver refuses. kAutoSamples (the default) is 4 on a GPU and none on a software
    /// renderer, where multisampling costs most of the frame.
    int msaaSamples = kAutoSamples;
    /// Share of the drawable size the 3D picture is drawn at, then stretched to fill the
    /// window; the UI is always drawn at full size. 0.25..1, default 1.
    float renderScale = 1.0f;

    static constexpr int kAutoSamples = -1;
    /// Whether `renderer` (a GL_RENDERER string) names a software renderer.
    static bool IsSoftwareRenderer(const std::string& renderer);
};

/// The game's window: SDL2 video and an OpenGL 3.3 core context, vsync off (the frame loop
/// paces itself). It keeps Screen's size at the drawable size, from opening and through
/// every resize it is told about. The app's loop pumps SDL's events and passes each to
/// HandleEvent; the window never pumps events itself.
///
/// With no multisampling at full scale the scene is drawn straight into the window's own
/// framebuffer. Otherwise it is drawn into an off-screen picture (multisampled, or smaller)
/// that EndScene resolves and stretches into the window; the UI is then drawn on top at full
/// size. A frame asked to be kept is read back before it is shown, so it can be saved.
class Window {
public:
    /// Opens the window and makes its context current; nullptr with `error` set when there is
    /// no display or no GL 3.3 core. @warning Only one window at a time.
    static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Follows resizes of this window and turns a close request (or SDL_QUIT) into
    /// a quit request (ProcessState). Events of other windows are ignored.
    void HandleEvent(const SDL_Event& event);
    /// The window's place and client size in screen units, as it was last shown windowed
    /// (while on the whole screen: the place it goes back to).
    struct Placement {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };
    Placement windowedPlacement() const;
    /// The desktop's displays, each as SDL's bounds of it (place and size in screen units);
    /// empty when SDL cannot tell (no display).
    static std::vector<Placement> Displays();
    /// Whether the window covers the whole screen (F11 toggles it).
    bool fullscreen() const { return _fullscreen; }
    /// Puts the window on the whole screen, or back where it was. False when the desktop
    /// refuses (the state stays as it was).
    bool SetFullscreen(bool on);

    /// Whether the player asked to close the window.
    bool closeRequested() const { return _closeRequested; }

    /// Binds where the 3D picture is drawn (the window, or the off-screen picture resized to
    /// the scaled drawable size) and sets the viewport to it.
    void BeginFrame();
    /// Brings the 3D picture into the window and binds the window for the UI.
    void EndScene();
    /// Shows the frame drawn since BeginFrame; with `keep`, first reads it back for
    /// SaveScreenshot.
    void SwapBuffers(bool keep = false);
    /// Writes the last kept frame to `path` as a PNG. False with `error` set when no frame
    /// was kept yet or the file cannot be written.
    bool SaveScreenshot(const std::string& path, std::string& error);
    /// Size of the 3D picture in pixels: the drawable size times the render scale.
    int sceneWidth() const;
    int sceneHeight() const;
    /// The render scale in use.
    float renderScale() const { return _renderScale; }
    /// Whether the scene is drawn straight into the window (no off-screen picture).
    bool drawsDirect() const { return _frameBuffer == 0; }

    /// The drawable size in pixels (as Screen reports it).
    int drawableWidth() const { return _drawableWidth; }
    int drawableHeight() const { return _drawableHeight; }
    /// Samples per pixel of the picture actually in use.
    int msaaSamples() const { return _samples; }
    /// The GL_RENDERER string, for logs ("llvmpipe ..." under a software renderer).
    const std::string& rendererName() const { return _rendererName; }

    SDL_Window* sdlWindow() const { return _window; }
    void* glContext() const { return _context; }

private:
    friend class RenderSystem;
    Window() = default;
    void UpdateSize();
    bool MakeTargets(std::string& error);
    void FreeTargets();

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    uint32_t _windowId = 0;
    int _drawableWidth = 0;
    int _drawableHeight = 0;
    int _wantedSamples = 0;
    int _samples = 0;
    std::string _rendererName;
    bool _closeRequested = false;
    bool _fullscreen = false;
    // Where the window was before it went full screen, for the way back and for saving.
    Placement _windowed;
    bool _hasFrame = false;
    float _renderScale = 1.0f;
    // The last kept frame, rows bottom to top as GL reads them.
    std::vector<unsigned char> _kept;
    int _keptWidth = 0;
    int _keptHeight = 0;
    // The off-screen picture: a framebuffer with colour and depth, plus a plain one the
    // multisampled picture resolves into before it is shown or saved.
    uint32_t _frameBuffer = 0;
    uint32_t _colorBuffer = 0;
    uint32_t _depthBuffer = 0;
    uint32_t _resolveBuffer = 0;
    uint32_t _resolveColor = 0;
    int _targetWidth = 0;
    int _targetHeight = 0;
    RenderSystem* _renderSystem = nullptr;  // drawing into it; told when the window goes
};

}  // namespace hideout
