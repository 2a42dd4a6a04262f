#pragma once
// Settings for a UI subtree: alpha multiplies the colour of every graphic below; interactable
// false makes every button, toggle and slider below refuse input (they still catch touches);
// blocksRaycasts false lets touches pass through the subtree to whatever lies beneath (other UI or
// the world). ignoreParentGroups starts afresh instead of combining with the groups above.
#include "engine/core/Component.h"

namespace engine {

class CanvasGroup : public Component {
public:
    static constexpr UIRole kUIRole = UIRole::CanvasGroup;
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The combined state of the groups on `go` and above it.
    struct State {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static State Combined(const GameObject* go);
};

}  // namespace engine
