#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace hideout {

/// Whether `path` may be opened as a file: true when a regular file (or a link to one) is
/// there, or nothing is. Otherwise false with `why` saying what is there instead ("not a
/// regular file (a FIFO)"), or why it could not be looked at. Opening a FIFO blocks until
/// someone writes to it and a device can feed a reader for ever, so every file the game opens
/// is looked at with this first.
bool IsRegularOrAbsent(const std::filesystem::path& path, std::string& why);

/// Reads the regular file `path` into `text`, refusing what is no plain file, and reading at
/// most `maxBytes` + 1 bytes: a longer `text` than `maxBytes` says the file is too large, in
/// the words the caller's format has for it. On failure `error` is one line starting with
/// `path`.
bool ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& text,
                     std::string& error);

}  // namespace hideout
