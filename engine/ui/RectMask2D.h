#pragma once
// Clips the element's children to its rectangle, with no graphic of its own needed (the usual
// mask of a scroll view's viewport).
#include "engine/core/Component.h"

namespace engine {

class RectMask2D : public Component {
public:
    static constexpr UIRole kUIRole = UIRole::RectMask2D;
};

}  // namespace engine
