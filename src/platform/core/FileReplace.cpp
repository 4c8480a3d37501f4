#include "platform/core/FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/Quote.h"

namespace hideout {

namespace fs = std::filesystem;

namespace {

const char* KindOf(mode_t mode) {
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// Only a regular file, or nothing, is replaced. The rename puts a new file in place of
// whatever has the name: a FIFO or a device node would itself be swapped for a file, and a
// symbolic link would be, while what it names stayed as it was. Following the link instead
// would write wherever it points; the player gives the file's own path. Empty when `path` may
// be replaced, else why not.
std::string WhyNotReplaceable(const fs::path& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) return errno == ENOENT ? "" : std::strerror(errno);
    if (S_ISREG(status.st_mode)) return "";
    if (S_ISDIR(status.st_mode)) return std::strerror(EISDIR);
    if (S_ISLNK(status.st_mode)) return "it is a symbolic link; give the path of the file itself";
    return std::string("it is ") + KindOf(status.st_mode) + ", not a regular file";
}

}  // namespace

bool ReplaceFile(const fs::path& path, std::string_view bytes, std::string& error) {
    auto refuse = [&](const std::string& reason) {
        error = "cannot write " + Quote(path.native()) + ": " + reason;
        return false;
    };
    auto fail = [&](int code) { return refuse(std::strerror(code)); };
    if (const std::string why = WhyNotReplaceable(path); !why.empty()) return refuse(why);
    // Beside the target, so that the rename stays within one filesystem and is atomic.
    fs::path temporary = path;
    temporary += ".tmp-" + std::to_string(::getpid());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail(errno);
    const char* next = bytes.data();
    std::size_t left = bytes.size();
    int problem = 0;
    while (left > 0 && problem == 0) {
        const ssize_t wrote = ::write(fd, next, left);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0) {
            problem = errno;
        } else {
            next += wrote;
            left -= static_cast<std::size_t>(wrote);
        }
    }
    if (problem == 0 && ::fsync(fd) != 0) problem = errno;
    if (::close(fd) != 0 && problem == 0) problem = errno;
    if (problem == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) problem = errno;
    if (problem != 0) {
        ::unlink(temporary.c_str());
        return fail(problem);
    }
    return true;
}

}  // namespace hideout
