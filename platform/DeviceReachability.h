#pragma once
// Whether the device can reach the internet. The desktop assumes it can; `--offline` and tests
// switch it off, and every HTTP request then fails as offline.
namespace platform {

class DeviceReachability {
public:
    static bool IsInternetReachable();
    static void SetInternetReachable(bool reachable);
};

}  // namespace platform
