/*
 * Turns errors from three sources into entries of the error file, each ending with a description
 * of the machine. Shared log messages arrive at CaptureLog through the handler added in Awake.
 * Exceptions caught by the world are written to the shared log and so take the same way, while
 * OnTerminate calls CaptureLog directly. CaptureLog, Describe and OnTerminate are static because
 * they run without a particular manager; the terminate hook is shared by the whole process and
 * belongs to the manager that installed it.
 */
#include "framework/services/CrashManager.h"

#include <execinfo.h>
#include <fmt/format.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <thread>

#include "engine/core/Input.h"
#include "framework/services/Filelogger.h"
#include "framework/util/TypeName.h"

namespace VexaFramework {

namespace {

// Shared by all managers: the handler that was in place before the hook, and whether the hook is
// installed.
std::terminate_handler g_previousTerminate = nullptr;
bool g_terminateHooked = false;

// A file that cannot be opened gives an empty string, which Gather relies on for its "PC"
// fallback.
std::string FirstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

std::string CpuModel() {
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("model name", 0) == 0) {
            auto colon = line.find(':');
            if (colon != std::string::npos)
                return line.substr(line.find_first_not_of(' ', colon + 1));
        }
    return "unknown";
}

std::string LanguageName() {
    const char* lang = std::getenv("LANG");
    // The first two letters decide: "en_US.UTF-8" gives "en" and so "English", while an unset LANG
    // ends as "Unknown".
    std::string code = lang ? std::string(lang).substr(0, 2) : std::string();
    if (code == "ko")
        return "Korean";
    if (code == "en")
        return "English";
    if (code == "ja")
        return "Japanese";
    if (code == "de")
        return "German";
    if (code == "fr")
        return "French";
    return "Unknown";
}

std::string Backtrace() {
    void* frames[64];
    int n = ::backtrace(frames, 64);
    char** names = ::backtrace_symbols(frames, n);
    std::string out;
    for (int i = 0; names && i < n; ++i) {
        out += names[i];
        out += '\n';
    }
    // backtrace_symbols returns the array and its strings in a single allocation, so one free
    // releases them all. It may also return null, which the loop condition covers.
    std::free(names);
    return out;
}

}  // namespace

DeviceInfo DeviceInfo::Gather() {
    DeviceInfo info;
    info.deviceModel = FirstLine("/sys/devices/virtual/dmi/id/product_name");
    if (info.deviceModel.empty())
        info.deviceModel = "PC";
    char host[256] = {};
    // Holding back one byte of the zeroed buffer keeps the name terminated even when it is cut
    // short.
    if (::gethostname(host, sizeof host - 1) == 0)
        info.deviceName = host;
    info.deviceUniqueIdentifier = FirstLine("/etc/machine-id");
    struct utsname u {};
    if (::uname(&u) == 0)
        info.operatingSystem = fmt::format("{} {} {}", u.sysname, u.release, u.machine);
    info.systemLanguage = LanguageName();
    long pages = ::sysconf(_SC_PHYS_PAGES);
    long pageSize = ::sysconf(_SC_PAGESIZE);
    // Multiplied in 64 bits before dividing: 4194304 pages of 4096 bytes give 16384 megabytes. If
    // sysconf fails it returns -1, and the size stays 0.
    if (pages > 0 && pageSize > 0)
        info.systemMemorySize = static_cast<int32_t>(static_cast<int64_t>(pages) * pageSize / (1024 * 1024));
    info.processorCount = static_cast<int32_t>(std::thread::hardware_concurrency());
    info.processorType = CpuModel();
    engine::Vector2 screen = engine::Input::screenSize();
    info.screenWidth = static_cast<int32_t>(screen.x);
    info.screenHeight = static_cast<int32_t>(screen.y);
    if (auto* world = engine::World::CurrentOrNull())
        info.sceneName = world->activeSceneName();
    // Called last, so the backend can replace any value set above.
    if (CrashManager::fillDeviceInfo)
        CrashManager::fillDeviceInfo(info);
    return info;
}

std::string CrashManager::DeviceBlock(const DeviceInfo& d) {
    return fmt::format(
               "{} {} {} {}\n{}, {}, {}, {}x {}\n{}x{} {}dpi FullScreen {}, {}, {} vmem: {} Fill: {} Max "
               "Texture: "
               "{}\n\n Scene {}, ",
               d.deviceModel, d.deviceName, d.deviceType, d.deviceUniqueIdentifier, d.operatingSystem,
               d.systemLanguage, d.systemMemorySize, d.processorCount, d.processorType, d.screenWidth,
               d.screenHeight, d.screenDpi, d.fullScreen ? "True" : "False", d.graphicsDeviceName,
               d.graphicsDeviceVendor, d.graphicsMemorySize, "", d.maxTextureSize, d.sceneName) +
           d.productName + fmt::format(" Version {}\n\n", d.engineVersion);
}

void CrashManager::CaptureLog(const std::string& message, const std::string& stackTrace, LogType type) {
    if (type != LogType::Error && type != LogType::Exception)
        return;
    // The device is described afresh for each entry, so the scene name is the one active at the
    // time of the error.
    std::string entry = message + "\n" + stackTrace + "\n" + DeviceBlock(DeviceInfo::Gather()) + "\n";
    Filelogger::ErrorLog(entry);
}

// An exception_ptr cannot be inspected directly, so it is rethrown and caught here. A
// std::runtime_error("disk full") gives its type name followed by ": disk full"; a null pointer,
// or a thrown value not derived from std::exception, gives "unknown exception".
std::string CrashManager::Describe(std::exception_ptr e, std::string* typeName) {
    std::string type = "unknown exception";
    std::string what;
    try {
        if (e)
            std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        type = DottedTypeName(typeid(ex));
        what = ex.what();
    } catch (...) {
    }
    if (typeName)
        *typeName = type;
    return what.empty() ? type : type + ": " + what;
}

void CrashManager::OnTerminate() {
    // std::terminate can also run with no exception in flight; then no entry is written.
    if (std::exception_ptr e = std::current_exception()) {
        std::string type;
        std::string text = Describe(e, &type);
        CaptureLog(type, text + "\n" + Backtrace(), LogType::Exception);
    }
    if (g_previousTerminate)
        g_previousTerminate();
    // A terminate handler must not return, so this ends the program if there was no previous
    // handler or if it came back.
    std::abort();
}

void CrashManager::Awake() {
    handler_ = SharedLog::AddMessageHandler(&CrashManager::CaptureLog);
    // Installed by one manager at a time. A second installation would save OnTerminate as its own
    // previous handler, and it would then call itself without end.
    if (!g_terminateHooked) {
        g_previousTerminate = std::set_terminate(&CrashManager::OnTerminate);
        g_terminateHooked = true;
        ownsTerminate_ = true;
    }
    world_ = gameObject() ? gameObject()->world() : nullptr;
    if (world_) {
        previousOnException_ = world_->onException;
        // The closure captures a copy of the earlier handler and not `this`, so it does not depend
        // on the manager's lifetime. It logs first and then passes the exception on.
        auto previous = previousOnException_;
        world_->onException = [previous](std::exception_ptr e, const std::string& where) {
            SharedLog::Write(LogType::Exception, Describe(e), "in " + where);
            if (previous)
                previous(e, where);
        };
    }
}

void CrashManager::OnDestroy() {
    SharedLog::RemoveMessageHandler(handler_);
    handler_ = 0;
    // Only the manager that installed the hook removes it; clearing the flag lets a later manager
    // install it again.
    if (ownsTerminate_) {
        std::set_terminate(g_previousTerminate);
        g_previousTerminate = nullptr;
        g_terminateHooked = false;
        ownsTerminate_ = false;
    }
    if (world_)
        world_->onException = previousOnException_;
    world_ = nullptr;
}

}  // namespace VexaFramework
