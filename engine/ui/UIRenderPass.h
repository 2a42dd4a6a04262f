#pragma once
// Draws the UI of the current world into a display list, after the world's sprites: canvases in
// ascending sorting order, the elements of each in hierarchy order (parents under children,
// earlier siblings under later ones), masks as PushClip / PopClip pairs whose rectangle is already
// cut to the enclosing clip. Elements that are fully transparent or clipped away are left out.
// The render system calls Emit from its overlay pass; tests may call it directly.
#include "engine/render/DisplayList.h"

namespace engine {

class UIRenderPass {
public:
    static void Emit(DisplayList& list);
};

}  // namespace engine
