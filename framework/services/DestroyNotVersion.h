#pragma once
// Scene marker that does nothing: the object stays. `targetVersion` is scene data nothing reads.
#include <cstdint>

#include "engine/core/Component.h"

class DestroyNotVersion : public engine::Component {
public:
    int32_t targetVersion = 0;
};
