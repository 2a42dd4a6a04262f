#pragma once
// Small geometric and time tests.
#include "engine/core/Math.h"
#include "framework/util/DateTime.h"

namespace VexaFramework {

class MathUtil {
public:
    // min <= value <= max.
    static bool IsRange(float min, float max, float value) { return min <= value && value <= max; }
    // The span d2 - d1, in fractional hours, is at least `wantHours`.
    static bool IsPastHoursAsWantHours(DateTime d1, DateTime d2, double wantHours) {
        return TotalHours(d2 - d1) >= wantHours;
    }
    // The direction from pos2 to pos1 in degrees, clockwise from straight up, in [0, 360).
    static float GetDegreeBetweenTwoPoint(engine::Vector2 pos1, engine::Vector2 pos2);
    static float GetDistance(engine::Vector2 pos1, engine::Vector2 pos2);
};

}  // namespace VexaFramework
