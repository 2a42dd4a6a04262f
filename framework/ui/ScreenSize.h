#pragma once
// Which quarter of the screen a point lies in, the point taken relative to the screen centre:
// 0 left top, 1 right top, 2 right bottom, 3 left bottom. The vertical axis counts as right,
// the horizontal axis as bottom.
#include <cstdint>

#include "engine/core/Math.h"

namespace VexaFramework {

class ScreenSize {
public:
    static int32_t GetWhereAmIOnScreen(engine::Vector2 point) {
        if (point.y > 0)
            return point.x < 0 ? 0 : 1;
        return point.x < 0 ? 3 : 2;
    }
};

}  // namespace VexaFramework
