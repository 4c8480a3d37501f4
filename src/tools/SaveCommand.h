#pragma once

#include <iosfwd>

#include <string>

#include "app/CommandLine.h"
#include "economy/SaveSchema.h"

namespace hideout {

/// The saved values the shipped catalogue allows: its item ids and no other. When the
/// catalogue cannot be read, `error` says why and the schema knows no item.
SaveSchema ShippedSaveSchema(std::string& error);

/// Runs --export or --import on the saved progress `options` name. Messages go to `err`, one
/// line each; returns the exit code (0 done, 1 refused or failed, with nothing changed).
int RunSaveCommand(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace hideout
