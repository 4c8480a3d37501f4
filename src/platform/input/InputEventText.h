#pragma once

#include <string>
#include <string_view>

#include "platform/input/InputSystem.h"

namespace hideout::detail {

/// One input event as a line of words, for recordings that must play back exactly: positions
/// and values are written as the shortest decimals that read back to the same floats.
///
///     down|move SOURCE X Y [DEVICE FINGER]   pointer; SOURCE mouse, touch or injected
///     up SOURCE X Y|- [DEVICE FINGER]        "-": released where it was
///     scroll X Y                             wheel
///     key KEY keyboard|pad down|up           KEY left right up down w a s d escape space return
///     stick x|y VALUE                        the left stick's lean on one axis, -1..1
///     pad-added INDEX | pad-removed ID       a gamepad plugged in or out
///     focus-lost                             the window lost the keyboard and pointer
///
/// A touch event carries the finger's device and id after its position.
class InputEventText {
public:
    InputEventText() = delete;

    static std::string Write(const InputSystem::Event& event);
    /// Reads what Write wrote. False, with `error` saying what is wrong, for anything else.
    static bool Read(std::string_view text, InputSystem::Event& event, std::string& error);
};

}  // namespace hideout::detail
