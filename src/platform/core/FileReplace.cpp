#include "platform/core/FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/Quote.h"
#include "platform/core/RegularFile.h"

namespace hideout {

namespace fs = std::filesystem;

bool ReplaceFile(const fs::path& path, std::string_view bytes, std::string& error) {
    auto refuse = [&](const std::string& reason) {
        error = "cannot write " + Quote(path.native()) + ": " + reason;
        return false;
    };
    auto fail = [&](int code) { return refuse(std::strerror(code)); };
    // Only a regular file, or nothing, is replaced. The rename puts a new file in place of
    // whatever has the name: a symbolic link would be swapped for a file while what it names
    // stayed as it was (following it instead would write wherever it points), and a FIFO or a
    // device where the file goes is somebody's, not ours to replace with a file.
    if (struct stat link{}; ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        return refuse("it is a symbolic link; give the path of the file itself");
    }
    if (std::string why; !IsRegularOrAbsent(path, why)) return refuse(why);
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
