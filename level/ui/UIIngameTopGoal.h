#pragma once
// The goal part of the in-level top bar: one item per goal (icon and count, a done mark once
// reached), as many as the level has goals (none without goals). It follows the board's signal
// UPDATE_GOAL_BLOCK_DISPLAY, which each landing goal piece (or a goal counted at once) raises
// with the goal's code and -1. The top controller (UIIngameTopController) makes it and runs its
// level start and finish.
//
//   UIIngameTopGoal* goals = UIIngameTopGoal::Create(sceneRoot);   // canvas, bar and goal row
#include <string>
#include <unordered_map>
#include <vector>

#include "board/turn/IController.h"
#include "engine/core/Component.h"
#include "engine/core/Disposable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "framework/events/Signal.h"

class UIIngameTopGoalItem;
struct GoalCollectingData;
namespace engine {
class Button;
class Camera;
class Text;
class Transform;
}  // namespace engine

class BoardSceneContext;

class UIIngameTopGoal : public engine::Component, public IController {
public:
    static constexpr float BAR_HEIGHT = 150;
    static constexpr float ITEM_WIDTH = 150;

    engine::WeakRef<engine::GameObject> bar;      // the bar the top controller fills
    engine::WeakRef<engine::GameObject> goalRow;  // the goal items' parent
    std::vector<UIIngameTopGoalItem*> items;
    // Every goal code of the level to its icon (filled at level start).
    std::unordered_map<std::string, engine::WeakRef<engine::GameObject>> goalICons;
    // The board scene's services (its level state and board); set in the scene when the bar is
    // made. Without one the bar shows no goals.
    BoardSceneContext* sceneContext = nullptr;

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
    VexaFramework::Connection _goalDisplay;
    // What an anchor's world point depends on besides its icon: the main camera's place and
    // scale on the screen, and where the anchors' parent lies. While it and the icon's screen
    // position stay, the anchor stays where it was put.
    struct AnchorView {
        engine::Vector3 camera;
        engine::Vector2 pixelsPerUnit;
        engine::Vector2 screen;
        engine::Vector3 parentOrigin, parentUnit;
        bool operator==(const AnchorView&) const = default;
    };
    // A world point under a goal icon, where the goal flights aim.
    struct Anchor {
        engine::WeakRef<engine::GameObject> icon;
        engine::WeakRef<engine::GameObject> target;
        bool placed = false;
        engine::Vector3 iconScreen;   // the icon's screen position when last placed
        engine::Vector3 targetLocal;  // the local position it was given then
    };
    AnchorView ViewNow(engine::Camera* camera, const engine::Transform* anchorParent) const;
    std::vector<Anchor> _anchors;
    AnchorView _anchorView;
};
