#include "platform/core/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace hideout {

namespace {

std::string NotRegular(mode_t mode) {
    const char* kind = "not a plain file";
    if (S_ISDIR(mode)) kind = "a directory";
    if (S_ISFIFO(mode)) kind = "a FIFO";
    if (S_ISCHR(mode)) kind = "a character device";
    if (S_ISBLK(mode)) kind = "a block device";
    if (S_ISSOCK(mode)) kind = "a socket";
    return std::string("not a regular file (") + kind + ")";
}

}  // namespace

bool IsRegularOrAbsent(const std::filesystem::path& path, std::string& why) {
    struct stat info {};
    // Through links: a link to a save elsewhere is the player's business; a dangling one is
    // a file not made yet.
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) return true;
        why = std::strerror(errno);
        return false;
    }
    if (S_ISREG(info.st_mode)) return true;
    why = NotRegular(info.st_mode);
    return false;
}

bool ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& text,
                     std::string& error) {
    text.clear();
    // Opened without blocking and looked at before reading: the look beforehand cannot see a
    // FIFO put there in between.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = path + ": cannot read: " + std::strerror(errno);
        return false;
    }
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(::fdopen(fd, "rb"), &std::fclose);
    if (!file) {
        error = path + ": cannot read: " + std::strerror(errno);
        ::close(fd);
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error = path + ": cannot read: " + std::strerror(errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        error = path + ": cannot read: " + NotRegular(info.st_mode);
        return false;
    }
    // Read one byte past the limit, so an oversized file is told apart without reading it all.
    char buffer[64 * 1024];
    while (text.size() <= maxBytes) {
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, file.get());
        text.append(buffer, n);
        if (n < sizeof buffer) break;
    }
    if (std::ferror(file.get())) {
        error = path + ": cannot read: " + std::strerror(errno);
        return false;
    }
    if (text.size() > maxBytes) text.resize(maxBytes + 1);
    return true;
}

}  // namespace hideout
