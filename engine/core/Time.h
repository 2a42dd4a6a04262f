#pragma once
// The frame clock as game code reads it. All values are 32-bit floats, as the game's rules are
// written for them. Inside FixedUpdate, deltaTime() reads the fixed step.
#include <cstdint>

namespace engine {

struct TimeState {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    float time = 0;
    float unscaledTime = 0;
    float fixedTime = 0;
    float realtimeSinceStartup = 0;
    float maximumDeltaTime = 1.f / 3.f;
    int32_t maxFixedStepsPerFrame = 20;
    int64_t frameCount = 0;
    bool inFixedTimeStep = false;
};

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static void set_fixedDeltaTime(float v);
    static float timeScale();
    static void set_timeScale(float v);
    static float time();
    static float unscaledTime();
    static float fixedTime();
    static float realtimeSinceStartup();
    static int64_t frameCount();
    static bool inFixedTimeStep();
};

}  // namespace engine
