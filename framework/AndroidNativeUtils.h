#pragma once
// The game's helper class on the Android side, reached through the engine's Android bridge.
// Off Android nothing is called and the answers are the neutral ones.
#include <cstdint>
#include <string>

namespace VexaFramework {

class AndroidNativeUtils {
public:
    static inline const std::string CLASS_NAME = "com.tolvane.androidutils.AndroidNativeUtils";

    // The media volume as the Android helper reports it ("getMediaVolume"); 0 off Android.
    static int32_t GetMediaVolume() {
#if defined(__ANDROID__)
#error "the Android bridge is not part of this build"
#else
        return 0;
#endif
    }
};

}  // namespace VexaFramework
