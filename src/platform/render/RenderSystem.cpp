#include "platform/render/RenderSystem.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cfloat>
#include <filesystem>

#include "platform/app/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/render/GlDevice.h"
#include "platform/render/Window.h"

namespace hideout {

namespace {

constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

ImFont* g_regular = nullptr;
ImFont* g_bold = nullptr;

ImFont* LoadFont(const char* path) {
    ImGuiIO& io = ImGui::GetIO();
    if (std::filesystem::exists(path)) {
        ImFontConfig config;
        config.OversampleH = 2;
        config.OversampleV = 1;
        if (ImFont* font = io.Fonts->AddFontFromFileTTF(path, RenderSystem::kFontPixels, &config)) {
            return font;
        }
    }
    Debug::LogWarning(std::string("font ") + path + " is missing; using the built-in font");
    ImFontConfig config;
    config.SizePixels = RenderSystem::kFontPixels;
    return io.Fonts->AddFontDefault(&config);
}

ImU32 ToImColor(const Vector4& c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

}  // namespace

RenderSystem::RenderSystem() {
    Engine::Current().AddStageHook(FrameStage::Draw, [this] { Draw(); });
}

RenderSystem::~RenderSystem() {
    Detach();
}

RenderSystem& RenderSystem::Get() {
    return Engine::Current().Subsystem<RenderSystem>();
}

RenderSystem* RenderSystem::Find() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->FindSubsystem<RenderSystem>() : nullptr;
}

bool RenderSystem::Attach(Window& window, std::string& error) {
    if (Application::isHeadless()) {
        error = "the app runs headless: nothing is drawn";
        return false;
    }
    Detach();
    if (window._renderSystem) window._renderSystem->Detach();
    SDL_GL_MakeCurrent(window.sdlWindow(), window.glContext());
    _device = GlDevice::Create(error);
    if (!_device) return false;

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing of the UI layer is worth saving between runs
    io.LogFilename = nullptr;
    g_regular = LoadFont(kRegularFont);
    g_bold = LoadFont(kBoldFont);
    ImGui::StyleColorsDark();
    if (!ImGui_ImplSDL2_InitForOpenGL(window.sdlWindow(), window.glContext()) ||
        !ImGui_ImplOpenGL3_Init("#version 330")) {
        error = "cannot set up Dear ImGui on the window";
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
        g_regular = g_bold = nullptr;
        _device.reset();
        return false;
    }
    _window = &window;
    window._renderSystem = this;
    return true;
}

void RenderSystem::Detach() {
    if (!_window) return;
    SDL_GL_MakeCurrent(_window->sdlWindow(), _window->glContext());
    _device.reset();
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    g_regular = g_bold = nullptr;
    _window->_renderSystem = nullptr;
    _window = nullptr;
}

void RenderSystem::HandleEvent(const SDL_Event& event) {
    if (_window) ImGui_ImplSDL2_ProcessEvent(&event);
}

int RenderSystem::AddOverlay(Overlay overlay) {
    const int handle = _nextOverlay++;
    _overlays.push_back({handle, std::move(overlay)});
    return handle;
}

void RenderSystem::RemoveOverlay(int handle) {
    std::erase_if(_overlays, [handle](const OverlayEntry& e) { return e.handle == handle; });
}

ImFont* RenderSystem::Font() {
    return g_regular;
}

ImFont* RenderSystem::BoldFont() {
    return g_bold;
}

const FramePacket& RenderSystem::PrepareFrame() {
    _packet.Build();
    return _packet;
}

int RenderSystem::drawCalls() const {
    return _device ? _device->drawCalls() : 0;
}

void RenderSystem::RequestScreenshot(std::string path, ScreenshotDone done) {
    _screenshots.push_back({std::move(path), std::move(done)});
}

void RenderSystem::DrawLabels(ImDrawList& list) {
    for (const FramePacket::Label& label : _packet.labels) {
        ImFont* font = label.bold ? g_bold : g_regular;
        if (!font) continue;
        const char* text = label.text.c_str();
        const ImVec2 size = font->CalcTextSizeA(label.pixelSize, FLT_MAX, 0.0f, text);
        const ImVec2 at(label.center.x - size.x * 0.5f, label.center.y - size.y * 0.5f);
        if (label.outline) {
            // A dark rim, drawn as copies around the letters: reads on grass and on sand.
            const float r = std::max(1.0f, label.pixelSize * 0.06f);
            const ImU32 rim = ToImColor(Vector4(0.05f, 0.05f, 0.1f, label.color.a * 0.85f));
            for (int dx = -1; dx <= 1; ++dx) {
                for (int dy = -1; dy <= 1; ++dy) {
                    if (dx == 0 && dy == 0) continue;
                    list.AddText(font, label.pixelSize, ImVec2(at.x + dx * r, at.y + dy * r), rim,
                                 text);
                }
            }
        }
        list.AddText(font, label.pixelSize, at, ToImColor(label.color), text);
    }
}

void RenderSystem::Draw() {
    if (!_window || Application::isHeadless()) return;
    PrepareFrame();
    _window->BeginFrame();
    const int w = _window->drawableWidth();
    const int h = _window->drawableHeight();
    _device->Render(_packet, w, h);

    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // The UI works in drawable pixels, the same units as Screen, whatever the desktop scale.
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(w), static_cast<float>(h));
    io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
    ImGui::NewFrame();
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    DrawLabels(list);
    // By index: an overlay may add another, which then draws from the next frame.
    const size_t count = _overlays.size();
    for (size_t i = 0; i < count && i < _overlays.size(); ++i) _overlays[i].draw(list, g_regular);
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());

    _window->SwapBuffers();

    if (_screenshots.empty()) return;
    std::vector<Screenshot> due;
    due.swap(_screenshots);
    for (Screenshot& shot : due) {
        std::string error;
        const bool ok = _window->SaveScreenshot(shot.path, error);
        if (shot.done) {
            shot.done(ok, error);
        } else if (!ok) {
            Debug::LogError("screenshot: " + error);
        }
    }
}

}  // namespace hideout
