#pragma once

#include <string>

namespace hideout {

/// One-line writes to the diagnostic log, which a level switches off while it is played.
class DebugHelper {
public:
    static void Debug(const std::string& logMsg);
    static void Warning(const std::string& logMsg);
    static void Error(const std::string& logMsg);
};

}  // namespace hideout
