/*
 * Builds the goal row on a canvas of its own and keeps two things per goal: a slot with icon,
 * count and done mark, and an anchor object in the scene that follows the icon. LevelStart reads
 * the goals from the level state, fills the item list and both icon maps and connects to the
 * board's signal, whose decreases OnGoalDisplay hands to the item with the same code. LateUpdate
 * moves an anchor only when something its place depends on has changed. sceneContext has to be set
 * before LevelStart, which otherwise only clears.
 */
#include "level/ui/UIIngameTopGoal.h"

#include "board/model/BlockBoard.h"
#include "board/turn/LogicDispatcher.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "level/flow/BoardSceneContext.h"
#include "level/flow/IngameDataStorage.h"
#include "level/flow/IngameScreenPoint.h"
#include "level/ui/FX_GoalCollect.h"
#include "level/ui/UIIngameTopGoalItem.h"

namespace {

// `size` is a size delta: where the two anchors differ on an axis it adds to the stretch between
// them. The top bar's {0, 150} with x anchors 0 and 1 is thus as wide as its parent and 150 high.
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
    text->raycastTarget = false;
    text->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    return text;
}

}  // namespace

UIIngameTopGoal* UIIngameTopGoal::Create(engine::GameObject* parent) {
    engine::GameObject* canvasObject = engine::GameObject::Create("UIIngameTop", parent);
    canvasObject->AddComponent<engine::CanvasScaler>();
    canvasObject->AddComponent<engine::Canvas>()->sortingOrder = 10;
    auto* top = canvasObject->AddComponent<UIIngameTopGoal>();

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

// Removes what the last LevelStart made. Destroying an item's object takes its icon, count and
// mark along, as they are its children; the anchors hang under another parent and need their own
// pass. The board's map is emptied too, since its entries name the anchors destroyed here.
void UIIngameTopGoal::ClearItems() {
    for (UIIngameTopGoalItem* item : items) engine::Destroy(item->gameObject());
    items.clear();
    for (Anchor& anchor : _anchors)
        if (engine::GameObject* a = anchor.target.Get())
            engine::Destroy(a);
    _anchors.clear();
    goalICons.clear();
    if (BlockBoard* board = sceneContext ? sceneContext->board() : nullptr)
        board->goalIcons.clear();
}

// Clears before it looks for the level state, so a start without one leaves an empty row and not
// the goals of the level before.
void UIIngameTopGoal::LevelStart() {
    ClearItems();
    IngameDataStorage* storage = sceneContext ? sceneContext->state() : nullptr;
    if (!storage)
        return;
    BlockBoard* board = sceneContext->board();
    // A start while a connection is held does not connect again, which keeps one decrease from
    // being applied twice. If there are no signals yet, the next start tries again.
    if (!_goalDisplay)
        if (BoardSignals* signals = LogicDispatcher::Signals())
            _goalDisplay = signals->UPDATE_GOAL_BLOCK_DISPLAY.Connect(
                this, [this](const GoalCollectingData& data) { OnGoalDisplay(data); });

    engine::GameObject* row = goalRow.Get();
    // The anchors become siblings of this canvas object, not children of it, so that they lie in
    // the scene's world space.
    engine::Transform* anchorParent = gameObject()->transform().parent();
    for (const std::string& code : storage->goalCodes) {
        // A goal code without an entry in collectGoals starts at 0 and therefore shows as done at
        // once.
        const int32_t* remaining = storage->collectGoals.Find(code);
        // The items made so far give the slot's place: the third goal finds two items and sits at
        // 2 * 150 = 300.
        const float x = static_cast<float>(items.size()) * ITEM_WIDTH;
        engine::GameObject* parent = row ? row : gameObject();
        engine::RectTransform* slot = Element(parent, "Goal_" + code, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {x, 0},
                                              {ITEM_WIDTH, BAR_HEIGHT});
        auto* item = slot->gameObject()->AddComponent<UIIngameTopGoalItem>();
        // The icon rests at the pulse's scale: 90 units wide on the bar.
        const float iconSize = 90 / FX_GoalCollect::REST_SCALE;
        auto* icon =
            Element(slot->gameObject(), "icon", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {iconSize, iconSize})
                ->gameObject()
                ->AddComponent<engine::Image>();
        icon->raycastTarget = false;
        item->icon = icon;
        item->collectEffect = FX_GoalCollect::AddTo(icon->gameObject());
        item->txtCount = MakeText(slot->gameObject(), "count", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {92, 0},
                                  {56, 60}, 40, engine::TextAnchor::MiddleLeft);
        // The mark has the same x of 92 as the count, just right of the 90 units wide icon,
        // because only one of the two is visible at a time.
        auto* mark = Element(slot->gameObject(), "done", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {92, 0}, {48, 48})
                         ->gameObject()
                         ->AddComponent<engine::Image>();
        mark->sprite = "goal_done";
        mark->raycastTarget = false;
        item->doneMark = mark->gameObject();
        // Comes after the icon, text and mark are assigned: SetGoal writes through these
        // references and skips those that are empty.
        item->SetGoal(code, remaining ? *remaining : 0);
        goalICons[code] = icon->gameObject();
        items.push_back(item);

        // The board gets the anchor for this code, while goalICons above holds the icon itself.
        // The pair kept in _anchors is what lets LateUpdate carry the icon's place over to the
        // anchor.
        engine::GameObject* anchor = engine::GameObject::Create("GoalTarget_" + code, anchorParent);
        if (board)
            board->goalIcons[code] = anchor;
        _anchors.push_back({icon->gameObject(), anchor});
    }
    // The new slots need their layout before an icon's position can be read. Placing the anchors
    // right after that gives them valid points before the first frame's own LateUpdate.
    engine::Canvas::ForceUpdateCanvases();
    LateUpdate();
}

UIIngameTopGoalItem* UIIngameTopGoal::ItemOf(const std::string& code) const {
    for (UIIngameTopGoalItem* item : items)
        if (item->code == code)
            return item;
    return nullptr;
}

// The decrease arrives as a negative number and is added: -1 turns a count of 3 into 2. A code
// that is no goal of this level is ignored.
void UIIngameTopGoal::OnGoalDisplay(const GoalCollectingData& data) {
    if (UIIngameTopGoalItem* item = ItemOf(data.code))
        item->AddCount(data.decreaseCount);
}

// Collects the values to compare between frames. Two points of the parent are taken because the
// origin alone would miss a change of scale: a parent at the origin scaled from 1 to 2 keeps its
// origin, but its unit point goes from (1, 1) to (2, 2). Without a camera or parent the matching
// fields keep their defaults.
UIIngameTopGoal::AnchorView UIIngameTopGoal::ViewNow(engine::Camera* camera,
                                                     const engine::Transform* anchorParent) const {
    AnchorView view;
    if (camera) {
        view.camera = camera->transform() ? camera->transform()->position() : engine::Vector3{};
        view.pixelsPerUnit = camera->PixelsPerUnit();
        view.screen = {static_cast<float>(camera->pixelWidth()), static_cast<float>(camera->pixelHeight())};
    }
    if (anchorParent) {
        view.parentOrigin = anchorParent->TransformPoint({0, 0, 0});
        view.parentUnit = anchorParent->TransformPoint({1, 1, 0});
    }
    return view;
}

void UIIngameTopGoal::LateUpdate() {
    if (_anchors.empty())
        return;
    engine::Camera* camera = engine::Camera::main();
    const AnchorView view = ViewNow(camera, gameObject()->transform().parent());
    // Compared before the stored view is overwritten; the other way round every frame would count
    // as unchanged.
    const bool viewKept = view == _anchorView;
    _anchorView = view;
    for (Anchor& anchor : _anchors) {
        engine::GameObject* i = anchor.icon.Get();
        engine::GameObject* a = anchor.target.Get();
        if (!i || !a)
            continue;
        // The icons are UI elements: their position is in screen pixels.
        const engine::Vector3 screen = i->transform().position();
        engine::Transform& t = a->transform();
        // The last test notices an anchor that something else has moved since it was placed, and
        // puts it back under its icon.
        if (viewKept && anchor.placed && screen == anchor.iconScreen &&
            t.localPosition() == anchor.targetLocal)
            continue;
        const engine::Vector3 point = IngameScreenPoint::WorldPointOf(i, camera);
        // Without a parent the local position is the world position, so an equal value needs no
        // write. Under a parent the two can differ, and the point is set regardless.
        if (t.localPosition() != point || t.parent())
            t.set_position(point);
        anchor.placed = true;
        anchor.iconScreen = screen;
        // Read back after the move, since the skip test above compares local positions. Under an
        // unscaled parent at (0, 2) the world point (1, 5) is kept as (1, 3).
        anchor.targetLocal = t.localPosition();
    }
}

// Only the signal is dropped. The items and anchors stay on show until the next LevelStart clears
// them.
void UIIngameTopGoal::LevelFinish() {
    OnDestroy();
}

// Also called by LevelFinish, so it can run twice for one level and must stay harmless when
// repeated.
void UIIngameTopGoal::OnDestroy() {
    _goalDisplay.Disconnect();
}
