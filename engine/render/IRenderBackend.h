#pragma once
// What the render system hands each frame's display list to: the window backend draws it, the
// headless backend keeps it (and draws it into a PNG on request).
#include <string>

#include "engine/render/DisplayList.h"

namespace engine {

class IRenderBackend {
public:
    virtual ~IRenderBackend() = default;
    virtual void Present(const DisplayList& list) = 0;
    // Presents the frame and writes it, as this backend draws it, to a PNG at `path`. Answers ""
    // when written, else what went wrong. A backend that draws nothing has nothing to capture.
    virtual std::string PresentAndCapture(const DisplayList& list, const std::string& path) {
        Present(list);
        return "no renderer to capture " + path + " from";
    }
};

}  // namespace engine
