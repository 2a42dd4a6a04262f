#pragma once
// The one shared logger of the game: spdlog's default logger, with a switch that turns all of
// its output on or off and a hook that hands every message to the handlers registered with
// AddMessageHandler (the error-log capture listens there). Anything logged through spdlog's
// default logger, by the engine or by the game, reaches the hook, since the hook is a sink of
// that logger. While logging is switched off nothing is written and no handler is called.
#include <cstdint>
#include <functional>
#include <string>

namespace VexaFramework {

// The kind of a log message, as the capture handlers see it.
enum class LogType : int32_t { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

class SharedLog {
public:
    using MessageHandler =
        std::function<void(const std::string& message, const std::string& stackTrace, LogType type)>;
    using HandlerId = uint64_t;

    // Makes sure the default logger carries the capture hook; every operation below calls it.
    static void Install();

    static bool logEnabled();
    static void set_logEnabled(bool enabled);

    // Writes one message: Log at information level, Warning as a warning, Error and Assert as
    // errors, Exception at critical level. `stackTrace` goes to the handlers only.
    static void Write(LogType type, const std::string& message, const std::string& stackTrace = {});
    static void Info(const std::string& message) { Write(LogType::Log, message); }
    static void Warning(const std::string& message) { Write(LogType::Warning, message); }
    static void Error(const std::string& message) { Write(LogType::Error, message); }

    // Handlers run on the thread that logged, in the order added. A message logged by a handler
    // itself is written but not handed to the handlers again.
    static HandlerId AddMessageHandler(MessageHandler handler);
    static void RemoveMessageHandler(HandlerId id);
};

}  // namespace VexaFramework
