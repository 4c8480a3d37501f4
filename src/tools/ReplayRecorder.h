#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "tools/Replay.h"

namespace hideout {

/// Writes a run down as it goes: the start, then each input event with its frame. Lines are
/// handed to the system once a frame, whole, so a run killed half-way leaves a file that
/// replays up to its last line.
class ReplayRecorder {
public:
    /// Creates (or replaces) `path` and writes the start. Null, with `error`, when it cannot.
    static std::unique_ptr<ReplayRecorder> Create(const std::filesystem::path& path,
                                                  const ReplayStart& start, std::string& error);
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    void Input(int64_t frame, const detail::InputSystem::Event& event);
    /// Notes the screen's size at `frame` when it differs from the last one written.
    void Screen(int64_t frame, int width, int height);
    /// Hands the frame's lines to the system. A write that fails, or would take the file past
    /// Replay::kMaxBytes, stops the recording there: the file keeps its whole frames.
    void Flush();
    /// The end line: the run's frame count.
    void End(int64_t frames);
    /// Empty unless a write failed (a full disk) or the file is full; later writes are
    /// skipped. Callers say it once, as soon as it is set.
    const std::string& error() const { return _error; }

private:
    ReplayRecorder(std::FILE* file, std::filesystem::path path);
    void Line(const std::string& line);

    std::FILE* _file;
    std::filesystem::path _path;
    // Bytes for "end 1000000000\n" and then some.
    static constexpr std::size_t kEndLineRoom = 32;
    std::string _pending;
    std::size_t _written = 0;
    std::string _error;
    int _width = 0;
    int _height = 0;
};

}  // namespace hideout
