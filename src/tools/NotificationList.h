#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>

namespace hideout {

/// Prints the notifications scheduled in the data directory (`dataDir`, else the user's),
/// soonest first: one line each with time, channel, title and body separated by tabs (their
/// control characters written as \xNN, so that each stays one field of one line), or
/// with `json` one JSON object per line. Reads only; returns the exit code (1 with one line
/// on `err` when the store cannot be read).
int ListNotifications(const std::optional<std::filesystem::path>& dataDir, bool json,
                      std::ostream& out, std::ostream& err);

}  // namespace hideout
