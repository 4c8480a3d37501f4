#pragma once

#include <string>
#include <string_view>

namespace hideout {

/// `text` in single quotes for a message, control characters written as \xNN: a path or an
/// argument with a newline in it still makes one line.
std::string Quote(std::string_view text);
/// `text` with its control characters written as \xNN, unquoted: a field of a listing with a
/// newline or a tab in it still prints as one field of one line.
std::string EscapeControls(std::string_view text);

}  // namespace hideout
