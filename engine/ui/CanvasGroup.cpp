/*
 * Folds the enabled groups from an object upwards into one state: alphas multiply, and a single
 * false flag wins. A null object gives the defaults.
 */
#include "engine/ui/CanvasGroup.h"

#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

CanvasGroup::State CanvasGroup::Combined(const GameObject* go) {
    // Collect the groups from `go` upwards, stopping after one that ignores its parents.
    std::vector<const CanvasGroup*> groups;
    for (const Transform* t = go ? &go->transform() : nullptr; t; t = t->parent()) {
        bool stop = false;
        for (auto* g : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!g->enabled())
                continue;
            groups.push_back(g);
            // Noted rather than acted on at once, so the other groups on this same object still
            // count.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop)
            break;
    }
    State s;
    for (const CanvasGroup* g : groups) {
        // Nested alphas of 0.5 and 0.5 give 0.25.
        s.alpha *= g->alpha;
        s.interactable = s.interactable && g->interactable;
        s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
    }
    return s;
}

}  // namespace engine
