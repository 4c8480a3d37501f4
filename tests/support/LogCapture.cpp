/*
 * Routes Debug output into a list while the object lives, then restores the earlier enabled flag.
 */
#include "support/LogCapture.h"

namespace hideout::test {

LogCapture::LogCapture() : _wasEnabled(Debug::IsLogEnabled()) {
    Debug::SetLogEnabled(true);
    Debug::SetSink([this](LogType type, std::string_view text) {
        _lines.push_back({type, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    // The sink holds `this`, so it must go before the object does.
    Debug::SetSink({});
    Debug::SetLogEnabled(_wasEnabled);
}

int LogCapture::Count(const std::string& fragment) const {
    int n = 0;
    for (const Line& line : _lines) {
        if (line.text.find(fragment) != std::string::npos) ++n;
    }
    return n;
}

}  // namespace hideout::test
