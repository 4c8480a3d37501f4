/*
 * Walks the active canvases and turns each visited node into draw calls, label layouts or covered
 * rectangles, flipping the UI's y-up coordinates to ImGui's y-down ones on the way. Drawing,
 * layout listing and area collection share the same tree walk and differ in what their visitor
 * does with a node. Drawing and layout listing build a node's placement through one helper, so a
 * listed label is laid out from the same inputs as a drawn one. Icon painters live apart in a
 * process-wide registry, looked up at each paint.
 */
#include "platform/ui/UiRenderer.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/Debug.h"
#include "platform/input/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiTree.h"

namespace hideout {

namespace {
struct IconRegistry {
    std::unordered_map<std::string, UiRenderer::IconPainter> painters;
    std::unordered_set<std::string> reportedMissing;
};
// Built on first call, so a painter can be registered even during static initialisation of another
// source file.
IconRegistry& Icons() {
    static IconRegistry registry;
    return registry;
}

// Switches the list's clip rect only when it changes: every switch starts a draw command, and
// the items of one list share their viewport's.
class ClipState {
public:
    explicit ClipState(ImDrawList& list, float screenHeight)
        : _list(list), _screenHeight(screenHeight) {}
    // Pops a clip still in force, which keeps the list's pushes and pops balanced.
    ~ClipState() { Set(false, {}); }
    void Set(bool clipped, const Rect& clip) {
        if (clipped == _clipped && (!clipped || clip == _clip)) return;
        // The old rect must go first: the push below intersects with the clip on top of the stack,
        // so one viewport would otherwise cut into the next.
        if (_clipped) _list.PopClipRect();
        _clipped = clipped;
        _clip = clip;
        if (clipped) {
            // The flip swaps the edges: on a 1080 pixel screen, a clip from y 100 to 300 becomes
            // 780 to 980.
            _list.PushClipRect(ImVec2(clip.xMin(), _screenHeight - clip.yMax()),
                               ImVec2(clip.xMax(), _screenHeight - clip.yMin()), true);
        }
    }

private:
    ImDrawList& _list;
    float _screenHeight;
    bool _clipped = false;
    Rect _clip;
};
// Where a node's graphics go, before any tint.
GraphicDraw DrawAt(const detail::UiNode& node) {
    GraphicDraw at;
    at.screenRect = node.screenRect;
    at.scale = node.placement.scale;
    at.shadow = node.shadow;
    return at;
}
}  // namespace

void UiRenderer::Draw(ImDrawList& list, const ImFont* font) {
    UiDrawContext context;
    context.list = &list;
    context.font = font;
    context.screenHeight = static_cast<float>(Screen::height());
    for (Canvas* canvas : Canvas::ActiveCanvases()) {
        // Scoped to one canvas, so no viewport clip leaks into the next canvas or onto the focus
        // ring.
        ClipState clip(list, context.screenHeight);
        detail::UiWalker::Walk(*canvas, [&](const detail::UiNode& node) {
            // Returning skips this node alone; the visitor has no way to stop the walk.
            if (node.graphicCount == 0 || node.groups.alpha <= 0.0f) return;
            if (node.clipped && (node.clip.width <= 0.0f || node.clip.height <= 0.0f)) return;
            clip.Set(node.clipped, node.clip);
            GraphicDraw at = DrawAt(node);
            at.tint =
                node.button ? node.button->CurrentTint(node.groups.interactable) : Vector4(1.0f);
            // Group alpha multiplies the button's own: a tint at 0.5 in a group at 0.5 draws at
            // 0.25.
            at.tint.a *= node.groups.alpha;
            for (int i = 0; i < node.graphicCount; ++i) node.graphics[i]->Draw(context, at);
        });
    }
    DrawFocus(list, context.screenHeight);
}

void UiRenderer::DrawFocus(ImDrawList& list, float screenHeight) {
    const EventSystem* events = EventSystem::Find();
    if (!events || !events->focusVisible()) return;
    // Relies on focusVisible() being true only while a button is focused.
    const RectTransform* rect = events->focusedButton()->GetComponent<RectTransform>();
    if (!rect) return;
    const Rect r = rect->ScreenRect();
    // A ring a little outside the button, light on dark, so it reads on any panel colour.
    const float gap = std::max(4.0f, std::min(r.width, r.height) * 0.06f);
    // The gap is 4 pixels for a 200 by 60 button (6% is 3.6) and 6 for a 300 by 100 one.
    const ImVec2 min(r.xMin() - gap, screenHeight - r.yMax() - gap);
    const ImVec2 max(r.xMax() + gap, screenHeight - r.yMin() + gap);
    const float rounding = std::min(r.width, r.height) * 0.25f;
    // The wider dark stroke goes first; the 4 pixel bright one on top leaves 1.5 pixels of it
    // showing on either side.
    list.AddRect(min, max, IM_COL32(20, 24, 32, 230), rounding, 0, 7.0f);
    list.AddRect(min, max, IM_COL32(255, 214, 64, 255), rounding, 0, 4.0f);
}

std::vector<UiRenderer::PlacedText> UiRenderer::LaidOutTexts(const ImFont& font) {
    std::vector<PlacedText> out;
    const float screenHeight = static_cast<float>(Screen::height());
    for (Canvas* canvas : Canvas::ActiveCanvases()) {
        detail::UiWalker::Walk(*canvas, [&](const detail::UiNode& node) {
            if (node.groups.alpha <= 0.0f) return;
            for (int i = 0; i < node.graphicCount; ++i) {
                const Text* text = dynamic_cast<const Text*>(node.graphics[i]);
                if (!text || text->text().empty() || text->color().a <= 0.0f) continue;
                // The clip is handed on, not applied, so a label scrolled out of view is listed
                // too. The Text pointer is borrowed and lasts only as long as its component.
                out.push_back({text, node.screenRect,
                               text->Layout(font, screenHeight, DrawAt(node)), node.clip,
                               node.clipped});
            }
        });
    }
    return out;
}

void UiRenderer::CoveredAreas(std::vector<ScreenBox>& out) {
    const float screenHeight = static_cast<float>(Screen::height());
    for (Canvas* canvas : Canvas::ActiveCanvases()) {
        detail::UiWalker::Walk(*canvas, [&](const detail::UiNode& node) {
            if (node.graphicCount == 0 || node.groups.alpha <= 0.0f) return;
            // An invisible catcher of taps covers nothing a player can see.
            bool visible = false;
            for (int i = 0; i < node.graphicCount; ++i) {
                // One graphic above the threshold is enough, judged by its own colour without the
                // group's alpha.
                visible = visible || node.graphics[i]->color().a > 0.02f;
            }
            if (!visible) return;
            const Rect& r = node.screenRect;
            out.push_back({Vector2(r.xMin(), screenHeight - r.yMax()),
                           Vector2(r.xMax(), screenHeight - r.yMin())});
        });
    }
}

void UiRenderer::SetIconPainter(const std::string& icon, IconPainter painter) {
    Icons().painters[icon] = std::move(painter);
}

void UiRenderer::PaintIcon(ImDrawList& list, const std::string& icon, const ImVec2& min,
                           const ImVec2& max, ImU32 color) {
    IconRegistry& icons = Icons();
    // An empty painter counts as none, since calling an empty std::function throws.
    if (auto it = icons.painters.find(icon); it != icons.painters.end() && it->second) {
        it->second(list, min, max, color);
        return;
    }
    // insert reports true only for a name not seen before, so an icon painted every frame logs a
    // single warning.
    if (icons.reportedMissing.insert(icon).second) {
        Debug::LogWarning("UI icon '" + icon + "' has no painter; drawn as a placeholder");
    }
    list.AddRect(min, max, color);
    list.AddLine(min, max, color);
    list.AddLine(ImVec2(min.x, max.y), ImVec2(max.x, min.y), color);
}

}  // namespace hideout
