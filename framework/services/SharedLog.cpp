/*
 * Routes messages through spdlog's default logger and passes them on to registered handlers by way
 * of a sink added once. Write leaves the stack trace in a thread-local pointer, logs, and the sink
 * picks the trace up on the same thread while calling the handlers. The handler list, the switch
 * and the level to restore sit in one shared state behind a mutex.
 */
#include "framework/services/SharedLog.h"

#include <spdlog/details/null_mutex.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace VexaFramework {

namespace {

struct HandlerEntry {
    SharedLog::HandlerId id;
    SharedLog::MessageHandler fn;
};

struct State {
    std::recursive_mutex mutex;
    std::vector<HandlerEntry> handlers;
    SharedLog::HandlerId nextId = 1;
    spdlog::level::level_enum enabledLevel = spdlog::level::info;
    bool enabled = true;
};

State& GetState() {
    static State* state = new State();  // outlives every static that may log while exiting
    return *state;
}

// The trace travels beside the message because spdlog's message has no field for it. It points at
// the caller's string, so it is valid only during Write.
thread_local const std::string* t_stackTrace = nullptr;
thread_local bool t_inHandler = false;

// Assert is written at error level, so handlers receive it as Error; trace and debug levels arrive
// as Log.
LogType TypeOf(spdlog::level::level_enum level) {
    switch (level) {
        case spdlog::level::critical:
            return LogType::Exception;
        case spdlog::level::err:
            return LogType::Error;
        case spdlog::level::warn:
            return LogType::Warning;
        default:
            return LogType::Log;
    }
}

// The null mutex leaves the sink unlocked while handlers run. With a real one, a handler that logs
// would re-enter the sink and block on its own thread's lock.
class CaptureSink final : public spdlog::sinks::base_sink<spdlog::details::null_mutex> {
protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        if (t_inHandler)
            return;
        // Handlers are called from a copy, outside the lock, so they may add or remove handlers. A
        // handler removed meanwhile can still get the message in progress.
        std::vector<HandlerEntry> handlers;
        {
            std::lock_guard lock(GetState().mutex);
            handlers = GetState().handlers;
        }
        if (handlers.empty())
            return;
        // The payload is the bare text; the logger's pattern is not applied to what handlers see.
        std::string message(msg.payload.data(), msg.payload.size());
        std::string stack = t_stackTrace ? *t_stackTrace : std::string();
        LogType type = TypeOf(msg.level);
        t_inHandler = true;
        for (auto& h : handlers) {
            try {
                h.fn(message, stack, type);
            } catch (...) {
                // A failing handler must not take the logger down with it.
            }
        }
        t_inHandler = false;
    }
    void flush_() override {}
};

std::once_flag g_installed;

}  // namespace

void SharedLog::Install() {
    std::call_once(g_installed, [] {
        auto logger = spdlog::default_logger();
        logger->sinks().push_back(std::make_shared<CaptureSink>());
        logger->set_pattern("[%H:%M:%S.%e] [%l] %v");
        State& s = GetState();
        // A logger that starts at level off has no usable level to return to, so info is taken;
        // otherwise switching logging on would restore off.
        s.enabledLevel = logger->level() == spdlog::level::off ? spdlog::level::info : logger->level();
        if (!s.enabled)
            logger->set_level(spdlog::level::off);
    });
}

bool SharedLog::logEnabled() {
    Install();
    std::lock_guard lock(GetState().mutex);
    return GetState().enabled;
}

void SharedLog::set_logEnabled(bool enabled) {
    Install();
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    // Needed beyond saving work: a second switch-off would read the level as off and store it as
    // the one to restore.
    if (s.enabled == enabled)
        return;
    auto logger = spdlog::default_logger();
    if (!enabled)
        s.enabledLevel = logger->level();
    s.enabled = enabled;
    logger->set_level(enabled ? s.enabledLevel : spdlog::level::off);
}

void SharedLog::Write(LogType type, const std::string& message, const std::string& stackTrace) {
    Install();
    // Saved and put back because a handler may call Write while an outer message is still being
    // delivered; later handlers of that outer message run after the nested call returns.
    const std::string* previous = t_stackTrace;
    t_stackTrace = stackTrace.empty() ? nullptr : &stackTrace;
    auto logger = spdlog::default_logger();
    switch (type) {
        case LogType::Exception:
            logger->critical("{}", message);
            break;
        case LogType::Error:
        case LogType::Assert:
            logger->error("{}", message);
            break;
        case LogType::Warning:
            logger->warn("{}", message);
            break;
        case LogType::Log:
            logger->info("{}", message);
            break;
    }
    t_stackTrace = previous;
}

SharedLog::HandlerId SharedLog::AddMessageHandler(MessageHandler handler) {
    Install();
    std::lock_guard lock(GetState().mutex);
    // Ids count up from 1 and are not reused, so 0 can serve a caller as "no handler".
    HandlerId id = GetState().nextId++;
    GetState().handlers.push_back({id, std::move(handler)});
    return id;
}

// An id that is unknown or already removed changes nothing.
void SharedLog::RemoveMessageHandler(HandlerId id) {
    std::lock_guard lock(GetState().mutex);
    std::erase_if(GetState().handlers, [id](const HandlerEntry& h) { return h.id == id; });
}

}  // namespace VexaFramework
