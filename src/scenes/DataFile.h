#pragma once

#include <cstddef>
#include <string>

#include "platform/core/JsonReader.h"

namespace hideout {

/// Reads the whole of a shipped data file into `text`, refusing what is no plain file (a FIFO
/// or a device would hang the reader) and anything over `maxBytes`. On failure `error` is one
/// line starting with `path`.
bool ReadDataFile(const std::string& path, std::size_t maxBytes, std::string& text,
                  std::string& error);

/// How a value shows in a message: "a string", "an array", "true", ...
std::string JsonTypeName(const JsonValue& value);

/// Replaces line breaks, so a message stays one line whatever a file name smuggled in.
void KeepOnOneLine(std::string& message);

}  // namespace hideout
