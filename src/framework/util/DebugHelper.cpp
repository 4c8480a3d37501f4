/*
 * Passes each message unchanged to the platform log, with one method per severity: plain, warning
 * and error.
 */
#include "framework/util/DebugHelper.h"

#include "platform/core/Debug.h"

namespace hideout {

void DebugHelper::Debug(const std::string& logMsg) {
    hideout::Debug::Log(logMsg);
}

void DebugHelper::Warning(const std::string& logMsg) {
    hideout::Debug::LogWarning(logMsg);
}

void DebugHelper::Error(const std::string& logMsg) {
    hideout::Debug::LogError(logMsg);
}

}  // namespace hideout
