#pragma once
// Clips the element's children to its rectangle (its screen bounding box): nothing of them shows
// outside it and no touch outside it reaches them. With showMaskGraphic false the graphic on the
// mask's own object is not drawn (it still catches touches).
#include "engine/core/Component.h"

namespace engine {

class Mask : public Component {
public:
    static constexpr UIRole kUIRole = UIRole::Mask;
    bool showMaskGraphic = true;
};

}  // namespace engine
