#pragma once
// Writes every error and exception that reaches the shared log, and any exception that ends
// the program, to the error log file ("error.txt", see Filelogger), each with a block that
// describes the device. Capture is active while a CrashManager lives: when it wakes it hooks
// the shared log, the world's frame-loop catch (World::onException) and the terminate handler;
// when it is destroyed it unhooks all three.
#include <cstdint>
#include <exception>
#include <functional>
#include <string>

#include "engine/core/World.h"
#include "framework/services/SharedLog.h"

namespace VexaFramework {

// What the device block of an error entry says about the machine.
struct DeviceInfo {
    std::string deviceModel;
    std::string deviceName;
    std::string deviceType = "Desktop";
    std::string deviceUniqueIdentifier;
    std::string operatingSystem;
    std::string systemLanguage = "Unknown";
    int32_t systemMemorySize = 0;  // megabytes
    int32_t processorCount = 0;
    std::string processorType;
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    float screenDpi = 0;
    bool fullScreen = false;
    std::string graphicsDeviceName = "software";
    std::string graphicsDeviceVendor = "none";
    int32_t graphicsMemorySize = 0;  // megabytes
    int32_t maxTextureSize = 0;
    std::string sceneName;
    std::string productName = "Nestwell";
    std::string engineVersion = "1.0.0";

    // What the system and the current world tell, then what `CrashManager::fillDeviceInfo` adds.
    static DeviceInfo Gather();
};

class CrashManager : public engine::Component {
public:
    void Awake() override;
    void OnDestroy() override;

    // The backend (window or headless) fills in what only it knows: screen, graphics device.
    static inline std::function<void(DeviceInfo&)> fillDeviceInfo;

    // Writes one entry for errors and exceptions; other log types are ignored.
    static void CaptureLog(const std::string& message, const std::string& stackTrace, LogType type);
    static std::string DeviceBlock(const DeviceInfo& info);
    // The text of an exception for the log: its type's full name and what it says.
    static std::string Describe(std::exception_ptr e, std::string* typeName = nullptr);

private:
    static void OnTerminate();
    SharedLog::HandlerId handler_ = 0;
    engine::World* world_ = nullptr;
    std::function<void(std::exception_ptr, const std::string&)> previousOnException_;
    bool ownsTerminate_ = false;
};

}  // namespace VexaFramework
