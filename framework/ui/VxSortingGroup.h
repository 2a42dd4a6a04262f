#pragma once
// Gives every renderer nested below its object (sprites and particle systems, depth first,
// children in order; the object itself is left alone) one sorting layer and order.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace VexaFramework {

class VxSortingGroup : public engine::Component {
public:
    void Apply();

    std::string SortingLayer = "Default";
    int32_t orderInLayer = 0;
};

}  // namespace VexaFramework
