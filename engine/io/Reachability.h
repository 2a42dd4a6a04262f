#pragma once
// Whether the device can reach the internet. The desktop build assumes it can; tests switch it
// off to play the device offline. The HTTP client fails every request with Offline while it is
// off.
namespace engine {

class Reachability {
public:
    static bool IsReachable() { return Flag(); }
    static void SetReachable(bool reachable) { Flag() = reachable; }

private:
    static bool& Flag() {
        static bool reachable = true;
        return reachable;
    }
};

}  // namespace engine
