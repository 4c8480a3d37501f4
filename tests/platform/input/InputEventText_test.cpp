/*
 * Checks the text form of input events in both directions. One test writes events with Write,
 * reads each line back with Read and compares the result with the original; the other gives Read
 * malformed lines and expects a refusal with an exact message. Pointer builds the pointer and
 * scroll events, and Same does the field-by-field comparison.
 */
#include "platform/input/InputEventText.h"

#include <gtest/gtest.h>

namespace hideout::detail {
namespace {

using Event = InputSystem::Event;
using Kind = Event::Kind;
using Source = InputSystem::Source;

Event Pointer(Kind kind, Source source, Vector2 at, bool hasPosition = true) {
    Event e;
    e.kind = kind;
    e.source = source;
    e.value = at;
    e.hasPosition = hasPosition;
    return e;
}

// Floats are compared with ==, so a digit lost in the text counts as a failure. A field added to
// Event must be added here too, or the round trip no longer covers it.
bool Same(const Event& a, const Event& b) {
    return a.kind == b.kind && a.source == b.source && a.id == b.id && a.device == b.device &&
           a.value == b.value && a.hasPosition == b.hasPosition && a.key == b.key &&
           a.keyHolder == b.keyHolder && a.down == b.down;
}

TEST(InputEventText, EveryKindOfEventReadsBackBitForBit) {
    // 959.99994f is the float just below 960, so six significant digits would read back as 960.
    Event touch = Pointer(Kind::PointerUp, Source::Touch, {0.1f, 959.99994f});
    touch.device = -3;
    touch.id = 7;
    Event key;
    key.kind = Kind::Key;
    // Same compares hasPosition, so Read has to return false for the kinds that carry no point.
    key.hasPosition = false;
    key.key = Key::D;
    key.keyHolder = InputSystem::kPad;
    key.down = true;
    Event stick;
    stick.kind = Kind::StickAxis;
    stick.hasPosition = false;
    stick.id = 1;
    stick.value.x = -0.33333334f;
    Event scroll = Pointer(Kind::Scroll, Source::None, {0.0f, -1.25f}, false);
    Event pad;
    pad.kind = Kind::PadRemoved;
    pad.hasPosition = false;
    pad.id = 12;
    Event focus;
    focus.kind = Kind::FocusLost;
    focus.hasPosition = false;
    const Event cases[] = {Pointer(Kind::PointerDown, Source::Injected, {270.0f, 480.5f}),
                           // Thirds and tiny fractions are where a rounded decimal would drift.
                           Pointer(Kind::PointerMove, Source::Mouse, {1.0f / 3.0f, 1e-7f}),
                           Pointer(Kind::PointerUp, Source::Injected, {0.0f, 0.0f}, false), touch,
                           key, stick, scroll, pad, focus};
    for (const Event& e : cases) {
        const std::string text = InputEventText::Write(e);
        SCOPED_TRACE(text);
        // A fresh Event for each case: a field Read fails to set then shows its default, not the
        // previous case's value.
        Event back;
        std::string error;
        ASSERT_TRUE(InputEventText::Read(text, back, error)) << error;
        EXPECT_TRUE(Same(back, e));
    }
}

TEST(InputEventText, RefusesWhatItNeverWritesWithAReason) {
    struct Case {
        const char* text;
        const char* reason;
    };
    // 0x10 is refused although C's strtof would read it as 16, and 1.5 is a proper number that
    // fails only on its range.
    const Case cases[] = {{"jump 3 4", "unknown event 'jump'"},
                          {"down injected 3", "down needs a position: two numbers"},
                          {"move finger 3 4", "unknown pointer source 'finger'"},
                          {"down touch 3 4", "down by touch ends with its device and finger"},
                          {"up mouse 3 4 5", "up has words past its position"},
                          {"key q keyboard down", "unknown key 'q'"},
                          {"key w keyboard sideways", "a key goes down or up"},
                          {"stick x 1.5", "stick takes x or y and a lean from -1 to 1"},
                          {"down injected 0x10 4", "down needs a position: two numbers"},
                          {"focus-lost now", "focus-lost takes nothing"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Event e;
        std::string error;
        EXPECT_FALSE(InputEventText::Read(c.text, e, error));
        // The whole message is compared, so rewording an error in Read means updating this table.
        EXPECT_EQ(error, c.reason);
    }
}

}  // namespace
}  // namespace hideout::detail
