/*
 * Each frame the Draw stage hook leads through Draw to DrawNow, which refills the packet, has the
 * device draw the 3D scene, lays the ImGui layer over it, swaps the buffers and then saves any
 * screenshots waiting. LayOutLabels runs between preparing the packet and drawing the UI: it fills
 * lists that match the packet's labels and indicators index by index, and DrawLabels and
 * DrawIndicators read them by that index. Attach and Detach bracket the life of the GL device, the
 * rimmed faces, the ImGui context and the file-level font pointers, and without a window DrawNow
 * returns at once.
 */
#include "platform/render/RenderSystem.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/ProcessState.h"
#include "platform/render/GlDevice.h"
#include "platform/render/RimmedFont.h"
#include "platform/render/UiFont.h"
#include "platform/render/Window.h"

namespace hideout {

namespace {

// Both fonts belong to the ImGui context's atlas, so the pointers are good only while that context
// lives. Wherever the context is destroyed they must be nulled too.
ImFont* g_regular = nullptr;
ImFont* g_bold = nullptr;

ImU32 ToImColor(const Vector4& c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

// The dark rim behind world text, which reads on grass and on sand.
const RimmedFont::Look kRim;

// The rim as copies around the letters: for text too small for the baked rim, and for a
// machine without the label fonts.
void AddCopiedRim(ImDrawList& list, ImFont* font, float pixels, const ImVec2& at,
                  const Vector4& color, const char* text) {
    // The rim widens with the text but never drops below one pixel, so small text still gets one.
    const float r = std::max(1.0f, pixels * kRim.widthShare);
    // The rim's opacity follows the text's, so a fading label takes its rim with it.
    const ImU32 rim = ToImColor(Vector4(kRim.color, color.a * kRim.alpha));
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            if (dx == 0 && dy == 0) continue;
            list.AddText(font, pixels, ImVec2(at.x + dx * r, at.y + dy * r), rim, text);
        }
    }
    // Drawn after the eight shifted copies, so the letters lie on top of the rim.
    list.AddText(font, pixels, at, ToImColor(color), text);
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
    // Checked before anything is detached, so a headless refusal leaves the current state as it
    // was.
    if (ProcessState::isHeadless()) {
        error = "the app runs headless: nothing is drawn";
        return false;
    }
    // Both sides are released, first this system's old window and then the new window's old
    // system, so that a window and a system always point at each other. Attaching again to the
    // same window clears the link in the first step and skips the second.
    Detach();
    if (window._renderSystem) window._renderSystem->Detach();
    // Has to follow the detaching, which may have made another window's context current.
    SDL_GL_MakeCurrent(window.sdlWindow(), window.glContext());
    _device = GlDevice::Create(error);
    if (!_device) return false;
    // Without it labels fall back to the copies, which look the same and cost more.
    std::string rimError;
    // The order of the paths matters: regular becomes face 0 and bold face 1, the indices
    // AddRimmedText asks for.
    _rimmed =
        RimmedFont::Create({UiFont::kRegularPath, UiFont::kBoldPath}, kFontPixels, kRim, rimError);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing of the UI layer is worth saving between runs
    io.LogFilename = nullptr;
    g_regular = UiFont::Add(*io.Fonts, UiFont::kRegularPath);
    g_bold = UiFont::Add(*io.Fonts, UiFont::kBoldPath);
    ImGui::StyleColorsDark();
    if (!ImGui_ImplSDL2_InitForOpenGL(window.sdlWindow(), window.glContext()) ||
        !ImGui_ImplOpenGL3_Init("#version 330")) {
        error = "cannot set up Dear ImGui on the window";
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
        g_regular = g_bold = nullptr;
        _rimmed.reset();
        _device.reset();
        return false;
    }
    // Linked only once everything has succeeded. Detach does nothing without `_window`, so the
    // failure paths above release what they made themselves.
    _window = &window;
    window._renderSystem = this;
    return true;
}

void RenderSystem::Detach() {
    // Lets Attach and the destructor call this whether or not a window is attached.
    if (!_window) return;
    // GL objects are freed in the context that is current, so this comes before the device and the
    // faces go.
    SDL_GL_MakeCurrent(_window->sdlWindow(), _window->glContext());
    _rimmed.reset();
    _device.reset();
    // The backends keep their state in the ImGui context, so they shut down before it is
    // destroyed.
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
    // Handles count up and are not reused, so removing with an old handle cannot hit a newer
    // overlay.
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

void RenderSystem::AddRimmedText(ImDrawList& list, bool bold, float pixels, const ImVec2& at,
                                 const Vector4& color, const char* text) {
    if (_rimmed && _rimmed->Fits(pixels)) {
        // Consecutive labels share the texture, so the UI merges them into one draw.
        list.PushTextureID(_rimmed->texture());
        list.AddText(_rimmed->face(bold ? 1 : 0), pixels, at, ToImColor(color), text);
        list.PopTextureID();
        return;
    }
    AddCopiedRim(list, bold ? g_bold : g_regular, pixels, at, color, text);
}

void RenderSystem::LayOutLabels(const ImFont& regular, const ImFont& bold, const Vector2& screen) {
    _covered.clear();
    for (const CoverSource& cover : _labelCovers) cover(_covered);

    // The distance marks stand where their indicator is; the names make way for them.
    _markTexts.clear();
    for (const FramePacket::Indicator& mark : _packet.indicators) {
        // Made even for a mark without text, so that index n here stays the mark n that
        // DrawIndicators looks up.
        MarkText& text = _markTexts.emplace_back();
        const float half = mark.size * 0.5f;
        if (!mark.place.onScreen && mark.arrow) {
            _covered.push_back(ScreenBox::Around(mark.place.position, Vector2(mark.size)));
        }
        if (mark.text.empty()) continue;
        // The text goes under the box, or inwards from the arrow, clear of either.
        Vector2 inwards(0.0f, 1.0f);
        if (!mark.place.onScreen && mark.arrow) {
            // The angle points outwards, so its negative leads back into the screen: an arrow at
            // the right edge with angle 0 gets (-1, 0), and its text sits to its left.
            inwards = -Vector2(std::cos(mark.place.angle), std::sin(mark.place.angle));
        }
        // A mark of 50 pixels gets text of 30; one of 20 would get 12 and is raised to 18.
        text.pixels = std::max(18.0f, std::min(kFontPixels, mark.size * 0.6f));
        const ImVec2 size = bold.CalcTextSizeA(text.pixels, FLT_MAX, 0.0f, mark.text.c_str());
        text.size = Vector2(size.x, size.y);
        // From the mark's centre to the text's: half the mark, a gap of 4 and half the text's
        // extent in that direction. A mark of 40 with text 50 by 24 gives 20 + 4 + 12 = 36 below
        // it, or 20 + 4 + 25 = 49 beside it.
        const float reach =
            half + 4.0f + 0.5f * (std::abs(inwards.x) * size.x + std::abs(inwards.y) * size.y);
        // A box at the screen's edge would push its text off it: keep the text readable.
        auto keepIn = [](float v, float extent, float limit) {
            // Text 60 wide on a screen of 800 keeps its centre within 34..766. The inner max
            // matters for text wider than the screen, where the upper bound would fall below the
            // lower one and std::clamp would be undefined.
            const float lo = extent * 0.5f + 4.0f;
            return std::clamp(v, lo, std::max(lo, limit - lo));
        };
        const Vector2 at = mark.place.position + inwards * reach;
        text.center = Vector2(keepIn(at.x, size.x, screen.x), keepIn(at.y, size.y, screen.y));
        _covered.push_back(ScreenBox::Around(text.center, text.size));
    }

    _wanted.clear();
    for (const FramePacket::Label& label : _packet.labels) {
        const ImFont& font = label.bold ? bold : regular;
        const ImVec2 size = font.CalcTextSizeA(label.pixelSize, FLT_MAX, 0.0f, label.text.c_str());
        _wanted.push_back({label.center, Vector2(size.x, size.y), label.keep});
    }
    // Runs last, since `_covered` must already hold the reported covers, the arrows and the
    // distance texts.
    _placed = LabelLayout::Place(_wanted, screen, _covered);
}

void RenderSystem::DrawLabels(ImDrawList& list) {
    // The second bound counts when the layout was skipped for want of a font and `_placed` does
    // not match this packet.
    for (size_t i = 0; i < _packet.labels.size() && i < _placed.size(); ++i) {
        const FramePacket::Label& label = _packet.labels[i];
        ImFont* font = label.bold ? g_bold : g_regular;
        if (!font || !_placed[i].shown) continue;
        const char* text = label.text.c_str();
        const float pixels = label.pixelSize * _placed[i].scale;
        // AddText takes the top-left corner, so half the scaled size comes off the centre: 100 by
        // 20 at scale 0.8 starts 40 left of it and 8 above.
        const Vector2 half = _wanted[i].size * _placed[i].scale * 0.5f;
        const ImVec2 at(_placed[i].center.x - half.x, _placed[i].center.y - half.y);
        if (label.outline) {
            AddRimmedText(list, label.bold, pixels, at, label.color, text);
        } else {
            list.AddText(font, pixels, at, ToImColor(label.color), text);
        }
    }
}

void RenderSystem::DrawIndicators(ImDrawList& list) {
    const ImU32 shade = ToImColor(Vector4(0.05f, 0.05f, 0.1f, 0.85f));
    for (size_t n = 0; n < _packet.indicators.size(); ++n) {
        const FramePacket::Indicator& mark = _packet.indicators[n];
        const ImU32 color = ToImColor(mark.color);
        const ImVec2 at(mark.place.position.x, mark.place.position.y);
        const float half = mark.size * 0.5f;
        if (mark.place.onScreen) {
            if (mark.box) {
                // Corner brackets rather than a full frame: the object stays in plain view.
                const float leg = mark.size * 0.28f;
                const float thick = std::max(2.0f, mark.size * 0.045f);
                for (int sx : {-1, 1}) {
                    for (int sy : {-1, 1}) {
                        const ImVec2 corner(at.x + sx * half, at.y + sy * half);
                        // The signs point outwards, so subtracting runs each leg back towards the
                        // middle. With a mark of 100 the top-left corner lies at (-50, -50) from
                        // the centre and its legs end at (-50, -22) and (-22, -50).
                        const ImVec2 path[3] = {ImVec2(corner.x, corner.y - sy * leg), corner,
                                                ImVec2(corner.x - sx * leg, corner.y)};
                        list.AddPolyline(path, 3, color, ImDrawFlags_None, thick);
                    }
                }
            }
        } else if (mark.arrow) {
            const Vector2 dir(std::cos(mark.place.angle), std::sin(mark.place.angle));
            const Vector2 side(-dir.y, dir.x);
            const Vector2 c = mark.place.position;
            // The triangle is centred on the mark: at size 40 and angle 0 the tip is 20 to the
            // right, and the base 20 to the left, reaching 16 up and down.
            const Vector2 tip = c + dir * half;
            const Vector2 left = c - dir * half + side * (half * 0.8f);
            const Vector2 right = c - dir * half - side * (half * 0.8f);
            const ImVec2 a(tip.x, tip.y), b(left.x, left.y), d(right.x, right.y);
            list.AddTriangleFilled(a, b, d, color);
            list.AddTriangle(a, b, d, shade, std::max(1.5f, mark.size * 0.05f));
        }
        if (mark.text.empty() || !g_bold || n >= _markTexts.size()) continue;
        const MarkText& text = _markTexts[n];
        AddRimmedText(
            list, true, text.pixels,
            ImVec2(text.center.x - text.size.x * 0.5f, text.center.y - text.size.y * 0.5f),
            mark.color, mark.text.c_str());
    }
}

void RenderSystem::Draw() {
    // A scene built at the end of this frame has not had its first frame: its panels all
    // stand as built. The window keeps showing the last frame drawn instead.
    if (Engine::Current().sceneSettling()) return;
    // DrawNow itself does not check for a settling scene, so a direct call draws even then.
    DrawNow();
}

void RenderSystem::DrawNow() {
    if (!_window || ProcessState::isHeadless()) return;
    PrepareFrame();
    _window->BeginFrame();
    _device->Render(_packet, _window->sceneWidth(), _window->sceneHeight());
    _window->EndScene();
    const int w = _window->drawableWidth();
    const int h = _window->drawableHeight();

    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // The UI works in drawable pixels, the same units as Screen, whatever the desktop scale.
    ImGuiIO& io = ImGui::GetIO();
    // Set after the SDL backend's NewFrame, which writes its own display size, and before
    // ImGui::NewFrame, which reads it.
    io.DisplaySize = ImVec2(static_cast<float>(w), static_cast<float>(h));
    io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
    ImGui::NewFrame();
    // The background list lies behind every ImGui window; within it, later drawing covers earlier,
    // so overlays end up above labels and indicators.
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    if (g_regular && g_bold) {
        LayOutLabels(*g_regular, *g_bold, Vector2(io.DisplaySize.x, io.DisplaySize.y));
    }
    DrawLabels(list);
    DrawIndicators(list);
    // By index: an overlay may add another, which then draws from the next frame.
    const size_t count = _overlays.size();
    for (size_t i = 0; i < count && i < _overlays.size(); ++i) _overlays[i].draw(list, g_regular);
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());

    _window->SwapBuffers(!_screenshots.empty());

    if (_screenshots.empty()) return;
    std::vector<Screenshot> due;
    // Emptied before the callbacks run, so one that requests another screenshot queues it for the
    // next drawn frame without disturbing this loop.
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
