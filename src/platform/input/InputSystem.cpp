#include "platform/input/InputSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/input/Screen.h"

namespace hideout::detail {

namespace {

using Kind = InputSystem::Event::Kind;
using Source = InputSystem::Source;

// By physical position, so that WASD stays WASD on layouts that move the letters.
bool KeyForScancode(SDL_Scancode code, Key& key) {
    switch (code) {
        case SDL_SCANCODE_LEFT:
            key = Key::Left;
            return true;
        case SDL_SCANCODE_RIGHT:
            key = Key::Right;
            return true;
        case SDL_SCANCODE_UP:
            key = Key::Up;
            return true;
        case SDL_SCANCODE_DOWN:
            key = Key::Down;
            return true;
        case SDL_SCANCODE_W:
            key = Key::W;
            return true;
        case SDL_SCANCODE_A:
            key = Key::A;
            return true;
        case SDL_SCANCODE_S:
            key = Key::S;
            return true;
        case SDL_SCANCODE_D:
            key = Key::D;
            return true;
        case SDL_SCANCODE_ESCAPE:
            key = Key::Escape;
            return true;
        case SDL_SCANCODE_AC_BACK:
            key = Key::Escape;
            return true;
        case SDL_SCANCODE_SPACE:
            key = Key::Space;
            return true;
        case SDL_SCANCODE_RETURN:
            key = Key::Return;
            return true;
        case SDL_SCANCODE_KP_ENTER:
            key = Key::Return;
            return true;
        default:
            return false;
    }
}

// A confirms like Space, B goes back like Escape; the d-pad steers like the arrows.
bool KeyForPadButton(Uint8 button, Key& key) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            key = Key::Space;
            return true;
        case SDL_CONTROLLER_BUTTON_B:
            key = Key::Escape;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            key = Key::Left;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            key = Key::Right;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            key = Key::Up;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            key = Key::Down;
            return true;
        default:
            return false;
    }
}

bool PadSubsystemUp() {
    return SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0;
}

// SDL measures the window from its top-left in window units; the game measures drawable
// pixels from the bottom-left.
Vector2 FromWindow(int x, int y) {
    const Vector2 scale = InputSystem::WindowScale();
    return {static_cast<float>(x) * scale.x,
            static_cast<float>(Screen::height()) - static_cast<float>(y) * scale.y};
}

// Touch comes as fractions of the window, which are fractions of the screen too.
Vector2 FromTouch(float x, float y) {
    return {x * static_cast<float>(Screen::width()),
            (1.0f - y) * static_cast<float>(Screen::height())};
}

InputSystem::Event PointerEvent(Kind kind, Source source, Vector2 position) {
    InputSystem::Event e;
    e.kind = kind;
    e.source = source;
    e.value = position;
    return e;
}

}  // namespace

InputSystem::InputSystem() {
    // Found again each frame rather than captured: the engine keeps its hooks until it dies,
    // and the subsystem goes first. A held frame applies its input too, for whatever stands
    // over the game: a recording sees it at its frame, and nothing piles up for the game.
    Engine::Current().AddStageHook(FrameStage::Input, [] {
        if (Engine* engine = Engine::TryCurrent()) {
            if (InputSystem* system = engine->FindSubsystem<InputSystem>()) system->Apply();
        }
    });
    // What came in during the frame the game was held in (the bot's touch in the very frame a
    // card opened, before anyone could see the card) waits for the game.
    Engine::Current().AddStageHook(FrameStage::HeldInput, [] {
        if (Engine* engine = Engine::TryCurrent()) {
            if (InputSystem* system = engine->FindSubsystem<InputSystem>()) {
                system->Apply(engine->heldSince());
            }
        }
    });
}

void InputSystem::Queue(const Event& event) {
    if (!_live) return;
    _queue.push_back(event);
    // Stamped with the first frame whose input stage could take it: one queued between frames
    // is the next frame's.
    const Engine* engine = Engine::TryCurrent();
    _queue.back().queuedFrame = engine ? engine->frameCount() + (engine->inFrame() ? 0 : 1) : 0;
}

void InputSystem::ForgetPressedSince(int64_t frame) {
    // No up is reported: the presses simply never were, for whoever reads the input next.
    for (size_t i = 0; i < kKeyCount; ++i) {
        if (_keyHolders[i] != 0 && _keyDownFrame[i] >= frame) _keyHolders[i] = 0;
    }
    if (_stickFrame >= frame) _stick = Vector2(0.0f);
    if (_held && _pointerDownFrame >= frame) {
        _held = false;
        _source = Source::None;
    }
}

InputSystem::~InputSystem() {
    ClosePad();
}

InputSystem* InputSystem::Get() {
    Engine* engine = Engine::TryCurrent();
    return engine ? &engine->Subsystem<InputSystem>() : nullptr;
}

Vector2& InputSystem::WindowScale() {
    static Vector2 scale{1.0f, 1.0f};
    return scale;
}

void InputSystem::Process(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL copies every touch into a mouse event as well; the finger already counts.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                return;
            Queue(PointerEvent(
                event.type == SDL_MOUSEBUTTONDOWN ? Kind::PointerDown : Kind::PointerUp,
                Source::Mouse, FromWindow(event.button.x, event.button.y)));
            return;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return;
            Queue(PointerEvent(Kind::PointerMove, Source::Mouse,
                               FromWindow(event.motion.x, event.motion.y)));
            return;
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) return;
            const float sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            Event e;
            e.kind = Kind::Scroll;
            // The precise amounts keep a touchpad's small steps that the whole ones round away.
            e.value = Vector2(event.wheel.preciseX, event.wheel.preciseY) * sign;
            Queue(e);
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Touches SDL makes up from the mouse would press the pointer twice.
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
            const Kind kind = event.type == SDL_FINGERDOWN ? Kind::PointerDown
                              : event.type == SDL_FINGERUP ? Kind::PointerUp
                                                           : Kind::PointerMove;
            Event e =
                PointerEvent(kind, Source::Touch, FromTouch(event.tfinger.x, event.tfinger.y));
            e.device = event.tfinger.touchId;
            e.id = event.tfinger.fingerId;
            Queue(e);
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            Key key;
            // A held key repeats; it went down only once.
            if (event.key.repeat != 0 || !KeyForScancode(event.key.keysym.scancode, key)) return;
            Event e;
            e.kind = Kind::Key;
            e.key = key;
            e.keyHolder = kKeyboard;
            e.down = event.type == SDL_KEYDOWN;
            Queue(e);
            return;
        }
        case SDL_CONTROLLERAXISMOTION: {
            const Uint8 axis = event.caxis.axis;
            if (!FromOurPad(event.caxis.which) ||
                (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY))
                return;
            Event e;
            e.kind = Kind::StickAxis;
            e.id = axis == SDL_CONTROLLER_AXIS_LEFTX ? 0 : 1;
            const float v =
                std::clamp(static_cast<float>(event.caxis.value) / 32767.0f, -1.0f, 1.0f);
            // The stick's y grows downwards; the screen's grows upwards.
            e.value.x = e.id == 0 ? v : -v;
            Queue(e);
            return;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            Key key;
            if (!FromOurPad(event.cbutton.which) || !KeyForPadButton(event.cbutton.button, key))
                return;
            Event e;
            e.kind = Kind::Key;
            e.key = key;
            e.keyHolder = kPad;
            e.down = event.type == SDL_CONTROLLERBUTTONDOWN;
            Queue(e);
            return;
        }
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED: {
            Event e;
            e.kind = event.type == SDL_CONTROLLERDEVICEADDED ? Kind::PadAdded : Kind::PadRemoved;
            e.id = event.cdevice.which;
            Queue(e);
            return;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                Event e;
                e.kind = Kind::FocusLost;
                Queue(e);
            }
            return;
        default:
            return;
    }
}

void InputSystem::Apply(int64_t keepUpTo) {
    const Engine* engine = Engine::TryCurrent();
    _frame = engine ? engine->frameCount() : 0;
    _down = false;
    _up = false;
    _scroll = Vector2(0.0f);
    _keyDown.fill(false);
    _keyUp.fill(false);
    if (_feed) {
        std::vector<Event> fed;
        _feed(fed);
        // A replay's events are this frame's, wherever they first came from.
        for (Event& event : fed) event.queuedFrame = _frame;
        _queue.insert(_queue.begin(), fed.begin(), fed.end());
    }
    // Those that wait are kept at the front, in order, in the queue's own storage: this runs
    // every frame, and a fresh buffer each time would give the queue's capacity away.
    size_t waiting = 0;
    for (size_t i = 0; i < _queue.size(); ++i) {
        if (_queue[i].queuedFrame <= keepUpTo) {
            if (waiting != i) _queue[waiting] = _queue[i];
            ++waiting;
            continue;
        }
        if (_tap) _tap(_queue[i]);
        ApplyOne(_queue[i]);
    }
    _queue.resize(waiting);
    UpdateVirtualDrag();
}

void InputSystem::ApplyOne(const Event& event) {
    switch (event.kind) {
        case Kind::PointerDown:
            PointerDown(event);
            return;
        case Kind::PointerMove:
            if (_held ? Owns(event)
                      : event.source == Source::Mouse || event.source == Source::Injected) {
                // A mouse is somewhere even with no button down; a lifted finger is not.
                _position = event.value;
            }
            return;
        case Kind::PointerUp:
            PointerUp(event);
            return;
        case Kind::Scroll:
            _scroll += event.value;
            return;
        case Kind::Key:
            SetKey(event.key, event.keyHolder, event.down);
            return;
        case Kind::StickAxis:
            (event.id == 0 ? _stick.x : _stick.y) = event.value.x;
            _stickFrame = _frame;
            return;
        case Kind::PadAdded:
            if (!_pad) OpenPad(static_cast<int>(event.id));
            return;
        case Kind::PadRemoved: {
            const bool ours =
                !_pad || (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(_pad)) ==
                          static_cast<SDL_JoystickID>(event.id));
            if (!ours) return;
            ClosePad();
            _stick = Vector2(0.0f);
            ReleaseHolder(kPad);
            // Another pad that was already plugged in sends no new arrival; take it now.
            if (PadSubsystemUp()) {
                for (int i = 0; i < SDL_NumJoysticks() && !_pad; ++i) OpenPad(i);
            }
            return;
        }
        case Kind::FocusLost:
            // Releases that happen while another window has the focus never reach us, so
            // nothing may stay held through the switch.
            ReleaseHolder(kKeyboard | kPad);
            _stick = Vector2(0.0f);
            _fingers.clear();
            if (_held && (_source == Source::Mouse || _source == Source::Touch)) {
                _held = false;
                _up = true;
                _source = Source::None;
            }
            return;
    }
}

void InputSystem::PointerDown(const Event& event) {
    const std::pair<int64_t, int64_t> finger{event.device, event.id};
    if (event.source == Source::Touch &&
        std::find(_fingers.begin(), _fingers.end(), finger) == _fingers.end()) {
        _fingers.push_back(finger);
    }
    // The first pointer down stays primary until it lifts; a real one takes over from the
    // keys, and code that steers from the press point starts afresh from the new press.
    if (_held && _source != Source::Virtual) return;
    _held = true;
    _down = true;
    _pointerDownFrame = _frame;
    _source = event.source;
    _finger = finger;
    _position = event.value;
}

void InputSystem::PointerUp(const Event& event) {
    if (event.source == Source::Touch) {
        std::erase(_fingers, std::pair<int64_t, int64_t>{event.device, event.id});
    }
    if (!_held || !Owns(event)) return;
    if (event.hasPosition) _position = event.value;
    _held = false;
    _up = true;
    _source = Source::None;
}

bool InputSystem::Owns(const Event& event) const {
    if (event.source != _source) return false;
    return _source != Source::Touch ||
           _finger == std::pair<int64_t, int64_t>{event.device, event.id};
}

int InputSystem::touchCount() const {
    // The bot's pointer plays the part of a finger.
    return static_cast<int>(_fingers.size()) + (_held && _source == Source::Injected ? 1 : 0);
}

void InputSystem::SetKey(Key key, uint8_t holder, bool down) {
    if (!Valid(key)) return;
    uint8_t& holders = _keyHolders[Index(key)];
    const bool was = holders != 0;
    holders = down ? (holders | holder) : (holders & ~holder);
    const bool now = holders != 0;
    if (!was && now) {
        _keyDown[Index(key)] = true;
        _keyDownFrame[Index(key)] = _frame;
    }
    if (was && !now) _keyUp[Index(key)] = true;
}

void InputSystem::ReleaseHolder(uint8_t holder) {
    for (size_t i = 0; i < kKeyCount; ++i) SetKey(static_cast<Key>(i), holder, false);
}

void InputSystem::OpenPad(int deviceIndex) {
    // Pads are opened only when the app brought SDL's pad support up; tests and headless
    // runs never do.
    if (!PadSubsystemUp() || !SDL_IsGameController(deviceIndex)) return;
    _pad = SDL_GameControllerOpen(deviceIndex);
    if (!_pad) Debug::LogWarning(std::string("Input: cannot open the gamepad: ") + SDL_GetError());
}

void InputSystem::ClosePad() {
    // After SDL shut its pad support down the handle is already gone.
    if (_pad && PadSubsystemUp()) SDL_GameControllerClose(_pad);
    _pad = nullptr;
}

bool InputSystem::FromOurPad(SDL_JoystickID which) const {
    return !_pad || SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(_pad)) == which;
}

bool InputSystem::VirtualDirection(Vector2& direction) const {
    auto held = [this](Key a, Key b) { return keyHeld(a) || keyHeld(b); };
    const bool left = held(Key::Left, Key::A);
    const bool right = held(Key::Right, Key::D);
    const bool up = held(Key::Up, Key::W);
    const bool down = held(Key::Down, Key::S);
    if (left || right || up || down) {
        // Opposite keys cancel to a drag held at the anchor, as two thumbs pulling apart would.
        const Vector2 keys(static_cast<float>(right) - static_cast<float>(left),
                           static_cast<float>(up) - static_cast<float>(down));
        const float length = glm::length(keys);
        direction = length > 0.0f ? keys / length : Vector2(0.0f);
        return true;
    }
    const float lean = glm::length(_stick);
    if (lean < Input::kStickDeadZone) return false;
    // Measured from the edge of the dead zone, so the drag grows from nothing instead of
    // jumping out to a fifth of its reach.
    const float reach =
        std::min(1.0f, (lean - Input::kStickDeadZone) / (1.0f - Input::kStickDeadZone));
    direction = _stick / lean * reach;
    return true;
}

void InputSystem::UpdateVirtualDrag() {
    Vector2 direction;
    const bool steering = VirtualDirection(direction);
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    const Vector2 anchor(w * 0.5f, h * 0.5f);
    if (_held && _source == Source::Virtual) {
        if (steering) {
            _position = anchor + direction * (std::min(w, h) / 6.0f);
        } else {
            _held = false;
            _up = true;
            _source = Source::None;
        }
    } else if (steering && !_held && !_up) {
        // Goes down at the anchor, like a thumb landing before it pulls: steering code reads
        // the pull against the press point from the next frame on. Not on a frame a real
        // pointer let go, so that the release is never hidden behind a new press.
        _held = true;
        _down = true;
        _pointerDownFrame = _frame;
        _source = Source::Virtual;
        _position = anchor;
    }
}

void InputSystem::Reset() {
    _queue.clear();
    _held = _down = _up = false;
    _position = Vector2(0.0f);
    _source = Source::None;
    _finger = {0, 0};
    _fingers.clear();
    _scroll = Vector2(0.0f);
    _keyHolders.fill(0);
    _keyDown.fill(false);
    _keyUp.fill(false);
    _stick = Vector2(0.0f);
}

}  // namespace hideout::detail
