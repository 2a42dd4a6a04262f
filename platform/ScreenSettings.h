#pragma once
// Keeping the screen awake and the target frame rate, as start-up sets them. The desktop has no
// screen timeout; the values are kept for the frame loop and for tests to read. A world service.
namespace engine {
class World;
}

namespace platform {

class ScreenSettings {
public:
    explicit ScreenSettings(engine::World&) {}

    void SetKeepScreenAwake(bool keepAwake) { _keepAwake = keepAwake; }
    bool keepScreenAwake() const { return _keepAwake; }
    // Frames per second; 0 or less leaves the rate to the display.
    void SetTargetFrameRate(int framesPerSecond) { _targetFrameRate = framesPerSecond; }
    int targetFrameRate() const { return _targetFrameRate; }

private:
    bool _keepAwake = false;
    int _targetFrameRate = 0;
};

}  // namespace platform
