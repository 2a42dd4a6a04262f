/*
 * Lets game code read and set the clock of whichever World is current, through World::Current(),
 * so a world must exist first. The values change as World::RunFrame and FixedStep advance.
 */
#include "engine/core/Time.h"

#include "engine/core/World.h"

namespace engine {

float Time::deltaTime() {
    return World::Current().time().deltaTime;
}
float Time::unscaledDeltaTime() {
    return World::Current().time().unscaledDeltaTime;
}
float Time::fixedDeltaTime() {
    return World::Current().time().fixedDeltaTime;
}
void Time::set_fixedDeltaTime(float v) {
    // A step of zero or less is ignored, since RunFrame's std::fmod by a zero step would give NaN.
    if (v > 0)
        World::Current().time().fixedDeltaTime = v;
}
float Time::timeScale() {
    return World::Current().time().timeScale;
}
void Time::set_timeScale(float v) {
    World::Current().time().timeScale = v < 0 ? 0 : v;
}
float Time::time() {
    return World::Current().time().time;
}
float Time::unscaledTime() {
    return World::Current().time().unscaledTime;
}
float Time::fixedTime() {
    return World::Current().time().fixedTime;
}
float Time::realtimeSinceStartup() {
    return World::Current().time().realtimeSinceStartup;
}
int64_t Time::frameCount() {
    return World::Current().time().frameCount;
}
bool Time::inFixedTimeStep() {
    return World::Current().time().inFixedTimeStep;
}

}  // namespace engine
