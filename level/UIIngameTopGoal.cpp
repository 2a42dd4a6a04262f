/*
 * Builds the row of goal items for a level and keeps the counts in step with the goal signals.
 * LevelStart clears the old row, starts listening if it is not doing so yet, then makes an item
 * and an anchor for each code in the storage's goalCodes. A signal runs through OnGoalDisplay and
 * ItemOf to the item's AddCount. The icons live on a canvas while the board is given world-space
 * objects, so LateUpdate moves each anchor to its icon's world point. LevelFinish only stops the
 * listening; items and anchors remain for the next LevelStart to clear.
 */
#include "level/UIIngameTopGoal.h"

#include "board/BlockBoard.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/CanvasScaler.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "framework/SignalManager.h"
#include "framework/SignalTypes.h"
#include "level/IngameDataStorage.h"
#include "level/IngameScreenPoint.h"
#include "level/UIIngameTopGoalItem.h"

namespace {

engine::RectTransform* Element(engine::GameObject* parent, const std::string& name, engine::Vector2 anchorMin,
                               engine::Vector2 anchorMax, engine::Vector2 pivot, engine::Vector2 position,
                               engine::Vector2 size) {
    auto* rt = engine::GameObject::Create(name, parent)->AddComponent<engine::RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->set_pivot(pivot);
    rt->set_sizeDelta(size);
    rt->set_anchoredPosition(position);
    return rt;
}

engine::Text* MakeText(engine::GameObject* parent, const std::string& name, engine::Vector2 anchorMin,
                       engine::Vector2 anchorMax, engine::Vector2 pivot, engine::Vector2 position,
                       engine::Vector2 size, int fontSize, engine::TextAnchor alignment) {
    auto* text = Element(parent, name, anchorMin, anchorMax, pivot, position, size)
                     ->gameObject()
                     ->AddComponent<engine::Text>();
    text->fontSize = fontSize;
    text->alignment = alignment;
    // Texts and images of the bar take no raycasts, so they do not catch touches meant for what
    // lies beneath.
    text->raycastTarget = false;
    // A count too wide for its box runs past the edge instead of wrapping to a second line.
    text->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    return text;
}

}  // namespace

UIIngameTopGoal* UIIngameTopGoal::Create(engine::GameObject* parent) {
    engine::GameObject* canvasObject = engine::GameObject::Create("UIIngameTop", parent);
    canvasObject->AddComponent<engine::CanvasScaler>();
    canvasObject->AddComponent<engine::Canvas>()->sortingOrder = 10;
    auto* top = canvasObject->AddComponent<UIIngameTopGoal>();

    // The anchors span the parent's full width and the size adds 0 to it, so the bar stretches
    // with the screen and keeps its height at the top edge.
    engine::RectTransform* bar =
        Element(canvasObject, "TopBar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, BAR_HEIGHT});
    auto* background = bar->gameObject()->AddComponent<engine::Image>();
    background->color = {0.08f, 0.09f, 0.14f, 0.85f};
    background->raycastTarget = false;
    top->bar = bar->gameObject();
    top->goalRow =
        Element(bar->gameObject(), "Goals", {0.2f, 0}, {0.7f, 1}, {0, 0.5f}, {0, 0}, {0, 0})->gameObject();
    return top;
}

// The anchors hang beside the canvas, not under the items, so they need a destroy of their own.
// The board's goalIcons is emptied too, as it points at the same anchors.
void UIIngameTopGoal::ClearItems() {
    for (UIIngameTopGoalItem* item : items) engine::Destroy(item->gameObject());
    items.clear();
    for (auto& [icon, anchor] : _anchors)
        if (engine::GameObject* a = anchor.Get())
            engine::Destroy(a);
    _anchors.clear();
    goalICons.clear();
    if (BlockBoard* board = BlockBoard::Instance())
        board->goalIcons.clear();
}

void UIIngameTopGoal::LevelStart() {
    ClearItems();
    IngameDataStorage* storage = IngameDataStorage::Instance();
    // Without a storage the row stays empty and no listener is added; LateUpdate then stops at its
    // empty check.
    if (!storage)
        return;
    // A second LevelStart without a finish between must not add the listener again, or one landing
    // piece would be counted twice.
    if (!_listening) {
        SignalManager<GoalCollectingData>::AddListener(SignalTypes::UPDATE_GOAL_BLOCK_DISPLAY,
                                                       {this, &UIIngameTopGoal::OnGoalDisplay});
        _listening = true;
    }

    engine::GameObject* row = goalRow.Get();
    engine::Transform* anchorParent = gameObject()->transform().parent();
    for (const std::string& code : storage->goalCodes) {
        const int32_t* remaining = storage->collectGoals.Find(code);
        // The item is pushed further down, so the size is still the number of earlier items: x is
        // 0, 150, 300 and so on.
        const float x = static_cast<float>(items.size()) * ITEM_WIDTH;
        engine::GameObject* parent = row ? row : gameObject();
        engine::RectTransform* slot = Element(parent, "Goal_" + code, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {x, 0},
                                              {ITEM_WIDTH, BAR_HEIGHT});
        auto* item = slot->gameObject()->AddComponent<UIIngameTopGoalItem>();
        auto* icon = Element(slot->gameObject(), "icon", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {90, 90})
                         ->gameObject()
                         ->AddComponent<engine::Image>();
        icon->raycastTarget = false;
        item->icon = icon;
        item->txtCount = MakeText(slot->gameObject(), "count", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {92, 0},
                                  {56, 60}, 40, engine::TextAnchor::MiddleLeft);
        auto* mark = Element(slot->gameObject(), "done", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {92, 0}, {48, 48})
                         ->gameObject()
                         ->AddComponent<engine::Image>();
        mark->sprite = "goal_done";
        mark->raycastTarget = false;
        item->doneMark = mark->gameObject();
        // A goal code with no entry in collectGoals starts at 0.
        item->SetGoal(code, remaining ? *remaining : 0);
        goalICons[code] = icon->gameObject();
        items.push_back(item);

        // The board gets this anchor, not the icon, which goes into goalICons.
        engine::GameObject* anchor = engine::GameObject::Create("GoalTarget_" + code, anchorParent);
        if (BlockBoard* board = BlockBoard::Instance())
            board->goalIcons[code] = anchor;
        _anchors.emplace_back(icon->gameObject(), anchor);
    }
    // The layout is worked out now so that the LateUpdate call below reads final icon positions;
    // otherwise the anchors would start from an unfinished layout.
    engine::Canvas::ForceUpdateCanvases();
    LateUpdate();
}

UIIngameTopGoalItem* UIIngameTopGoal::ItemOf(const std::string& code) const {
    for (UIIngameTopGoalItem* item : items)
        if (item->code == code)
            return item;
    return nullptr;
}

// A signal whose code is not among this level's goals finds no item and changes nothing.
void UIIngameTopGoal::OnGoalDisplay(const GoalCollectingData& data) {
    if (UIIngameTopGoalItem* item = ItemOf(data.code))
        item->AddCount(data.decreaseCount);
}

void UIIngameTopGoal::LateUpdate() {
    if (_anchors.empty())
        return;
    engine::Camera* camera = engine::Camera::main();
    for (auto& [icon, anchor] : _anchors) {
        engine::GameObject* i = icon.Get();
        engine::GameObject* a = anchor.Get();
        // Both ends are weak references; a pair that has lost its icon or its anchor is passed
        // over.
        if (!i || !a)
            continue;
        const engine::Vector3 point = IngameScreenPoint::WorldPointOf(i, camera);
        // An icon at rest leaves its anchor alone: setting a position marks the anchor's world
        // transform to be worked out again.
        if (a->transform().localPosition() != point || a->transform().parent())
            a->transform().set_position(point);
    }
}

void UIIngameTopGoal::LevelFinish() {
    OnDestroy();
}

// Also called by LevelFinish, so it must bear a second run: the flag makes the later call skip the
// removal. The listener is named by the same object and method as when it was added.
void UIIngameTopGoal::OnDestroy() {
    if (_listening)
        SignalManager<GoalCollectingData>::RemoveListener(SignalTypes::UPDATE_GOAL_BLOCK_DISPLAY,
                                                          {this, &UIIngameTopGoal::OnGoalDisplay});
    _listening = false;
}
