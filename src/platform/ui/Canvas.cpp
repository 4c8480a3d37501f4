#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/input/Screen.h"

namespace hideout {

namespace {
// The engine's live canvases, so drawing and hit testing never scan the whole scene.
struct CanvasRegistry {
    std::vector<Canvas*> live;
};
}  // namespace

void Canvas::SetReferenceResolution(const Vector2& r) {
    if (r.x > 0.0f && r.y > 0.0f) _referenceResolution = r;
}

float Canvas::scaleFactor() const {
    const float byWidth = static_cast<float>(Screen::width()) / _referenceResolution.x;
    const float byHeight = static_cast<float>(Screen::height()) / _referenceResolution.y;
    if (_mode == ScreenMatchMode::Expand) return std::min(byWidth, byHeight);
    // The ends are exact on purpose: layout tests and pixel-aligned art rely on them.
    if (_match <= 0.0f) return byWidth;
    if (_match >= 1.0f) return byHeight;
    return std::exp2(std::lerp(std::log2(byWidth), std::log2(byHeight), _match));
}

Vector2 Canvas::size() const {
    return Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())) /
           scaleFactor();
}

RectPlacement Canvas::RootPlacement() const {
    const float s = scaleFactor();
    RectPlacement p;
    p.rect = {0.0f, 0.0f, static_cast<float>(Screen::width()) / s,
              static_cast<float>(Screen::height()) / s};
    p.scale = Vector2(s);
    return p;
}

std::vector<Canvas*> Canvas::ActiveCanvases() {
    Engine* engine = Engine::TryCurrent();
    const CanvasRegistry* registry = engine ? engine->FindSubsystem<CanvasRegistry>() : nullptr;
    if (!registry) return {};
    std::vector<Canvas*> out = registry->live;
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->_sortingOrder != b->_sortingOrder) return a->_sortingOrder < b->_sortingOrder;
        return a->GetInstanceID() < b->GetInstanceID();
    });
    return out;
}

void Canvas::OnEnable() {
    Component::OnEnable();
    Engine::Current().Subsystem<CanvasRegistry>().live.push_back(this);
}

void Canvas::OnDisable() {
    Component::OnDisable();
    // Also runs while the engine shuts down; the registry is still there then.
    Engine* engine = Engine::TryCurrent();
    if (CanvasRegistry* registry = engine ? engine->FindSubsystem<CanvasRegistry>() : nullptr) {
        std::erase(registry->live, this);
    }
}

}  // namespace hideout
