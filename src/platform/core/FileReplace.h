#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace hideout {

/// Writes `bytes` to `path` whole or not at all: into a temporary file beside it, flushed to
/// the disk, then renamed over `path`. Only a regular file or nothing is replaced: a FIFO, a
/// device, a directory or a symbolic link at `path` is refused before anything is written. A
/// failed write leaves `path` as it was and no temporary file behind; `error` then names the
/// path and the reason.
bool ReplaceFile(const std::filesystem::path& path, std::string_view bytes, std::string& error);

}  // namespace hideout
