#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiTree.h"

namespace hideout {

namespace {
// The innermost live ScrollRect that moves along the gesture's main axis, else the innermost
// live one: a sideways swipe on a vertical list inside a carousel goes to the carousel.
ScrollRect* Choose(const std::vector<Ref<ScrollRect>>& innermostFirst, bool sideways) {
    ScrollRect* fallback = nullptr;
    for (const Ref<ScrollRect>& ref : innermostFirst) {
        ScrollRect* s = ref.Get();
        if (!s || !s->isActiveAndEnabled()) continue;
        if (sideways ? s->horizontal() : s->vertical()) return s;
        if (!fallback) fallback = s;
    }
    return fallback;
}

std::vector<Ref<ScrollRect>> ScrollRectsAbove(const Graphic& graphic) {
    std::vector<Ref<ScrollRect>> out;
    for (const Transform* t = &graphic.transform(); t; t = t->parent()) {
        for (ScrollRect* s : t->gameObject().GetComponents<ScrollRect>()) {
            if (s->isActiveAndEnabled()) out.emplace_back(s);
        }
    }
    return out;
}
}  // namespace

EventSystem::EventSystem() {
    Engine::Current().AddStageHook(FrameStage::Input, [this] { Process(); });
}

EventSystem& EventSystem::Get() {
    return Engine::Current().Subsystem<EventSystem>();
}

EventSystem* EventSystem::Find() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->FindSubsystem<EventSystem>() : nullptr;
}

void EventSystem::CollectHits(const Vector2& screen, std::vector<Hit>& out,
                              bool topmostOnly) const {
    for (Canvas* canvas : Canvas::ActiveCanvases()) {
        detail::UiWalker::Walk(*canvas, [&](const detail::UiNode& node) {
            if (node.graphicCount == 0 || !node.groups.blocksRaycasts) return;
            if (node.clipped && !node.clip.Contains(screen)) return;
            if (!node.screenRect.Contains(screen)) return;
            for (int i = 0; i < node.graphicCount; ++i) {
                Graphic* g = node.graphics[i];
                if (!g->raycastTarget()) continue;
                // Walked back to front, so the last one found is on top.
                if (topmostOnly) out.clear();
                out.push_back({g, node.groups.interactable});
            }
        });
    }
    std::reverse(out.begin(), out.end());
}

EventSystem::Hit EventSystem::Pick(const Vector2& screen) const {
    std::vector<Hit> hits;
    CollectHits(screen, hits, true);
    return hits.empty() ? Hit{} : hits.front();
}

Graphic* EventSystem::Raycast(const Vector2& screen) const {
    return Pick(screen).graphic;
}

std::vector<Graphic*> EventSystem::RaycastAll(const Vector2& screen) const {
    std::vector<Hit> hits;
    CollectHits(screen, hits, false);
    std::vector<Graphic*> out;
    out.reserve(hits.size());
    for (const Hit& h : hits) out.push_back(h.graphic);
    return out;
}

bool EventSystem::IsPointerOverUI() {
    if (_pressOverUI) return true;
    if (!_source || _pointer.fromKeys) return false;
    const int64_t frame = Engine::Current().frameCount();
    if (_hoverFrame != frame) {
        _hoverOverUI = Pick(_pointer.position).graphic != nullptr;
        _hoverFrame = frame;
    }
    return _hoverOverUI;
}

bool EventSystem::Over(const Hit& hit, const Button& button) {
    return hit.graphic && hit.graphic->transform().IsChildOf(button.transform());
}

void EventSystem::Process() {
    if (_pressEnded) {
        _pressEnded = false;
        _pressOverUI = false;
    }
    _pointer = _source ? _source() : PointerState{};
    Navigate();
    // The movement keys' drag steers the world; the UI only ever hears real pointers.
    if (_pointer.fromKeys) {
        _pointer.down = _pointer.up = _pointer.held = false;
        _pointer.scroll = Vector2(0.0f);
    }
    const PointerState& p = _pointer;
    if (p.down) _focusVisible = false;
    const bool wheel = p.scroll != Vector2(0.0f);
    // An idle pointer costs nothing: hover is worked out only if someone asks.
    if (!p.down && !p.up && !p.held && !wheel && !_pressActive) return;

    // What lies under the pointer matters to a new press, a wheel and a held button. A drag
    // that began over the world or a scroll view (a character being steered) does not need
    // it every frame; hover is then worked out on demand as for an idle pointer.
    Hit hit;
    if (p.down || wheel || _pressButton) {
        hit = Pick(p.position);
        _hoverFrame = Engine::Current().frameCount();
        _hoverOverUI = hit.graphic != nullptr;
    }

    if (p.down) BeginPress(hit);
    if (_pressActive) {
        if (!_dragScroll) TryBeginDrag();
        if (ScrollRect* s = _dragScroll.Get()) s->Drag(p.position);
        if (Button* b = _pressButton.Get()) b->_pressed = Over(hit, *b) && b->IsInteractable();
    }
    // A press whose release never came (the window lost the pointer) ends without a click.
    if (_pressActive && (p.up || !p.held)) EndPress(p.up ? hit : Hit{});
    if (wheel && hit.graphic) {
        const bool sideways = std::abs(p.scroll.x) > std::abs(p.scroll.y);
        ScrollRect* s = Choose(ScrollRectsAbove(*hit.graphic), sideways);
        if (s && !s->isDragging()) s->Scroll(p.scroll);
    }
}

bool EventSystem::Focusable(Button& button) const {
    if (!button.IsInteractable()) return false;
    const RectTransform* rect = button.GetComponent<RectTransform>();
    if (!rect) return false;
    const Rect screen = rect->ScreenRect();
    const Vector2 centre = screen.center();
    if (centre.x < 0.0f || centre.y < 0.0f || centre.x > static_cast<float>(Screen::width()) ||
        centre.y > static_cast<float>(Screen::height())) {
        return false;
    }
    // Covered by a panel, or hidden in a scrolled-away part of a list: a tap could not reach
    // it, so neither may the keys.
    const Hit hit = Pick(centre);
    return hit.interactable && Over(hit, button);
}

std::vector<Button*> EventSystem::FocusableButtons() const {
    std::vector<Button*> out;
    for (Button* button : FindObjectsOfType<Button>()) {
        if (Focusable(*button)) out.push_back(button);
    }
    return out;
}

Button* EventSystem::FirstFocus() const {
    Button* best = nullptr;
    Vector2 bestCentre{0.0f};
    for (Button* button : FocusableButtons()) {
        const Vector2 centre = button->GetComponent<RectTransform>()->ScreenRect().center();
        const bool better =
            !best || (button->firstFocus() != best->firstFocus() ? button->firstFocus()
                      : centre.y != bestCentre.y                 ? centre.y > bestCentre.y
                                                                 : centre.x < bestCentre.x);
        if (better) {
            best = button;
            bestCentre = centre;
        }
    }
    return best;
}

void EventSystem::SetFocus(Button* button) {
    _focus = button;
    _focusVisible = button != nullptr;
}

void EventSystem::MoveFocus(const Vector2& direction) {
    Button* from = _focus.Get();
    const Vector2 origin = from->GetComponent<RectTransform>()->ScreenRect().center();
    Button* best = nullptr;
    float bestScore = 0.0f;
    for (Button* button : FocusableButtons()) {
        if (button == from) continue;
        const Vector2 offset =
            button->GetComponent<RectTransform>()->ScreenRect().center() - origin;
        const float along = glm::dot(offset, direction);
        if (along <= 1.0f) continue;
        const float across = std::abs(offset.x * direction.y - offset.y * direction.x);
        // Straight ahead beats a little nearer but far to the side.
        const float score = along + 2.0f * across;
        if (!best || score < bestScore) {
            best = button;
            bestScore = score;
        }
    }
    if (best) _focus = best;
}

void EventSystem::Navigate() {
    const NavigationKeys keys = _keys ? _keys() : NavigationKeys{};
    if (keys.cancel && _onCancel) {
        // A copy: the handler may replace itself (a popup taking over the back key).
        const std::function<void()> handler = _onCancel;
        handler();
    }
    if (!_navigationEnabled) return;
    Button* focus = _focus.Get();
    const bool moved = keys.left || keys.right || keys.up || keys.down;
    if (focus && !Focusable(*focus)) {
        // Its screen went: a keyboard player lands on the new screen's first button.
        _focus = focus = _focusVisible ? FirstFocus() : nullptr;
    } else if (!focus && _focusVisible) {
        // A screen that holds its buttons back for a moment (the lose panel's beat) gets
        // the focus as soon as they can be pressed.
        _focus = focus = FirstFocus();
    }
    if (!moved && !keys.submit) return;
    if (!focus || !_focusVisible) {
        // The first key shows where the focus is; it does not act yet.
        if (!focus) _focus = FirstFocus();
        _focusVisible = _focus.Get() != nullptr;
        return;
    }
    if (moved) {
        const Vector2 direction(static_cast<float>(keys.right) - static_cast<float>(keys.left),
                                static_cast<float>(keys.up) - static_cast<float>(keys.down));
        if (direction != Vector2(0.0f)) MoveFocus(glm::normalize(direction));
        return;
    }
    // Last: a listener may destroy the button, or the whole UI.
    focus->onClick.Invoke();
}

void EventSystem::BeginPress(const Hit& hit) {
    if (_pressActive) EndPress(Hit{});
    _pressActive = true;
    _pressEnded = false;
    _pressStart = _pointer.position;
    _pressOverUI = hit.graphic != nullptr;
    if (!hit.graphic) return;
    _pressButton = hit.graphic->gameObject().GetComponentInParent<Button>();
    if (Button* b = _pressButton.Get()) {
        if (!b->isActiveAndEnabled()) {
            _pressButton = nullptr;
        } else {
            b->_pressed = b->IsInteractable();
        }
    }
    _pressScrolls = ScrollRectsAbove(*hit.graphic);
}

void EventSystem::TryBeginDrag() {
    if (_pressScrolls.empty()) return;
    const Vector2 moved = _pointer.position - _pressStart;
    if (glm::length(moved) <= _dragThreshold) return;
    ScrollRect* s = Choose(_pressScrolls, std::abs(moved.x) > std::abs(moved.y));
    if (!s) return;
    if (Button* b = _pressButton.Get()) b->_pressed = false;
    _pressButton = nullptr;
    _dragScroll = s;
    s->BeginDrag(_pressStart);
}

void EventSystem::EndPress(const Hit& hit) {
    ScrollRect* scroll = _dragScroll.Get();
    Button* button = _pressButton.Get();
    _pressActive = false;
    _pressEnded = true;
    _pressButton = nullptr;
    _dragScroll = nullptr;
    _pressScrolls.clear();
    if (scroll) scroll->EndDrag();
    if (!button) return;
    button->_pressed = false;
    // Last: a listener may destroy the button, or the whole UI.
    if (button->IsInteractable() && Over(hit, *button)) button->onClick.Invoke();
}

}  // namespace hideout
