/*
 * Answers the game's questions about pointer, keys, touches and wheel from the InputSystem of the
 * current engine, and feeds SDL and injected input into that system's queue. Queued input changes
 * no answer until the next InputSystem::Apply, so a query right after an injection still tells the
 * old state. With no engine the queries give false or zero and queued input is dropped, but the
 * window scale is static and works without one.
 */
#include "platform/input/Input.h"

#include "platform/input/InputSystem.h"

namespace hideout {

namespace {

using detail::InputSystem;

// The Injected source decides ownership: a later injected move or lift acts on a held pointer only
// if an injected press made it, so it cannot drag or release a held mouse button or finger. With
// `hasPosition` false on a lift, the value is ignored and the last position stands.
void QueuePointer(InputSystem::Event::Kind kind, const Vector2& position, bool hasPosition) {
    if (InputSystem* system = InputSystem::Get()) {
        InputSystem::Event e;
        e.kind = kind;
        e.source = InputSystem::Source::Injected;
        e.value = position;
        e.hasPosition = hasPosition;
        system->Queue(e);
    }
}

}  // namespace

bool Input::GetPointerHeld() {
    const InputSystem* system = InputSystem::Get();
    return system && system->held();
}
bool Input::GetPointerDown() {
    const InputSystem* system = InputSystem::Get();
    return system && system->down();
}
bool Input::GetPointerUp() {
    const InputSystem* system = InputSystem::Get();
    return system && system->up();
}
Vector2 Input::pointerPosition() {
    const InputSystem* system = InputSystem::Get();
    return system ? system->position() : Vector2(0.0f);
}

bool Input::PointerFromKeys() {
    const InputSystem* system = InputSystem::Get();
    return system && system->fromKeys();
}

bool Input::GetMouseButton(int button) {
    return button == 0 && GetPointerHeld();
}
bool Input::GetMouseButtonDown(int button) {
    return button == 0 && GetPointerDown();
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && GetPointerUp();
}
Vector3 Input::mousePosition() {
    const Vector2 p = pointerPosition();
    return {p.x, p.y, 0.0f};
}
int Input::touchCount() {
    const InputSystem* system = InputSystem::Get();
    return system ? system->touchCount() : 0;
}
Vector2 Input::mouseScrollDelta() {
    const InputSystem* system = InputSystem::Get();
    return system ? system->scroll() : Vector2(0.0f);
}

bool Input::GetKey(Key key) {
    const InputSystem* system = InputSystem::Get();
    return system && system->keyHeld(key);
}
bool Input::GetKeyDown(Key key) {
    const InputSystem* system = InputSystem::Get();
    return system && system->keyDown(key);
}
bool Input::GetKeyUp(Key key) {
    const InputSystem* system = InputSystem::Get();
    return system && system->keyUp(key);
}

void Input::ProcessEvent(const SDL_Event& event) {
    if (InputSystem* system = InputSystem::Get()) system->Process(event);
}

void Input::InjectPointerDown(const Vector2& position) {
    QueuePointer(InputSystem::Event::Kind::PointerDown, position, true);
}
void Input::InjectPointerMove(const Vector2& position) {
    QueuePointer(InputSystem::Event::Kind::PointerMove, position, true);
}
void Input::InjectPointerUp() {
    // Lifts where the pointer last was.
    QueuePointer(InputSystem::Event::Kind::PointerUp, Vector2(0.0f), false);
}
void Input::InjectScroll(const Vector2& delta) {
    QueuePointer(InputSystem::Event::Kind::Scroll, delta, false);
}
// Shares one holder bit with the real keyboard, so an injected release also ends a physical press
// of that key, while a gamepad button standing for it keeps it held.
void Input::InjectKey(Key key, bool down) {
    if (InputSystem* system = InputSystem::Get()) {
        InputSystem::Event e;
        e.kind = InputSystem::Event::Kind::Key;
        e.key = key;
        // The bot presses keys as a player at the keyboard would.
        e.keyHolder = InputSystem::kKeyboard;
        e.down = down;
        system->Queue(e);
    }
}

void Input::SetWindowScale(const Vector2& scale) {
    // Both axes must be positive or the old scale stays whole. It is applied as SDL mouse events
    // arrive, so events already queued keep the scale they came with.
    if (scale.x > 0.0f && scale.y > 0.0f) InputSystem::WindowScale() = scale;
}
Vector2 Input::windowScale() {
    return InputSystem::WindowScale();
}

void Input::Reset() {
    // Comes before the engine check because the scale has to return to 1 even when no engine
    // exists.
    InputSystem::WindowScale() = Vector2(1.0f, 1.0f);
    if (InputSystem* system = InputSystem::Get()) system->Reset();
}

}  // namespace hideout
