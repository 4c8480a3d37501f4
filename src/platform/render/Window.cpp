/*
 * Opens the SDL window with its OpenGL context and carries each frame from the 3D picture to the
 * screen. Open fills the window step by step, and the destructor undoes however much was done. A
 * frame then runs BeginFrame, EndScene and SwapBuffers in that order, with the UI drawn between
 * the last two. The whole path turns on `_frameBuffer`: zero means the scene goes straight into
 * the window, anything else is an off-screen picture that has to be copied over. Resize events
 * only record the new drawable size; the off-screen buffers catch up at the next BeginFrame.
 */
#include "platform/render/Window.h"

#include <SDL2/SDL.h>

// Must come before the GL headers: it makes them declare the newer functions, such as
// glGenFramebuffers, so they can be called directly.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/core/ProcessState.h"
#include "platform/input/Screen.h"
#include "platform/render/PngFile.h"
#include "platform/render/RenderSystem.h"

namespace hideout {

// A case-sensitive search for a part of the string, so a name with version details after
// "llvmpipe" still matches. An empty string matches nothing and counts as a GPU.
bool WindowSettings::IsSoftwareRenderer(const std::string& renderer) {
    for (const char* name : {"llvmpipe", "softpipe", "SWR", "Software Rasterizer"}) {
        if (renderer.find(name) != std::string::npos) return true;
    }
    return false;
}

// Every failure after the Window object exists simply returns: the unique_ptr destroys the
// half-built window, and the destructor releases just the handles that were set.
std::unique_ptr<Window> Window::Open(const WindowSettings& settings, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return nullptr;
    }
    // Created only once SDL video has started, because the destructor gives video back
    // unconditionally; an earlier object would give back a start that never succeeded.
    std::unique_ptr<Window> window(new Window());
    // SDL reads these attributes while it creates the window and the context, so they have to be
    // set before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Depth for drawing straight into the window; an off-screen picture has its own.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

    // With high DPI allowed, the drawable can have more pixels than the window has screen units,
    // which is why UpdateSize asks for the drawable size and not the window's.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    const int width = std::max(1, settings.width);
    const int height = std::max(1, settings.height);
    int x = SDL_WINDOWPOS_CENTERED;
    int y = SDL_WINDOWPOS_CENTERED;
    // A place remembered from a display that is gone would open the window out of reach.
    if (settings.x && settings.y) {
        // The remembered place counts only if some display shows at least 64 x 64 units of the
        // window. For a 540-wide window at x = 1900 on a single display 1920 wide, the shared part
        // is 20 wide, so the window opens centred instead.
        const SDL_Rect wanted{*settings.x, *settings.y, width, height};
        for (int display = 0; display < SDL_GetNumVideoDisplays(); ++display) {
            SDL_Rect bounds;
            SDL_Rect shared;
            if (SDL_GetDisplayBounds(display, &bounds) == 0 &&
                SDL_IntersectRect(&wanted, &bounds, &shared) && shared.w >= 64 && shared.h >= 64) {
                x = wanted.x;
                y = wanted.y;
                break;
            }
        }
    }
    window->_window = SDL_CreateWindow(settings.title.c_str(), x, y, width, height, flags);
    if (!window->_window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;  // the destructor gives SDL video back
    }
    window->_windowId = SDL_GetWindowID(window->_window);
    window->_context = SDL_GL_CreateContext(window->_window);
    if (!window->_context) {
        error = std::string("cannot get an OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(window->_window, window->_context);
    SDL_GL_SetSwapInterval(0);
    // The string can be null; the name then stays empty and the automatic choice below treats the
    // renderer as a GPU.
    if (const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER))) {
        window->_rendererName = name;
    }
    // Needs the renderer's name, hence the current context. Automatic gives 4 samples or 0; any
    // other negative setting becomes 0. MakeTargets may still lower the number to what the driver
    // offers.
    window->_wantedSamples =
        settings.msaaSamples == WindowSettings::kAutoSamples
            ? (WindowSettings::IsSoftwareRenderer(window->_rendererName) ? 0 : 4)
            : std::max(0, settings.msaaSamples);
    // A NaN would pass through clamp unchanged and spoil every size derived from it, so a value
    // that is not finite becomes full scale.
    window->_renderScale =
        std::isfinite(settings.renderScale) ? std::clamp(settings.renderScale, 0.25f, 1.0f) : 1.0f;
    window->_windowed = window->windowedPlacement();
    // The result is ignored on purpose of control flow: a refusal leaves the game in a window and
    // does not make Open fail.
    if (settings.fullscreen) window->SetFullscreen(true);
    // Has to precede MakeTargets, which sizes its buffers from the drawable size, and follow the
    // full-screen switch, which changes that size.
    window->UpdateSize();
    if (!window->MakeTargets(error)) return nullptr;
    return window;
}

// The order matters: the render system lets go while the context still exists, the GL buffers are
// deleted with that context current, and then the context, the window and SDL video go, each
// before what it depends on.
Window::~Window() {
    if (_renderSystem) _renderSystem->Detach();
    if (_context) {
        SDL_GL_MakeCurrent(_window, _context);
        FreeTargets();
        SDL_GL_DeleteContext(_context);
    }
    if (_window) SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::UpdateSize() {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    if (w <= 0 || h <= 0) return;  // minimised: keep the last size
    _drawableWidth = w;
    _drawableHeight = h;
    Screen::SetSize(w, h);
}

// On the whole screen SDL would report the full-screen place, so the one saved by SetFullscreen is
// returned instead.
Window::Placement Window::windowedPlacement() const {
    if (_fullscreen || !_window) return _windowed;
    Placement placement;
    SDL_GetWindowPosition(_window, &placement.x, &placement.y);
    SDL_GetWindowSize(_window, &placement.width, &placement.height);
    return placement;
}

std::vector<Window::Placement> Window::Displays() {
    std::vector<Placement> displays;
    // Counted by SDL: an open window keeps video up, and without one it goes down again.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return displays;
    // A display whose bounds cannot be read is left out, so a position in the result need not
    // equal SDL's display index.
    for (int display = 0; display < SDL_GetNumVideoDisplays(); ++display) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(display, &bounds) == 0)
            displays.push_back({bounds.x, bounds.y, bounds.w, bounds.h});
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return displays;
}

// The windowed place is saved before the switch, since afterwards SDL no longer reports it.
// `_fullscreen` changes only once SDL has agreed, and the size is updated at once without waiting
// for an event.
bool Window::SetFullscreen(bool on) {
    if (on == _fullscreen) return true;
    if (on) _windowed = windowedPlacement();
    if (SDL_SetWindowFullscreen(_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return false;
    _fullscreen = on;
    UpdateSize();
    return true;
}

void Window::HandleEvent(const SDL_Event& event) {
    // SDL_QUIT belongs to no window, so it is handled before the checks on the window's id.
    if (event.type == SDL_QUIT) {
        _closeRequested = true;
        ProcessState::RequestQuit();
        return;
    }
    // Holding the key down sends repeats; skipping them makes one press toggle once.
    if (event.type == SDL_KEYDOWN && event.key.windowID == _windowId &&
        event.key.keysym.sym == SDLK_F11 && event.key.repeat == 0) {
        SetFullscreen(!_fullscreen);
        return;
    }
    if (event.type != SDL_WINDOWEVENT || event.window.windowID != _windowId) return;
    switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            UpdateSize();
            break;
        case SDL_WINDOWEVENT_CLOSE:
            _closeRequested = true;
            ProcessState::RequestQuit();
            break;
        default:
            break;
    }
}

// Needs the context current, and copes with a partly built set, as MakeTargets leaves after a
// refusal. Zeroing the sizes matters too: scene sizes are at least 1, so they can never match a
// freed target.
void Window::FreeTargets() {
    if (_frameBuffer) glDeleteFramebuffers(1, &_frameBuffer);
    if (_resolveBuffer) glDeleteFramebuffers(1, &_resolveBuffer);
    if (_colorBuffer) glDeleteRenderbuffers(1, &_colorBuffer);
    if (_depthBuffer) glDeleteRenderbuffers(1, &_depthBuffer);
    if (_resolveColor) glDeleteRenderbuffers(1, &_resolveColor);
    _frameBuffer = _resolveBuffer = _colorBuffer = _depthBuffer = _resolveColor = 0;
    _targetWidth = _targetHeight = 0;
}

// Rounded to the nearest pixel and at least 1, so a buffer never has an empty side: 541 pixels at
// scale 0.25 is 135.25, giving 135.
int Window::sceneWidth() const {
    return std::max(1, static_cast<int>(std::lround(_drawableWidth * _renderScale)));
}

int Window::sceneHeight() const {
    return std::max(1, static_cast<int>(std::lround(_drawableHeight * _renderScale)));
}

bool Window::MakeTargets(std::string& error) {
    FreeTargets();
    const int w = sceneWidth();
    const int h = sceneHeight();
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // The driver's limit wins: 8 wanted with a maximum of 4 gives 4.
    int samples = std::min(_wantedSamples, static_cast<int>(maxSamples));
    // Nothing to resolve and nothing to stretch: the window's own framebuffer is the picture,
    // which saves a copy of every pixel each frame.
    if (samples == 0 && w == std::max(1, _drawableWidth) && h == std::max(1, _drawableHeight)) {
        _samples = 0;
        _targetWidth = w;
        _targetHeight = h;
        return true;
    }

    // Runs at most twice: once with the samples chosen, and, if the driver refuses, once with
    // none. Colour and depth use the same sample count, without which the framebuffer would not be
    // complete.
    for (;;) {
        glGenFramebuffers(1, &_frameBuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, _frameBuffer);
        glGenRenderbuffers(1, &_colorBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, _colorBuffer);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  _colorBuffer);
        glGenRenderbuffers(1, &_depthBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, _depthBuffer);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  _depthBuffer);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) break;
        FreeTargets();
        if (samples == 0) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            error = "the driver refuses an off-screen picture of " + std::to_string(w) + " x " +
                    std::to_string(h);
            return false;
        }
        samples = 0;  // try again without multisampling
    }
    _samples = samples;
    // A multisampled picture resolves at its own size before it is stretched, and into a
    // format of our choosing (the window's may lack alpha, which a resolve must match).
    if (samples > 0) {
        // Has no depth buffer, because EndScene copies only colour into it.
        glGenFramebuffers(1, &_resolveBuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, _resolveBuffer);
        glGenRenderbuffers(1, &_resolveColor);
        glBindRenderbuffer(GL_RENDERBUFFER, _resolveColor);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  _resolveColor);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    _targetWidth = w;
    _targetHeight = h;
    return true;
}

void Window::BeginFrame() {
    SDL_GL_MakeCurrent(_window, _context);
    // Comparing sizes here, not in the event handler, means several resizes between two frames
    // cost one rebuild.
    if (sceneWidth() != _targetWidth || sceneHeight() != _targetHeight) {
        std::string error;
        MakeTargets(error);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, _frameBuffer);
    glViewport(0, 0, _targetWidth, _targetHeight);
}

void Window::EndScene() {
    if (_frameBuffer != 0) {
        GLuint shown = _frameBuffer;
        // GL does not allow a multisampled blit to change size, so resolving and stretching are
        // two copies. A 540 x 960 window at scale 0.5 resolves at 270 x 480, then stretches to 540
        // x 960.
        if (_samples > 0) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, _frameBuffer);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _resolveBuffer);
            glBlitFramebuffer(0, 0, _targetWidth, _targetHeight, 0, 0, _targetWidth, _targetHeight,
                              GL_COLOR_BUFFER_BIT, GL_NEAREST);
            shown = _resolveBuffer;
        }
        // Linear filtering smooths a stretched picture; at equal size nearest copies each pixel
        // exactly.
        const bool stretched = _targetWidth != _drawableWidth || _targetHeight != _drawableHeight;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, shown);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, _targetWidth, _targetHeight, 0, 0, _drawableWidth, _drawableHeight,
                          GL_COLOR_BUFFER_BIT, stretched ? GL_LINEAR : GL_NEAREST);
    }
    // When the scene is drawn directly, this is all EndScene does.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, _drawableWidth, _drawableHeight);
}

void Window::SwapBuffers(bool keep) {
    if (keep) {
        // The back buffer is undefined once swapped: read the frame now.
        _keptWidth = std::max(1, _drawableWidth);
        _keptHeight = std::max(1, _drawableHeight);
        _kept.resize(static_cast<size_t>(_keptWidth) * static_cast<size_t>(_keptHeight) * 3);
        // Reading from the window's framebuffer, not the off-screen picture, includes the UI drawn
        // after EndScene.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        // By default GL pads rows to 4 bytes: a 541-pixel row of 1623 bytes would take 1624 and
        // overrun the tightly sized buffer.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, _keptWidth, _keptHeight, GL_RGB, GL_UNSIGNED_BYTE, _kept.data());
    }
    SDL_GL_SwapWindow(_window);
}

bool Window::SaveScreenshot(const std::string& path, std::string& error) {
    if (_kept.empty()) {
        error = "no frame has been kept yet";
        return false;
    }
    const int w = _keptWidth;
    const int h = _keptHeight;
    // The flip works on a copy, so `_kept` stays bottom to top and the same frame can be saved
    // again.
    std::vector<unsigned char> pixels = _kept;
    // GL's rows run bottom to top; a PNG's top to bottom.
    const size_t stride = static_cast<size_t>(w) * 3;
    std::vector<unsigned char> row(stride);
    // Swaps rows in pairs from the outside in. With 5 rows, 0 swaps with 4 and 1 with 3, and the
    // middle one stays.
    for (int y = 0; y < h / 2; ++y) {
        unsigned char* a = pixels.data() + static_cast<size_t>(y) * stride;
        unsigned char* b = pixels.data() + static_cast<size_t>(h - 1 - y) * stride;
        std::memcpy(row.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, row.data(), stride);
    }
    // Written whole: a full disk or a dead drive mid-write must never leave a torn PNG where
    // the last good one was.
    return WritePngFile(path, w, h, pixels.data(), static_cast<int>(stride), error);
}

}  // namespace hideout
