#pragma once
// Raises a canvas to another sorting order and puts it back to the order it had when this
// component woke.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/ui/Canvas.h"

namespace VexaFramework {

class CanvasChangeOrder : public engine::Component {
public:
    void Awake() override {
        if (targetCanvas)
            defaultSortingOrder = targetCanvas->sortingOrder;
    }
    void ChangeOrder(int32_t OrderInLayer) {
        if (targetCanvas)
            targetCanvas->sortingOrder = OrderInLayer;
    }
    void ReturnToDefault() {
        if (targetCanvas)
            targetCanvas->sortingOrder = defaultSortingOrder;
    }

    engine::WeakRef<engine::Canvas> targetCanvas;
    int32_t defaultSortingOrder = 0;
};

}  // namespace VexaFramework
