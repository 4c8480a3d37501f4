#pragma once

#include <chrono>
#include <string>

namespace hideout {

/// How a moment is written in UTC; every form sorts as the time does.
enum class UtcFormat {
    /// 20270105T022000Z: the form of every file name the game makes (no ':', which some file
    /// systems and many shells treat specially).
    FileName,
    /// 2027-01-05T02:20:00Z, for a time a person reads inside a file.
    Seconds,
    /// 2027-01-05T02:20:00.123Z, for log lines that come several to a second.
    Milliseconds,
};

/// `when` in UTC, written as `format`.
std::string FormatUtc(std::chrono::system_clock::time_point when, UtcFormat format);
/// The wall clock's now in UTC, written as `format`.
std::string UtcNow(UtcFormat format);

}  // namespace hideout
