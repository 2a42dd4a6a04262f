/*
 * Computes the angle and distance between two points from their coordinate differences.
 */
#include "framework/util/MathUtil.h"

#include <cmath>

namespace VexaFramework {

float MathUtil::GetDegreeBetweenTwoPoint(engine::Vector2 pos1, engine::Vector2 pos2) {
    constexpr float pi = 3.14159265358979f;
    // x comes first in atan2, which puts zero at straight up: with pos2 at the origin, (1, 0)
    // gives 90 and (-1, 0) gives -90, lifted to 270 below.
    float radians = static_cast<float>(
        std::atan2(static_cast<double>(pos1.x - pos2.x), static_cast<double>(pos1.y - pos2.y)));
    float a = radians * (180.f / pi);
    if (a < 0)
        a += 360.f;
    return a;
}

float MathUtil::GetDistance(engine::Vector2 pos1, engine::Vector2 pos2) {
    float dy = pos1.y - pos2.y;
    float dx = pos1.x - pos2.x;
    return std::sqrt(dy * dy + dx * dx);
}

}  // namespace VexaFramework
