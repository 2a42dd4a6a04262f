#pragma once
// Whether the internet is reachable, as the device reports it.
namespace VexaFramework {

class Reachability {
public:
    static bool IsInternetReachable();
};

}  // namespace VexaFramework
