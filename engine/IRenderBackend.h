#pragma once
// What the render system hands each frame's display list to: the window backend draws it, the
// headless backend keeps it (and draws it into a PNG on request).
#include "engine/DisplayList.h"

namespace engine {

class IRenderBackend {
public:
    virtual ~IRenderBackend() = default;
    virtual void Present(const DisplayList& list) = 0;
};

}  // namespace engine
