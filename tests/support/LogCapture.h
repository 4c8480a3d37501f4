#pragma once

#include <string>
#include <vector>

#include "platform/core/Debug.h"

namespace hideout::test {

/// Collects the diagnostic log while it lives, instead of printing it.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        LogType type;
        std::string text;
    };
    const std::vector<Line>& lines() const { return _lines; }
    /// Number of lines containing `fragment`.
    int Count(const std::string& fragment) const;
    void Clear() { _lines.clear(); }

private:
    std::vector<Line> _lines;
    bool _wasEnabled;
};

}  // namespace hideout::test
