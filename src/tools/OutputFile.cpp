/*
 * Tests the folder, then the target itself, and stops at the first obstacle, which it describes in
 * `why`.
 */
#include "tools/OutputFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/Quote.h"
#include "platform/core/RegularFile.h"

namespace hideout {

bool CanWriteOutput(const std::filesystem::path& path, std::string& why) {
    // The write itself would only say the file was not found, after every round was played.
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    std::error_code error;
    // With an error code this overload does not throw; a failed lookup gives a status that counts
    // as not existing, so it is reported as a missing folder.
    const std::filesystem::file_status status = std::filesystem::status(folder, error);
    if (!std::filesystem::exists(status)) {
        why = "no folder " + Quote(folder.native());
        return false;
    }
    if (!std::filesystem::is_directory(status)) {
        why = Quote(folder.native()) + " is not a folder";
        return false;
    }
    // Asks the system directly, since permission bits alone would miss a read-only mount.
    if (::access(folder.c_str(), W_OK) != 0) {
        why = "cannot write in the folder " + Quote(folder.native()) + ": " + std::strerror(errno);
        return false;
    }
    return IsRegularOrAbsent(path, why);
}

}  // namespace hideout
