#include "platform/services/AnalyticsLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/core/Debug.h"
#include "platform/core/Quote.h"
#include "platform/core/RegularFile.h"
#include "platform/core/UtcTime.h"

namespace hideout {

AnalyticsLog::AnalyticsLog(std::filesystem::path dir) : _path(std::move(dir) / kFileName) {}

AnalyticsLog::~AnalyticsLog() {
    Close();
}

bool AnalyticsLog::Append(std::string_view kind, const nlohmann::ordered_json& fields) {
    nlohmann::ordered_json line = {{"time", UtcNow(UtcFormat::Milliseconds)}, {"kind", kind}};
    for (const auto& [key, value] : fields.items()) line[key] = value;
    // Parameters come from the game, but a stray byte must cost one character, not the line.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    text += '\n';

    if (_fd < 0 && !Open()) return false;
    if (_size > 0 && _size + text.size() > kMaxBytes && !Rotate()) return false;

    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(_fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const std::string why = std::strerror(n < 0 ? errno : ENOSPC);
            // Half a line would make the file unreadable as JSON lines from here on.
            if (written > 0 && ::ftruncate(_fd, static_cast<off_t>(_size)) != 0) Close();
            Fail(why);
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    _size += text.size();
    if (_failing) {
        _failing = false;
        Debug::LogService("analytics: writing " + Quote(_path.native()) + " again", LogType::Log);
    }
    return true;
}

bool AnalyticsLog::Open() {
    // Opening a FIFO to write waits for a reader: the first frame would never come.
    if (std::string why; !IsRegularOrAbsent(_path, why)) {
        Fail(why);
        return false;
    }
    _fd = ::open(_path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (_fd < 0) {
        Fail(std::strerror(errno));
        return false;
    }
    struct stat info {};
    _size = ::fstat(_fd, &info) == 0 ? static_cast<std::uintmax_t>(info.st_size) : 0;
    return true;
}

void AnalyticsLog::Close() {
    if (_fd >= 0) ::close(_fd);
    _fd = -1;
}

bool AnalyticsLog::Rotate() {
    Close();
    std::filesystem::path older = _path;
    older += ".1";
    std::error_code error;
    std::filesystem::rename(_path, older, error);
    if (error) {
        Fail("cannot move it aside: " + error.message());
        return false;
    }
    return Open();
}

void AnalyticsLog::Fail(const std::string& why) {
    ++_dropped;
    if (_failing) return;
    _failing = true;
    // Statistics are never worth a round: the line is dropped and play goes on. Said even
    // inside a level, whose rounds switch the log off, or the outage would go unseen.
    Debug::Alert("analytics: cannot write " + Quote(_path.native()) + " (" + why +
                 "); dropping events until it works again");
}

}  // namespace hideout
