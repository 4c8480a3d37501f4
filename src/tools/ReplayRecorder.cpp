#include "tools/ReplayRecorder.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

#include "platform/core/Quote.h"
#include "platform/core/RegularFile.h"
#include "platform/input/InputEventText.h"
#include "platform/services/LocalAnalytics.h"

namespace hideout {

namespace {
// The install's id is the player's, not the run's: a recording is passed on, and the replay
// makes an id of its own (from the system's randomness, not the game's) without a frame
// changing.
bool KeptInRecording(const std::string& key) {
    return key != LocalAnalytics::kInstanceIdHighKey && key != LocalAnalytics::kInstanceIdLowKey;
}
}  // namespace

std::unique_ptr<ReplayRecorder> ReplayRecorder::Create(const std::filesystem::path& path,
                                                       const ReplayStart& start,
                                                       std::string& error) {
    if (std::string why; !IsRegularOrAbsent(path, why)) {
        error = std::string("cannot write the recording ")
                    .append(Quote(path.native()))
                    .append(": ")
                    .append(why);
        return nullptr;
    }
    // The header first, in memory: a line the replay would refuse leaves the file untouched.
    std::unique_ptr<ReplayRecorder> recorder(new ReplayRecorder(nullptr, path));
    recorder->Line(Replay::kMagic);
    recorder->Line(std::string("version ").append(start.version));
    recorder->Line(std::string("seed ").append(std::to_string(start.seed)));
    recorder->Line(std::string("level ").append(std::to_string(start.level)));
    recorder->Line(std::string("role ").append(start.role.empty() ? "-" : start.role));
    recorder->Line(std::string("player ").append(start.bot ? "bot" : "person"));
    recorder->Line(std::string("ads ").append(Replay::WordForAds(start.ads)));
    if (start.shop) recorder->Line("shop");
    recorder->Line(std::string("screen ")
                       .append(std::to_string(start.screenWidth))
                       .append(" ")
                       .append(std::to_string(start.screenHeight)));
    for (const auto& [key, value] : start.saved) {
        if (!KeptInRecording(key)) continue;
        recorder->Line(std::string("saved ")
                           .append(Replay::EscapeKey(key))
                           .append(" ")
                           .append(std::to_string(value)));
    }
    recorder->Line("start");
    if (!recorder->_error.empty()) {
        error = recorder->_error;
        return nullptr;
    }
    recorder->_file = std::fopen(path.c_str(), "wb");
    if (!recorder->_file) {
        error = std::string("cannot write the recording ")
                    .append(Quote(path.native()))
                    .append(": ")
                    .append(std::strerror(errno));
        recorder->_pending.clear();
        return nullptr;
    }
    // No stdio buffer: each frame's lines reach the system in one write of their own.
    std::setvbuf(recorder->_file, nullptr, _IONBF, 0);
    recorder->_width = start.screenWidth;
    recorder->_height = start.screenHeight;
    recorder->Flush();
    if (!recorder->_error.empty()) {
        error = recorder->_error;
        return nullptr;
    }
    return recorder;
}

ReplayRecorder::ReplayRecorder(std::FILE* file, std::filesystem::path path)
    : _file(file), _path(std::move(path)) {}

ReplayRecorder::~ReplayRecorder() {
    if (!_file) return;
    Flush();
    std::fclose(_file);
}

void ReplayRecorder::Line(const std::string& line) {
    // Only a saved key can be this long; a replay would refuse the line, so none is written.
    if (line.size() > Replay::kMaxLineBytes && _error.empty()) {
        _error = std::string("cannot write the recording ")
                     .append(Quote(_path.native()))
                     .append(": a line of ")
                     .append(std::to_string(line.size()))
                     .append(" bytes, more than a replay line may hold (")
                     .append(std::to_string(Replay::kMaxLineBytes))
                     .append(")");
    }
    _pending.append(line).push_back('\n');
}

void ReplayRecorder::Input(int64_t frame, const detail::InputSystem::Event& event) {
    Line(std::to_string(frame).append(" ").append(detail::InputEventText::Write(event)));
}

void ReplayRecorder::Screen(int64_t frame, int width, int height) {
    if (width == _width && height == _height) return;
    _width = width;
    _height = height;
    Line(std::to_string(frame)
             .append(" screen ")
             .append(std::to_string(width))
             .append(" ")
             .append(std::to_string(height)));
}

void ReplayRecorder::Flush() {
    if (_pending.empty() || !_error.empty()) {
        _pending.clear();
        return;
    }
    // Room is kept for the end line: a recording the replay would refuse is never written.
    if (_written + _pending.size() + kEndLineRoom > Replay::kMaxBytes) {
        _pending.clear();
        _error = std::string("the recording ")
                     .append(Quote(_path.native()))
                     .append(" reached ")
                     .append(std::to_string(Replay::kMaxBytes >> 20))
                     .append(" MiB, the most a replay holds; the rest of the run is not recorded");
        return;
    }
    // Unbuffered in effect: the frame's lines go to the system in one write, so a kill can
    // cut the file only between frames.
    const std::size_t wrote = std::fwrite(_pending.data(), 1, _pending.size(), _file);
    const bool ok = wrote == _pending.size() && std::fflush(_file) == 0;
    const int problem = errno;
    _pending.clear();
    if (ok) {
        _written += wrote;
        return;
    }
    // A full disk takes part of a write: cut the file back to its last whole frame, so that
    // it still reads as a recording (the replay plays the whole lines of one cut anyway).
    const bool cutBack = ::ftruncate(::fileno(_file), static_cast<off_t>(_written)) == 0;
    _error = std::string("cannot write the recording ")
                 .append(Quote(_path.native()))
                 .append(": ")
                 .append(std::strerror(problem))
                 .append(cutBack ? "; it replays up to the frame before, and the rest of the run "
                                   "is not recorded"
                                 : "; it ends in a cut line, and the rest of the run is not "
                                   "recorded");
}

void ReplayRecorder::End(int64_t frames) {
    Line(std::string("end ").append(std::to_string(frames)));
    Flush();
}

}  // namespace hideout
