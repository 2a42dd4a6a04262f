#pragma once
// A tagged logger over the shared logger. Making one applies its enable flag to the shared
// logger, so the most recently made logger switches all logging on or off for everybody.
// `Log` writes only while this logger's flag is set; `LogError` writes whatever the flag (the
// shared switch still applies).
#include <string>
#include <utility>

#include "engine/io/TextFormat.h"
#include "framework/services/SharedLog.h"

namespace VexaFramework {

// Formats a composite format text with numbered placeholders ("{0}", "{1:D3}") as the game's
// texts are written; a bad format gives the format text back.
template <class... Args>
std::string FormatComposite(const std::string& format, Args&&... args) {
    return engine::TextFormat::Format(format, std::forward<Args>(args)...);
}

class TLog {
public:
    TLog(std::string sTag = {}, bool logEnable = true);

    void Log(const std::string& message) const;
    template <class... Args>
    requires(sizeof...(Args) > 0) void Log(const std::string& format, Args&&... args) const {
        if (isLogEnabled)
            Log(FormatComposite(format, std::forward<Args>(args)...));
    }
    void LogWarning(const std::string& message) const;
    void LogError(const std::string& message) const;
    template <class... Args>
    requires(sizeof...(Args) > 0) void LogError(const std::string& format, Args&&... args) const {
        LogError(FormatComposite(format, std::forward<Args>(args)...));
    }

    const std::string& tag() const { return sTag; }
    bool enabled() const { return isLogEnabled; }

    std::string sTag;
    bool isLogEnabled = true;
};

}  // namespace VexaFramework
