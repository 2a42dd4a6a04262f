/*
 * Treats an empty reported safe area as the whole screen, so that case also leads to the default
 * position; only the width decides, whatever the height inset.
 */
#include "framework/ui/SafeAreaRuntimePadding.h"

#include "engine/core/Screen.h"

namespace VexaFramework {

void SafeAreaRuntimePadding::Awake() {
    engine::Rect safe = engine::Screen::reportedSafeArea();
    if (safe.width <= 0 || safe.height <= 0)
        safe = {0, 0, static_cast<float>(engine::Screen::width()),
                static_cast<float>(engine::Screen::height())};
    if (safe.width >= static_cast<float>(engine::Screen::width()) && targetRectTransform)
        targetRectTransform->set_anchoredPosition(defaultAnchorPosition);
}

}  // namespace VexaFramework
