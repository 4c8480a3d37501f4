#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/Input.h"

namespace hideout::detail {

/// The engine's input state behind the Input facade: the queue of what came in since the last
/// frame, and what the current frame reports. An engine subsystem; it applies the queue at the
/// input stage.
class InputSystem {
public:
    /// Who holds the primary pointer.
    enum class Source : uint8_t { None, Mouse, Touch, Injected, Virtual };

    /// One queued happening, already in screen pixels (bottom-left origin) where it has a
    /// position. Real SDL events and injected ones both end up as these.
    struct Event {
        enum class Kind : uint8_t {
            PointerDown,
            PointerMove,
            PointerUp,
            Scroll,
            Key,
            StickAxis,
            PadAdded,
            PadRemoved,
            FocusLost,
        };
        Kind kind = Kind::PointerMove;
        Source source = Source::None;
        /// Touch: the finger and its device. Stick: the axis in `id` (0 x, 1 y). Pads: the
        /// device index (added) or instance id (removed) in `id`.
        int64_t id = 0;
        int64_t device = 0;
        /// Position, scroll delta, or the stick axis value in x.
        Vector2 value{0.0f};
        bool hasPosition = true;
        Key key = Key::Count;
        uint8_t keyHolder = 0;
        bool down = false;
        /// The first frame whose input stage could take it.
        int64_t queuedFrame = 0;
    };

    /// Who holds a key down; a key is held while any of them does.
    static constexpr uint8_t kKeyboard = 1;
    static constexpr uint8_t kPad = 2;

    /// Hooks Apply into the engine's input stage.
    InputSystem();
    ~InputSystem();
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    /// The current engine's system, made on first use; nullptr when there is no engine.
    static InputSystem* Get();
    /// Process-wide, like the window it describes.
    static Vector2& WindowScale();

    /// Turns an SDL event into queued events; ignores what the game has no use for.
    void Process(const SDL_Event& event);
    /// Queues an event; dropped while live input is off.
    void Queue(const Event& event);
    /// Called with each event as the input stage applies it, in order: what a recording keeps.
    void SetTap(std::function<void(const Event&)> tap) { _tap = std::move(tap); }
    /// Called at the start of each input stage to add that frame's events ahead of the queue:
    /// a replay's source.
    void SetFeed(std::function<void(std::vector<Event>&)> feed) { _feed = std::move(feed); }
    /// While off, events from the window and the Inject calls are dropped, so a replay's feed
    /// is the only input the game sees.
    void SetLiveInput(bool live) { _live = live; }
    /// The input stage: starts a new frame of state and applies the queue in order. Events
    /// queued up to frame `keepUpTo` stay queued, in order, for a later stage.
    void Apply(int64_t keepUpTo = -1);
    /// Drops the queue and everything held.
    void Reset();
    /// Lets go of the keys and the pointer that went down, and the stick that moved, at the
    /// input stage of frame `frame` or later, as if they never had: for input that went to
    /// something over the game, which must not carry on under it. A press held from before
    /// stays held. What is forgotten counts again once pressed anew.
    void ForgetPressedSince(int64_t frame);

    bool held() const { return _held; }
    bool down() const { return _down; }
    bool up() const { return _up; }
    /// The pointer is the drag the movement keys or the stick make.
    bool fromKeys() const { return _source == Source::Virtual; }
    Vector2 position() const { return _position; }
    Vector2 scroll() const { return _scroll; }
    int touchCount() const;
    bool keyHeld(Key key) const { return Valid(key) && _keyHolders[Index(key)] != 0; }
    bool keyDown(Key key) const { return Valid(key) && _keyDown[Index(key)]; }
    bool keyUp(Key key) const { return Valid(key) && _keyUp[Index(key)]; }

private:
    static constexpr size_t kKeyCount = static_cast<size_t>(Key::Count);
    static bool Valid(Key key) { return static_cast<size_t>(key) < kKeyCount; }
    static size_t Index(Key key) { return static_cast<size_t>(key); }

    void ApplyOne(const Event& event);
    void PointerDown(const Event& event);
    void PointerUp(const Event& event);
    bool Owns(const Event& event) const;
    void SetKey(Key key, uint8_t holder, bool down);
    void ReleaseHolder(uint8_t holder);
    void OpenPad(int deviceIndex);
    void ClosePad();
    bool FromOurPad(SDL_JoystickID which) const;
    /// The direction of the virtual drag (length at most 1); false while nothing steers.
    bool VirtualDirection(Vector2& direction) const;
    void UpdateVirtualDrag();

    std::vector<Event> _queue;
    std::function<void(const Event&)> _tap;
    std::function<void(std::vector<Event>&)> _feed;
    bool _live = true;

    // The primary pointer as this frame reports it.
    bool _held = false;
    bool _down = false;
    bool _up = false;
    Vector2 _position{0.0f};
    Source _source = Source::None;
    std::pair<int64_t, int64_t> _finger{0, 0};  // (device, finger) while a finger holds it

    std::vector<std::pair<int64_t, int64_t>> _fingers;  // every finger on the screen
    Vector2 _scroll{0.0f};

    // The frame being applied, and when each press began (for ForgetPressedSince).
    int64_t _frame = 0;
    int64_t _pointerDownFrame = 0;
    int64_t _stickFrame = 0;
    std::array<int64_t, kKeyCount> _keyDownFrame{};
    std::array<uint8_t, kKeyCount> _keyHolders{};
    std::array<bool, kKeyCount> _keyDown{};
    std::array<bool, kKeyCount> _keyUp{};

    Vector2 _stick{0.0f};  // y up
    SDL_GameController* _pad = nullptr;
};

}  // namespace hideout::detail
