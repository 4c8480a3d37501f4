#pragma once

#include <iosfwd>

#include "app/CommandLine.h"

namespace hideout {

/// Runs --export or --import on the saved progress `options` name. Messages go to `err`, one
/// line each; returns the exit code (0 done, 1 refused or failed, with nothing changed).
int RunSaveCommand(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace hideout
