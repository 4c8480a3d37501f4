/*
 * Feeds Input synthetic SDL events and Inject calls, steps the headless loop, and checks what the
 * frame then reports for the pointer, keys, virtual drag and scroll. Events are queued before the
 * step because the state being read changes at the frame's input stage, not when an event arrives.
 * Input's state is static and would carry over, so the fixture resets it around each test and the
 * table-driven tests reset it again for each case.
 */
#include "platform/input/Input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/input/Screen.h"
#include "support/HeadlessFixture.h"

namespace hideout::test {
namespace {

// The 540 x 960 screen every case runs on: centre (270, 480), virtual drag reach 90.
constexpr float kCentreX = 270.0f;
constexpr float kCentreY = 480.0f;
constexpr float kReach = 90.0f;

// What the pointer reports after one frame.
struct Frame {
    // down and up are edges that belong to one frame, while held is the state once that frame's
    // events are applied. That is why a tap inside one frame is down and up but not held.
    bool down, held, up;
    bool operator==(const Frame&) const = default;
};
// GoogleTest finds this through argument-dependent lookup, so it has to stay in Frame's namespace.
// Without it a failed comparison would print raw bytes.
void PrintTo(const Frame& f, std::ostream* os) {
    *os << "{down " << f.down << ", held " << f.held << ", up " << f.up << "}";
}
constexpr Frame kIdle{false, false, false};
constexpr Frame kPressed{true, true, false};
constexpr Frame kHeld{false, true, false};
constexpr Frame kReleased{false, false, true};
constexpr Frame kTapped{true, false, true};

// The aliases further down reuse this class under other names, which only changes the suite a test
// is listed under.
class InputFixture : public HeadlessFixture {
protected:
    InputFixture() {
        // The expected positions and the constants above all assume this size: it sets the drag
        // centre and the height from which y is flipped.
        Screen::SetSize(540, 960);
        Input::Reset();
    }
    // Some tests end with keys or fingers still down; resetting here keeps them out of whatever
    // runs next in the process.
    ~InputFixture() override { Input::Reset(); }

    // Advances one frame before reading, so each call uses up that frame's edges: after a press, a
    // second call gives kHeld, not kPressed again.
    Frame StepFrame() {
        Step();
        return {Input::GetPointerDown(), Input::GetPointerHeld(), Input::GetPointerUp()};
    }
};

// A thousandth of a pixel absorbs the rounding from scaled finger coordinates and diagonal drags.
void ExpectNear(Vector2 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

// x and y are window coordinates as SDL sends them, with y growing downwards. The default which
// stands for a real mouse; SDL_TOUCH_MOUSEID marks a copy made from touch.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// x and y are fractions of the window from 0 to 1, with y growing downwards. The default touch id
// only has to differ from SDL_MOUSE_TOUCHID.
SDL_Event Finger(Uint32 type, float x, float y, SDL_FingerID finger = 1, SDL_TouchID touch = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event KeyEvent(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat;
    return e;
}

SDL_Event PadButton(Uint32 type, Uint8 button) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.button = button;
    return e;
}

// lean must stay within -1 to 1 to fit SDL's signed 16-bit axis. The cast truncates: 0.6 becomes
// 19660, and -1 becomes -32767, one short of the lowest value SDL can send.
SDL_Event StickAxis(Uint8 axis, float lean) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = axis;
    e.caxis.value = static_cast<Sint16>(lean * 32767.0f);
    return e;
}

SDL_Event Wheel(float x, float y, bool flipped = false) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseX = x;
    e.wheel.preciseY = y;
    // The whole-number fields lose the fraction, so a wheel step of 0.5 has y 0 here and shows
    // only in preciseY.
    e.wheel.x = static_cast<Sint32>(x);
    e.wheel.y = static_cast<Sint32>(y);
    e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    return e;
}

// For events where the type is enough; a caller that needs more fills it in afterwards, as the
// focus test does with window.event.
SDL_Event Of(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

using InputPointer = InputFixture;

TEST_F(InputPointer, ATapWithinOneFrameIsSeenGoingDownAndUpByEverySource) {
    struct Case {
        std::string source;
        std::function<void()> tap;
    } cases[] = {
        {"injected",
         [] {
             Input::InjectPointerDown({100, 100});
             Input::InjectPointerUp();
         }},
        {"mouse",
         [] {
             Input::ProcessEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 100));
             Input::ProcessEvent(MouseButton(SDL_MOUSEBUTTONUP, 100, 100));
         }},
        {"touch",
         [] {
             Input::ProcessEvent(Finger(SDL_FINGERDOWN, 0.5f, 0.5f));
             Input::ProcessEvent(Finger(SDL_FINGERUP, 0.5f, 0.5f));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        Input::Reset();
        c.tap();
        // The button is already up again when the frame reads it, so sampling only the current
        // state would miss the tap. Both edges have to be kept until the frame has reported them.
        EXPECT_EQ(StepFrame(), kTapped);
        EXPECT_TRUE(Input::GetMouseButtonDown(0));
        EXPECT_TRUE(Input::GetMouseButtonUp(0));
        EXPECT_FALSE(Input::GetMouseButton(0));
        EXPECT_EQ(Input::touchCount(), 0);
        EXPECT_EQ(StepFrame(), kIdle);
    }
}

// Mouse coordinates are multiplied by the window scale and then flipped: (50, 100) at scale 2 is
// (100, 200) from the top, so y is 960 - 200 = 760. Finger fractions apply to the screen size
// directly and ignore the scale: (0.25, 0.75) gives 540 * 0.25 = 135 and 960 * 0.25 = 240.
TEST_F(InputPointer, PositionsAreMeasuredInPixelsFromTheBottomLeft) {
    struct Case {
        std::string what;
        Vector2 windowScale;
        SDL_Event event;
        Vector2 expected;
    } cases[] = {
        {"mouse press", {1, 1}, MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200), {100, 760}},
        {"mouse hover", {1, 1}, MouseMotion(0, 960), {0, 0}},
        {"mouse on a dense display", {2, 2}, MouseButton(SDL_MOUSEBUTTONDOWN, 50, 100), {100, 760}},
        {"finger", {2, 2}, Finger(SDL_FINGERDOWN, 0.25f, 0.75f), {135, 240}},
        {"finger at the top-right", {1, 1}, Finger(SDL_FINGERDOWN, 1.0f, 0.0f), {540, 960}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Input::Reset();
        Input::SetWindowScale(c.windowScale);
        Input::ProcessEvent(c.event);
        Step();
        ExpectNear(Input::pointerPosition(), c.expected);
        const Vector3 mouse = Input::mousePosition();
        // Compared exactly: mousePosition is the same point with z at 0, not a second calculation.
        EXPECT_EQ(mouse, Vector3(Input::pointerPosition(), 0.0f));
    }
}

TEST_F(InputPointer, AHeldPointerFollowsItsMovesAndReleasesWhereItLastWas) {
    Input::InjectPointerDown({10, 20});
    EXPECT_EQ(StepFrame(), kPressed);
    EXPECT_EQ(Input::touchCount(), 1);

    Input::InjectPointerMove({30, 40});
    EXPECT_EQ(StepFrame(), kHeld);
    ExpectNear(Input::pointerPosition(), {30, 40});
    // No event arrives before this frame, so holding must not depend on a steady stream of moves.
    EXPECT_EQ(StepFrame(), kHeld);

    // The injected release carries no position, so the pointer has to report the last move, (30,
    // 40).
    Input::InjectPointerUp();
    EXPECT_EQ(StepFrame(), kReleased);
    ExpectNear(Input::pointerPosition(), {30, 40});

    // The mouse's release point counts, though no motion led there.
    Input::ProcessEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 5, 960));
    // Press and release fall in one frame at different points, and the later one wins. Window y
    // 960 is the bottom edge, hence 0 in screen terms.
    Input::ProcessEvent(MouseButton(SDL_MOUSEBUTTONUP, 50, 960));
    Step();
    ExpectNear(Input::pointerPosition(), {50, 0});
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputPointer, WhatArrivesDuringAFrameWaitsForTheNextInputStage) {
    std::vector<bool> heldInUpdate, heldInLateUpdate;
    Recorder& r = AddRecorder(GameObject::Create("player"), journal, "player");
    r.onUpdate = [&](Recorder&) {
        heldInUpdate.push_back(Input::GetPointerHeld());
        // Runs in the first frame's Update only. LateUpdate of that same frame must still read
        // false; applying the press at once would make heldInLateUpdate {true, true}.
        if (heldInUpdate.size() == 1) Input::InjectPointerDown({1, 1});
    };
    r.onLateUpdate = [&](Recorder&) { heldInLateUpdate.push_back(Input::GetPointerHeld()); };
    Step(2);
    EXPECT_EQ(heldInUpdate, (std::vector<bool>{false, true}));
    EXPECT_EQ(heldInLateUpdate, (std::vector<bool>{false, true}));
}

TEST_F(InputPointer, TheFirstFingerDownStaysPrimaryUntilItLifts) {
    Input::ProcessEvent(Finger(SDL_FINGERDOWN, 0.5f, 0.5f, 1));
    Input::ProcessEvent(Finger(SDL_FINGERDOWN, 0.1f, 0.1f, 2));
    Input::ProcessEvent(Finger(SDL_FINGERMOTION, 0.2f, 0.2f, 2));
    EXPECT_EQ(StepFrame(), kPressed);
    // touchCount counts each finger that is down, while the pointer follows only the primary one.
    EXPECT_EQ(Input::touchCount(), 2);
    ExpectNear(Input::pointerPosition(), {270, 480});

    // Other fingers, and a mouse, letting go do not lift it.
    Input::ProcessEvent(Finger(SDL_FINGERDOWN, 0.9f, 0.9f, 3));
    Input::ProcessEvent(Finger(SDL_FINGERUP, 0.2f, 0.2f, 2));
    Input::ProcessEvent(MouseButton(SDL_MOUSEBUTTONUP, 0, 0));
    EXPECT_EQ(StepFrame(), kHeld);
    // Two fingers were down, the third landed and the second lifted: 2 + 1 - 1 = 2.
    EXPECT_EQ(Input::touchCount(), 2);
    ExpectNear(Input::pointerPosition(), {270, 480});

    Input::ProcessEvent(Finger(SDL_FINGERUP, 0.5f, 0.5f, 1));
    EXPECT_EQ(StepFrame(), kReleased);
    // The third finger is still down, so the pointer can be released while a touch is still
    // counted.
    EXPECT_EQ(Input::touchCount(), 1);

    // The finger left behind does not drag the pointer; the next one to land does.
    Input::ProcessEvent(Finger(SDL_FINGERMOTION, 0.3f, 0.3f, 3));
    Input::ProcessEvent(Finger(SDL_FINGERDOWN, 0.0f, 1.0f, 4));
    EXPECT_EQ(StepFrame(), kPressed);
    ExpectNear(Input::pointerPosition(), {0, 0});
    EXPECT_EQ(Input::touchCount(), 2);
}

// SDL can synthesize mouse events from touches and touches from the mouse, marking each with a
// special id. Taking both the original and its copy would apply one gesture twice, and a copied
// release could end a drag the finger still holds.
TEST_F(InputPointer, MouseEventsCopiedFromTouchAreIgnored) {
    Input::ProcessEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID));
    Input::ProcessEvent(MouseMotion(20, 20, SDL_TOUCH_MOUSEID));
    EXPECT_EQ(StepFrame(), kIdle);

    // With a finger down, the copy of its release must not lift it, nor its motion move it.
    Input::ProcessEvent(Finger(SDL_FINGERDOWN, 0.5f, 0.5f));
    Input::ProcessEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 270, 480, SDL_TOUCH_MOUSEID));
    Step();
    Input::ProcessEvent(MouseMotion(0, 0, SDL_TOUCH_MOUSEID));
    Input::ProcessEvent(MouseButton(SDL_MOUSEBUTTONUP, 0, 0, SDL_TOUCH_MOUSEID));
    EXPECT_EQ(StepFrame(), kHeld);
    ExpectNear(Input::pointerPosition(), {270, 480});

    // Likewise touches that SDL makes up from the mouse.
    Input::Reset();
    Input::ProcessEvent(Finger(SDL_FINGERDOWN, 0.5f, 0.5f, 1, SDL_MOUSE_TOUCHID));
    EXPECT_EQ(StepFrame(), kIdle);
    EXPECT_EQ(Input::touchCount(), 0);
}

using InputVirtualDrag = InputFixture;

TEST_F(InputVirtualDrag, MovementKeysDragFromTheScreenCentreInTheirDirection) {
    // One over the square root of two. Diagonals have length 1 like the straight directions, so
    // Right plus Up moves the pointer about 63.6 on each axis, not 90.
    const float d = 0.70710678f;
    struct Case {
        std::vector<Key> keys;
        Vector2 direction;
    } cases[] = {
        {{Key::Right}, {1, 0}},
        {{Key::Up}, {0, 1}},
        {{Key::Left}, {-1, 0}},
        {{Key::Down}, {0, -1}},
        {{Key::D}, {1, 0}},
        {{Key::W}, {0, 1}},
        {{Key::A}, {-1, 0}},
        {{Key::S}, {0, -1}},
        {{Key::Right, Key::Up}, {d, d}},
        {{Key::A, Key::S}, {-d, -d}},
        {{Key::Left, Key::Right}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "direction " << c.direction.x << "," << c.direction.y);
        Input::Reset();
        for (Key k : c.keys) Input::InjectKey(k, true);
        // The first frame presses exactly at the centre and the offset follows a frame later, so
        // the position at the press is the origin of the drag. Left plus Right cancels to no
        // direction but still presses and holds, because keys are down.
        EXPECT_EQ(StepFrame(), kPressed);
        ExpectNear(Input::pointerPosition(), {kCentreX, kCentreY});

        EXPECT_EQ(StepFrame(), kHeld);
        ExpectNear(Input::pointerPosition(), Vector2(kCentreX, kCentreY) + c.direction * kReach);
        // A drag made by keys holds the pointer without counting as a touch.
        EXPECT_EQ(Input::touchCount(), 0);

        for (Key k : c.keys) Input::InjectKey(k, false);
        EXPECT_EQ(StepFrame(), kReleased);
        EXPECT_EQ(StepFrame(), kIdle);
    }
}

TEST_F(InputVirtualDrag, TheStickSteersOnceItLeansPastItsDeadZone) {
    Input::ProcessEvent(StickAxis(SDL_CONTROLLER_AXIS_LEFTX, 0.15f));
    EXPECT_EQ(StepFrame(), kIdle);

    Input::ProcessEvent(StickAxis(SDL_CONTROLLER_AXIS_LEFTX, 0.6f));
    EXPECT_EQ(StepFrame(), kPressed);
    ExpectNear(Input::pointerPosition(), {kCentreX, kCentreY});
    Step();
    const float partial = Input::pointerPosition().x - kCentreX;
    // Only bounds are checked: a partial lean gives a partial drag, and the exact dead zone and
    // response curve may change without breaking this.
    EXPECT_GT(partial, 0.0f);
    EXPECT_LT(partial, kReach);

    // Pushed up (SDL's negative y) and released sideways: a full drag straight up.
    Input::ProcessEvent(StickAxis(SDL_CONTROLLER_AXIS_LEFTY, -1.0f));
    // Both axis events arrive before the next frame, so only the final lean (0, up) counts and the
    // drag points straight up to (270, 570).
    Input::ProcessEvent(StickAxis(SDL_CONTROLLER_AXIS_LEFTX, 0.0f));
    EXPECT_EQ(StepFrame(), kHeld);
    ExpectNear(Input::pointerPosition(), {kCentreX, kCentreY + kReach});

    // A pad pulled out while leaning must not leave the drag running.
    Input::ProcessEvent(Of(SDL_CONTROLLERDEVICEREMOVED));
    EXPECT_EQ(StepFrame(), kReleased);
}

TEST_F(InputVirtualDrag, ARealPointerBeatsTheKeysWhileItIsHeld) {
    Input::InjectKey(Key::Right, true);
    // Two frames are needed: the first presses at the centre, the second moves the pointer out to
    // x = 270 + 90 = 360.
    Step(2);
    ExpectNear(Input::pointerPosition(), {kCentreX + kReach, kCentreY});

    // The press starts a fresh drag from where it landed; the keys no longer move it.
    Input::InjectPointerDown({10, 20});
    // The key drag was already held, yet this frame reports a new down and no up for the old drag.
    // Code that tracks drags has to restart on down even without a release in between.
    EXPECT_EQ(StepFrame(), kPressed);
    ExpectNear(Input::pointerPosition(), {10, 20});
    Input::InjectPointerMove({30, 20});
    EXPECT_EQ(StepFrame(), kHeld);
    ExpectNear(Input::pointerPosition(), {30, 20});

    // Its release is reported on its own; the keys, still held, press again a frame later.
    Input::InjectPointerUp();
    EXPECT_EQ(StepFrame(), kReleased);
    EXPECT_EQ(StepFrame(), kPressed);
    ExpectNear(Input::pointerPosition(), {kCentreX, kCentreY});

    // Keys that go down while a real pointer is held leave it alone.
    Input::InjectKey(Key::Right, false);
    // Lets the key drag end in a frame of its own, so the press that follows starts with no key
    // held.
    Step();
    Input::InjectPointerDown({10, 20});
    Step();
    Input::InjectKey(Key::Up, true);
    EXPECT_EQ(StepFrame(), kHeld);
    ExpectNear(Input::pointerPosition(), {10, 20});
}

using InputKeys = InputFixture;

TEST_F(InputKeys, KeysGoDownOnceAndUpWhenTheirLastHolderLetsGo) {
    struct Case {
        // Several scancodes may lead to one Key: both Escape and Android's back button give
        // Key::Escape, and the keypad's Enter gives Key::Return.
        SDL_Scancode code;
        Key key;
    } cases[] = {
        {SDL_SCANCODE_RIGHT, Key::Right},     {SDL_SCANCODE_W, Key::W},
        {SDL_SCANCODE_ESCAPE, Key::Escape},   {SDL_SCANCODE_AC_BACK, Key::Escape},
        {SDL_SCANCODE_KP_ENTER, Key::Return},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetScancodeName(c.code));
        Input::Reset();
        Input::ProcessEvent(KeyEvent(SDL_KEYDOWN, c.code));
        Step();
        EXPECT_TRUE(Input::GetKeyDown(c.key));
        EXPECT_TRUE(Input::GetKey(c.key));
        // While a key is held, SDL keeps sending key-down events with repeat set; counting them
        // would fire GetKeyDown again and again.
        Input::ProcessEvent(KeyEvent(SDL_KEYDOWN, c.code, 1));
        Step();
        EXPECT_FALSE(Input::GetKeyDown(c.key)) << "a repeat is not a new press";
        EXPECT_TRUE(Input::GetKey(c.key));
        Input::ProcessEvent(KeyEvent(SDL_KEYUP, c.code));
        Step();
        EXPECT_TRUE(Input::GetKeyUp(c.key));
        EXPECT_FALSE(Input::GetKey(c.key));
    }

    // A tap inside one frame is seen both ways.
    Input::ProcessEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
    Input::ProcessEvent(KeyEvent(SDL_KEYUP, SDL_SCANCODE_SPACE));
    Step();
    EXPECT_TRUE(Input::GetKeyDown(Key::Space) && Input::GetKeyUp(Key::Space));
    EXPECT_FALSE(Input::GetKey(Key::Space));

    // The pad's A stands in for Space; letting go of one of the two keeps it held.
    Input::ProcessEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
    // Space now has two holders, the keyboard and the pad. A single down flag would be cleared by
    // the first release; the key must go up only with the second.
    Input::ProcessEvent(PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A));
    Step();
    Input::ProcessEvent(KeyEvent(SDL_KEYUP, SDL_SCANCODE_SPACE));
    Step();
    EXPECT_TRUE(Input::GetKey(Key::Space));
    EXPECT_FALSE(Input::GetKeyUp(Key::Space));
    Input::ProcessEvent(PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A));
    Step();
    EXPECT_TRUE(Input::GetKeyUp(Key::Space));
}

TEST_F(InputKeys, LosingTheFocusReleasesEverythingHeld) {
    Input::ProcessEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE));
    Input::ProcessEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
    Step();
    // Focus loss is a subtype of SDL_WINDOWEVENT, so the type alone does not identify it. No
    // key-up or button-up is sent here: the focus event has to produce the releases itself, as
    // ordinary up edges that game code can see.
    SDL_Event lost = Of(SDL_WINDOWEVENT);
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Input::ProcessEvent(lost);
    EXPECT_EQ(StepFrame(), kReleased);
    EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
    EXPECT_FALSE(Input::GetKey(Key::Escape));
}

using InputScroll = InputFixture;

TEST_F(InputScroll, TheWheelAddsUpWithinAFrameAndLastsOnlyThatFrame) {
    Input::ProcessEvent(Wheel(0.0f, 2.0f));
    Input::ProcessEvent(Wheel(0.0f, 0.5f, true));
    Input::InjectScroll({0.25f, 0.0f});
    Step();
    // The flipped wheel event counts negatively, so y is 2.0 - 0.5 = 1.5, and the injected scroll
    // adds 0.25 in x to the same total.
    ExpectNear(Input::mouseScrollDelta(), {0.25f, 1.5f});
    // A frame without wheel events must read zero, or a view driven by the delta would keep
    // scrolling.
    Step();
    ExpectNear(Input::mouseScrollDelta(), {0.0f, 0.0f});
}

}  // namespace
}  // namespace hideout::test
