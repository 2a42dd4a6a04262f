#pragma once
// One step of a lobby tutorial, a component on the step's object (a child of its scenario): the
// highlight circle, the speech (not shown), the canvases lifted above the blocker, the pointing
// fingers on their targets, the sorting order given to the targets, and an action run when the
// step begins.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Canvas;
class GameObject;
}  // namespace engine

struct TutorialBlockerInfo {
    bool showTargetCircle = false;
    bool blockingEnable = false;
    engine::Vector2 pos;
    int32_t scale = 1;
};

struct TutorialSpeakerInfo {
    std::string spriteName;
    std::string description;
    engine::Vector2 pos;
};

class TutorialStepInfo : public engine::Component {
public:
    static constexpr int32_t KeepDepth = -999;

    std::optional<TutorialBlockerInfo> blockInfo;
    // When set, the circle stands on this object while the step runs (in place of
    // `blockInfo->pos`), so that it frames the target wherever the layout put it.
    engine::WeakRef<engine::GameObject> circleTarget;
    std::optional<TutorialSpeakerInfo> speakerInfo;
    std::vector<engine::WeakRef<engine::Canvas>> showingObjects;
    std::vector<engine::WeakRef<engine::GameObject>> createdObjects;
    // The finger's engine template; empty = no fingers.
    std::string prefFinger;
    engine::Vector3 fingerPos;
    std::vector<engine::WeakRef<engine::GameObject>> fingerTargets;
    std::function<void()> onCustomAction;
    int32_t TargetDepth = KeepDepth;
};
