#include "scenes/DataFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The build points this at the source tree's data/; a build without it looks in ./data.
#ifndef HIDEOUT_DATA_DIR
#define HIDEOUT_DATA_DIR "data"
#endif

namespace hideout {

namespace {

const char* FileKind(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a plain file";
}

}  // namespace

std::string DataDirectory() {
    const char* env = std::getenv("HIDEOUT_DATA_DIR");
    return env != nullptr && env[0] != '\0' ? env : HIDEOUT_DATA_DIR;
}

bool ReadDataFile(const std::string& path, std::size_t maxBytes, std::string& text,
                  std::string& error) {
    text.clear();
    // Opened without blocking and looked at before reading: a FIFO or a device would
    // otherwise hang the reader or feed it for ever.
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
        error = path + ": cannot read: not a regular file (" + FileKind(info.st_mode) + ")";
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
    if (text.size() > maxBytes) {
        error = path + ":1:1: too large: more than " + std::to_string(maxBytes) + " bytes";
        text.clear();
        return false;
    }
    return true;
}

std::string JsonTypeName(const JsonValue& v) {
    switch (v.type) {
        case JsonType::Null:
            return "null";
        case JsonType::Bool:
            return v.boolean ? "true" : "false";
        case JsonType::Number:
            return "a number";
        case JsonType::String:
            return "a string";
        case JsonType::Array:
            return "an array";
        case JsonType::Object:
            return "an object";
    }
    return "a value";
}

void KeepOnOneLine(std::string& message) {
    for (char& c : message) {
        if (c == '\n' || c == '\r') c = ' ';
    }
}

}  // namespace hideout
