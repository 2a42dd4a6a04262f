/*
 * Puts a tag before each message and passes it to the shared logger, with the own flag holding
 * back information and warnings but not errors.
 */
#include "framework/services/TLog.h"

#include "framework/util/TypeName.h"

namespace VexaFramework {

// An empty tag is replaced by this class's full name.
TLog::TLog(std::string tag, bool logEnable)
    : sTag(tag.empty() ? TypeFullName<TLog>() : std::move(tag)), isLogEnabled(logEnable) {
    SharedLog::set_logEnabled(logEnable);
}

void TLog::Log(const std::string& message) const {
    if (isLogEnabled)
        SharedLog::Write(LogType::Log, "[" + sTag + "] " + message);
}

void TLog::LogWarning(const std::string& message) const {
    if (isLogEnabled)
        SharedLog::Write(LogType::Warning, "[" + sTag + "] " + message);
}

void TLog::LogError(const std::string& message) const {
    SharedLog::Write(LogType::Error, "[" + sTag + "] " + message);
}

}  // namespace VexaFramework
