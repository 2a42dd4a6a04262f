#pragma once
// The goal part of the in-level top bar: one item per goal (icon and count, a done mark once
// reached), as many as the level has goals (none without goals). It follows the signal
// UPDATE_GOAL_BLOCK_DISPLAY, which each landing goal piece (or a goal counted at once) raises
// with the goal's code and -1. The top controller (UIIngameTopController) makes it and runs its
// level start and finish.
//
//   UIIngameTopGoal* goals = UIIngameTopGoal::Create(sceneRoot);   // canvas, bar and goal row
#include <string>
#include <unordered_map>
#include <vector>

#include "board/IController.h"
#include "engine/Component.h"
#include "engine/Disposable.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

class UIIngameTopGoalItem;
struct GoalCollectingData;
namespace engine {
class Button;
class Text;
}  // namespace engine

class UIIngameTopGoal : public engine::Component, public IController {
public:
    static constexpr float BAR_HEIGHT = 150;
    static constexpr float ITEM_WIDTH = 150;

    engine::WeakRef<engine::GameObject> bar;      // the bar the top controller fills
    engine::WeakRef<engine::GameObject> goalRow;  // the goal items' parent
    std::vector<UIIngameTopGoalItem*> items;
    // Every goal code of the level to its icon (filled at level start).
    std::unordered_map<std::string, engine::WeakRef<engine::GameObject>> goalICons;

    // Makes a canvas under `parent` with the bar, the moves text and the goal row.
    static UIIngameTopGoal* Create(engine::GameObject* parent);

    void Init() override {}
    void LevelStart() override;
    void LevelFinish() override;

    void OnGoalDisplay(const GoalCollectingData& data);
    UIIngameTopGoalItem* ItemOf(const std::string& code) const;

    void LateUpdate() override;
    void OnDestroy() override;

private:
    void ClearItems();
    bool _listening = false;
    // World points under the goal icons, where the goal flights aim.
    std::vector<std::pair<engine::WeakRef<engine::GameObject>, engine::WeakRef<engine::GameObject>>> _anchors;
};
