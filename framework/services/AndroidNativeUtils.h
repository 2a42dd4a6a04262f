#pragma once
// The game's helper class on the Android side. The desktop and headless builds have no Android
// bridge: nothing is called and the answers are the neutral ones. An Android build puts the
// bridge call behind these operations.
#include <cstdint>
#include <string>

namespace VexaFramework {

class AndroidNativeUtils {
public:
    static inline const std::string CLASS_NAME = "com.tolvane.androidutils.AndroidNativeUtils";

    // The media volume as the Android helper reports it ("getMediaVolume"); 0 off Android.
    static int32_t GetMediaVolume() { return 0; }
};

}  // namespace VexaFramework
