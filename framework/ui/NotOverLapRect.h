#pragma once
// Pushes overlapping UI panels apart inside a boundary, on its first frame. One pass looks at
// the panels in order; at the first overlapping pair the later panel moves away from the
// earlier one and the pass starts again, until no pair overlaps. Panels that cannot all fit
// apart would make that endless: after MaxMoves moves the panels stay where they are.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace VexaFramework {

class NotOverLapRect : public engine::Component {
public:
    static constexpr int32_t MaxMoves = 1000;

    void Start() override { CheckOverLap(); }
    // Gives the number of moves made.
    int32_t CheckOverLap();

    engine::WeakRef<engine::RectTransform> boundaryRect;
    std::vector<engine::WeakRef<engine::RectTransform>> targetRects;

private:
    void MoveAway(engine::RectTransform* from, engine::RectTransform* moving);
};

}  // namespace VexaFramework
