#pragma once

#include <filesystem>
#include <string>

namespace hideout {

/// Whether a tool can put its output file at `path`, asked before it spends its rounds on it:
/// a regular file or nothing there, in a folder that exists and takes files. Otherwise `why`
/// says what stands in the way ("no folder 'maps'").
bool CanWriteOutput(const std::filesystem::path& path, std::string& why);

}  // namespace hideout
