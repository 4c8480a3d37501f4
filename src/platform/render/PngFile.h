#pragma once

#include <filesystem>
#include <string>

namespace hideout {

/// Writes an RGB picture (`stride` bytes from one row to the next, top row first) to `path`
/// as a PNG, whole or not at all (ReplaceFile): an interrupted write or a full disk never
/// leaves a torn picture where the last good one was. False with `error` set otherwise.
bool WritePngFile(const std::filesystem::path& path, int width, int height,
                  const unsigned char* rgb, int stride, std::string& error);

}  // namespace hideout
