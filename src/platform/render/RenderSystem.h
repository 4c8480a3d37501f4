#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/FramePacket.h"
#include "platform/render/LabelLayout.h"
#include "platform/render/UiFont.h"

struct ImDrawList;
struct ImFont;
struct ImVec2;
typedef union SDL_Event SDL_Event;

namespace hideout {

class GlDevice;
class RimmedFont;
class Window;

/// Draws the current engine's world into a window, once per frame at FrameStage::Draw: the
/// main camera's view of every live renderer lit by the sun, with fog, textures, see-through
/// surfaces, sight fans, blob shadows and particles; then the UI layer (world labels,
/// off-screen indicators, then every overlay) through Dear ImGui; then shows the frame. An engine
/// subsystem: made on first use, it hooks itself into the frame, and does nothing until a window is
/// attached. It never touches OpenGL while headless.
class RenderSystem {
public:
    /// Draws the UI over the 3D picture, in screen pixels from the top-left corner (the
    /// Screen's size); gets the draw list and the regular font (about 48 px: pass the size
    /// you want to the draw calls).
    using Overlay = std::function<void(ImDrawList&, ImFont*)>;
    /// Told whether a requested screenshot was written, and why not.
    using ScreenshotDone = std::function<void(bool ok, const std::string& error)>;

    /// Size the fonts are rasterised at; text drawn at any size up to it stays crisp.
    static constexpr float kFontPixels = UiFont::kPixels;

    RenderSystem();
    ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    /// The current engine's render system, made on first use. @warning Needs a live Engine.
    static RenderSystem& Get();
    /// The current engine's render system if one was made, else nullptr.
    static RenderSystem* Find();

    /// Starts drawing into `window` (its context current): compiles the shaders, uploads the
    /// textures, sets up Dear ImGui and loads the fonts. False with `error` set when that
    /// fails, or when the app runs headless. Attaching to another window detaches first.
    bool Attach(Window& window, std::string& error);
    /// Stops drawing and frees every GL and ImGui resource; a window closing calls it.
    void Detach();
    bool isAttached() const { return _window != nullptr; }
    /// The window it draws into; nullptr when detached.
    Window* window() const { return _window; }

    /// Passes an SDL event on to Dear ImGui (for UI that takes pointer or text input).
    void HandleEvent(const SDL_Event& event);

    /// Adds a teller of where something drawn over the world stands (the UI, a banner), so
    /// that world labels keep clear of it (LabelLayout); with none, labels only keep clear of
    /// one another.
    using CoverSource = std::function<void(std::vector<ScreenBox>&)>;
    void AddLabelCover(CoverSource source) { _labelCovers.push_back(std::move(source)); }

    /// Adds a UI drawer, called every drawn frame after the world labels and indicators, in the
    /// order added. Returns a handle for RemoveOverlay.
    int AddOverlay(Overlay overlay);
    void RemoveOverlay(int handle);

    /// The regular and bold faces while a window is attached, else nullptr.
    static ImFont* Font();
    static ImFont* BoldFont();

    /// Gathers this frame's drawing from the live components (what Draw does first). Works
    /// headless: tests and benchmarks use it to see and time the preparation.
    const FramePacket& PrepareFrame();
    /// The packet of the last prepared frame.
    const FramePacket& lastFrame() const { return _packet; }
    /// Draw calls the last drawn frame made, the UI's not counted.
    int drawCalls() const;

    /// Where a distance mark's text goes: centre and size in UI pixels, and its line height.
    struct MarkText {
        Vector2 center{0.0f};
        Vector2 size{0.0f};
        float pixels = 0.0f;
    };
    /// Places the last prepared frame's world labels and distance marks on a `screen`-sized
    /// screen, measured with `regular` and `bold`: each distance at its mark, then the labels
    /// clear of those, of the off-screen arrows, of what the label covers report and of one
    /// another. Drawing does it every frame; headless, tests pass UiFont::Measuring's faces.
    void LayOutLabels(const ImFont& regular, const ImFont& bold, const Vector2& screen);
    /// From the last LayOutLabels: one per label of the frame, in its order.
    const std::vector<LabelLayout::Placed>& placedLabels() const { return _placed; }
    /// The labels' sizes at their full line height, in the same order.
    const std::vector<LabelLayout::Wanted>& wantedLabels() const { return _wanted; }
    /// From the last LayOutLabels: one per indicator of the frame; zero-sized without text.
    const std::vector<MarkText>& markTexts() const { return _markTexts; }

    /// Draws and shows the current state again outside the frame loop (nothing moves on);
    /// does nothing without a window.
    void DrawNow();

    /// Saves the next frame shown to `path` as a PNG, right after it is shown; `done` hears
    /// the outcome (without it, failures are logged).
    void RequestScreenshot(std::string path, ScreenshotDone done = {});

private:
    struct OverlayEntry {
        int handle;
        Overlay draw;
    };
    struct Screenshot {
        std::string path;
        ScreenshotDone done;
    };
    void Draw();
    // Light text with the dark rim round it, from the baked faces where they fit.
    void AddRimmedText(ImDrawList& list, bool bold, float pixels, const ImVec2& at,
                       const Vector4& color, const char* text);
    void DrawLabels(ImDrawList& list);
    void DrawIndicators(ImDrawList& list);

    Window* _window = nullptr;
    std::unique_ptr<GlDevice> _device;
    std::unique_ptr<RimmedFont> _rimmed;
    FramePacket _packet;
    std::vector<OverlayEntry> _overlays;
    std::vector<Screenshot> _screenshots;
    int _nextOverlay = 1;
    std::vector<CoverSource> _labelCovers;
    // Kept between frames to save allocations.
    std::vector<ScreenBox> _covered;
    std::vector<LabelLayout::Wanted> _wanted;
    std::vector<LabelLayout::Placed> _placed;
    std::vector<MarkText> _markTexts;
};

}  // namespace hideout
