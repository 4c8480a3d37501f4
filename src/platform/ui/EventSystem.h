#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollRect.h"

namespace hideout {

class Graphic;

/// The pointer as the event system sees it each frame, in screen pixels with the origin at
/// the bottom-left (y up).
struct PointerState {
    /// Pressed now; also on the frame it went down (unless it came up in the same frame).
    bool held = false;
    /// Went down this frame.
    bool down = false;
    /// Came up this frame.
    bool up = false;
    Vector2 position{0.0f};
    /// Wheel steps this frame; y > 0 is away from the user (toward the top of a list).
    Vector2 scroll{0.0f};
    /// The pointer is the drag of the movement keys (it steers the world, never the UI).
    bool fromKeys = false;
};

/// The keys the UI acts on, as they went down this frame: the arrows (or d-pad) move the
/// focus, submit (Enter, Space, the pad's A) presses the focused button, cancel (Escape, the
/// back key, the pad's B) goes back.
struct NavigationKeys {
    bool left = false;
    bool right = false;
    bool up = false;
    bool down = false;
    bool submit = false;
    bool cancel = false;
};

/// Routes the pointer to the UI: each frame it reads the pointer from its source, hits the
/// topmost raycast-target graphic, and gives presses, clicks, drags and wheel steps to the
/// nearest Button and ScrollRect at or above it.
///
/// It is an engine subsystem: made by the first Get() and run from then on in
/// FrameStage::Input, after the input hooks registered before it. The input layer hooks in
/// when it starts, before any UI exists, so the pointer read is this frame's. Were the order
/// ever reversed, the UI would read the previous frame's pointer: a frame late, but every
/// down and up would still be seen exactly once.
///
/// Topmost means drawn last: canvases by sortingOrder, then later in the hierarchy. Graphics
/// that are inactive, disabled, not raycast targets, under a CanvasGroup that does not block
/// raycasts, or outside the viewport of a ScrollRect they scroll in are never hit.
///
/// A press on a button inside a ScrollRect that moves more than `dragThreshold` pixels
/// becomes a drag of the ScrollRect and no longer clicks.
///
/// Without a pointer, the keys drive the same buttons: one button has the focus, the arrows
/// move it to the nearest button on show in their direction, submit clicks it and cancel
/// calls the cancel handler. A button is on show when it is interactable and the pointer
/// would hit it at its centre. The focus is marked on screen from the first key on until the
/// pointer is pressed again; when its button leaves the screen it moves to the screen's first
/// button (Button::firstFocus, else the top-left one).
class EventSystem {
public:
    EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    /// The current engine's event system, made on first use. @warning Needs a live Engine.
    static EventSystem& Get();
    /// The current engine's event system if one was made, else null.
    static EventSystem* Find();

    /// Where the pointer comes from; called once per frame. Without one the pointer is never
    /// down and nothing happens.
    void SetPointerSource(std::function<PointerState()> source) { _source = std::move(source); }

    /// Whether the pointer is over a raycast-target graphic now, or is holding a press that
    /// began over one (until the frame after it comes up). World steering ignores such
    /// touches.
    bool IsPointerOverUI();

    /// The topmost graphic the pointer would hit at `screen`, or null.
    Graphic* Raycast(const Vector2& screen) const;
    /// Every graphic the pointer would hit at `screen`, topmost first.
    std::vector<Graphic*> RaycastAll(const Vector2& screen) const;

    /// Screen pixels a press may move before it turns into a scroll drag. Default 10.
    float dragThreshold() const { return _dragThreshold; }
    void SetDragThreshold(float pixels) { _dragThreshold = pixels > 0.0f ? pixels : 0.0f; }

    /// The pointer as read this frame.
    const PointerState& pointer() const { return _pointer; }
    /// The button a press is on now, or null (none, or the press became a drag).
    Button* pressedButton() const { return _pressButton.Get(); }
    /// The ScrollRect a press is dragging now, or null.
    ScrollRect* draggedScrollRect() const { return _dragScroll.Get(); }

    /// Where the navigation keys come from; called once per frame.
    void SetKeySource(std::function<NavigationKeys()> source) { _keys = std::move(source); }
    /// Whether the arrows and submit act on the UI (cancel always does). Off while the keys
    /// steer a character instead. Default on.
    bool navigationEnabled() const { return _navigationEnabled; }
    void SetNavigationEnabled(bool enabled) { _navigationEnabled = enabled; }
    /// Called when cancel goes down; none: cancel does nothing.
    void SetCancelHandler(std::function<void()> handler) { _onCancel = std::move(handler); }
    /// The button the keys act on, or null.
    Button* focusedButton() const { return _focus.Get(); }
    /// Whether the focus is marked on screen: navigation is on and a key moved it since the
    /// pointer was last pressed.
    bool focusVisible() const { return _navigationEnabled && _focusVisible && _focus; }
    /// Gives `button` the focus and marks it (null clears the focus).
    void SetFocus(Button* button);
    /// The buttons on show that the focus can move to, in creation order.
    std::vector<Button*> FocusableButtons() const;

    /// Reads the pointer and sends this frame's events. Runs from the Input stage.
    /// @warning Called by the engine; a second call in a frame reads the pointer twice.
    void Process();

private:
    struct Hit {
        Graphic* graphic = nullptr;
        bool interactable = true;  // the CanvasGroups above it allow interaction
    };
    Hit Pick(const Vector2& screen) const;
    void CollectHits(const Vector2& screen, std::vector<Hit>& out, bool topmostOnly) const;
    void BeginPress(const Hit& hit);
    void TryBeginDrag();
    void EndPress(const Hit& hit);
    void Wheel(const Hit& hit);
    static bool Over(const Hit& hit, const Button& button);
    bool Focusable(Button& button) const;
    Button* FirstFocus() const;
    void Navigate();
    void MoveFocus(const Vector2& direction);

    std::function<PointerState()> _source;
    PointerState _pointer;
    float _dragThreshold = 10.0f;

    bool _pressActive = false;
    bool _pressOverUI = false;  // the press began over the UI; cleared the frame after it ends
    bool _pressEnded = false;
    Vector2 _pressStart{0.0f};
    Ref<Button> _pressButton;
    std::vector<Ref<ScrollRect>> _pressScrolls;  // innermost first
    Ref<ScrollRect> _dragScroll;

    std::function<NavigationKeys()> _keys;
    std::function<void()> _onCancel;
    bool _navigationEnabled = true;
    bool _focusVisible = false;
    Ref<Button> _focus;

    int64_t _hoverFrame = -1;
    bool _hoverOverUI = false;
};

}  // namespace hideout
