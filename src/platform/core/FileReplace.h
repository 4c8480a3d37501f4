#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace hideout {

/// Writes `bytes` to `path` whole or not at all: into a temporary file beside it, flushed to
/// the disk, then renamed over `path`. A failed write leaves `path` as it was and no temporary
/// file behind; `error` then names the path and the OS reason. Anything but a regular file
/// (or nothing) at `path` is refused and left alone.
bool ReplaceFile(const std::filesystem::path& path, std::string_view bytes, std::string& error);

}  // namespace hideout
