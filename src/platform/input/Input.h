#pragma once

#include "platform/core/Math.h"

// Game code asks about input without pulling in all of SDL; only the event pump needs it.
union SDL_Event;

namespace hideout {

/// The keys the game listens to. Letters are physical positions (where W sits on a US board),
/// so the movement keys stay under the left hand on any layout.
enum class Key {
    Left,
    Right,
    Up,
    Down,
    W,
    A,
    S,
    D,
    Escape,
    Space,
    Return,
    Count,  // not a key: the number of keys
};

/// What the game sees of the player's hands, frozen for a whole frame at the input stage.
///
/// The game is steered by one pointer: a finger, the left mouse button, an injected pointer
/// (tests, the autoplay bot) or a virtual drag made from the movement keys and the gamepad
/// stick. Positions are in screen pixels with the origin at the bottom-left, x right, y up.
/// Everything that comes in between two frames is queued and applied in arrival order at the
/// next input stage, so a press and a release in the same frame are both reported.
class Input {
public:
    Input() = delete;

    /// Whether the primary pointer is down at the end of this frame's input.
    static bool GetPointerHeld();
    /// Whether the primary pointer went down this frame (also when it came back up at once).
    static bool GetPointerDown();
    /// Whether the primary pointer was released this frame.
    static bool GetPointerUp();
    /// Where the primary pointer is, or was last; a mouse reports where it hovers too.
    static Vector2 pointerPosition();
    /// Whether the pointer held now is the virtual drag of the movement keys or the stick
    /// (which steers the character but never presses the UI).
    static bool PointerFromKeys();

    /// The left button (0) is the primary pointer; other buttons are never reported.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    /// pointerPosition with z = 0.
    static Vector3 mousePosition();
    /// Fingers on the screen; an injected pointer counts as one, a mouse or the virtual drag
    /// does not.
    static int touchCount();
    /// Wheel movement this frame: y > 0 away from the player, x > 0 to the right.
    static Vector2 mouseScrollDelta();

    /// Whether `key` (or the gamepad button standing in for it) is held.
    static bool GetKey(Key key);
    /// Whether `key` went down this frame.
    static bool GetKeyDown(Key key);
    /// Whether `key` was released this frame.
    static bool GetKeyUp(Key key);

    /// Takes one SDL event from the app's pump; events the game has no use for are dropped.
    /// Does nothing without an engine.
    static void ProcessEvent(const SDL_Event& event);

    /// Queued exactly like real events; positions in screen pixels, bottom-left origin.
    static void InjectPointerDown(const Vector2& position);
    static void InjectPointerMove(const Vector2& position);
    static void InjectPointerUp();
    static void InjectScroll(const Vector2& delta);
    static void InjectKey(Key key, bool down);

    /// Drawable pixels per window unit on each axis, for windows whose drawable size differs
    /// from their size (high-density displays). Set by the window; 1 by default.
    static void SetWindowScale(const Vector2& scale);
    static Vector2 windowScale();

    /// How far a gamepad stick must lean (0..1) before it counts.
    static constexpr float kStickDeadZone = 0.2f;

    /// Forgets every queued event and everything held, and puts the window scale back to 1.
    /// For tests and the bot between runs.
    static void Reset();
};

}  // namespace hideout
