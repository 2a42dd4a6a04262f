/*
 * Presents one tutorial step at a time over the board. Show stores the row in currentData, and the
 * steps after it read that copy to place the panel object, hand and arrow, time the tap text,
 * raise cells and set the description. A tap goes out through onTouch; the view does not advance
 * by itself. CompleteCurrentTutorial lowers the raised cells and hides hand and arrow, and belongs
 * before the next Show. Create leaves the view inactive and Show does not activate it, so that is
 * up to the caller.
 */
#include "level/ui/UIIngameTutorialView.h"

#include "board/model/MapDataManager.h"
#include "board/tiles/TileSlot.h"
#include "engine/core/GameObject.h"
#include "engine/reactive/Observable.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/popups/PopupLayout.h"
#include "level/flow/IngameScreenPoint.h"
#include "level/flow/IngameText.h"

// Positions without a cell on the map are left out, so the result can be shorter than the list in
// the text; PlayFinger relies on that difference. No map or an empty text gives no cells.
std::vector<TileSlot*> UIIngameTutorialView::CellsOf(const std::string& positions) {
    std::vector<TileSlot*> cells;
    MapDataManager* map = MapDataManager::Instance();
    if (!map || positions.empty())
        return cells;
    for (const Coordi& at : TutorialIngameRow::ParsePositions(positions))
        if (TileSlot* cell = map->getTileSlot(at.col, at.row))
            cells.push_back(cell);
    return cells;
}

std::vector<TileSlot*> UIIngameTutorialView::GetFingerTargetTiles() const {
    return CellsOf(currentData.finger_position);
}

namespace {

// Anchors `element` to the bottom middle of its canvas, its centre `above` units over the edge.
void ToBottom(engine::GameObject* element, float above) {
    engine::RectTransform* rt = engine::RectTransform::Ensure(element);
    rt->SetAnchors({0.5f, 0}, {0.5f, 0});
    rt->set_anchoredPosition({0, above});
}

}  // namespace

UIIngameTutorialView* UIIngameTutorialView::Create(engine::GameObject* parent) {
    using namespace VexaFramework::Popup;
    engine::GameObject* go = engine::GameObject::Create("UIIngameTutorialView", parent);
    auto* view = go->AddComponent<UIIngameTutorialView>();
    engine::GameObject* hand = engine::GameObject::Create("finger", go);
    // The order 8 here and on the arrow is higher than the 6 that FloatingTargetTiles passes for
    // raised cells; keep that relation when changing either.
    hand->AddComponent<engine::SpriteRenderer>("tutorial_finger")->SetSorting("UI", 8);
    hand->SetActive(false);
    view->finger = hand;
    engine::GameObject* pointer = engine::GameObject::Create("arrow", go);
    pointer->AddComponent<engine::SpriteRenderer>("tutorial_arrow")->SetSorting("UI", 8);
    pointer->SetActive(false);
    view->arrow = pointer;
    view->txtDescPanel = engine::GameObject::Create("txtDescPanel", go);

    engine::GameObject* canvasObject = engine::GameObject::Create("TutorialCanvas", go);
    canvasObject->AddComponent<engine::CanvasScaler>();
    canvasObject->AddComponent<engine::Canvas>()->sortingOrder = 30;
    engine::RectTransform* root = engine::RectTransform::Ensure(canvasObject);
    root->SetAnchors({0, 0}, {1, 1});
    root->set_sizeDelta({0, 0});
    // Alpha 0 makes the image invisible while it still gives the button something to hit. Its size
    // of 0 together with the stretched anchors set next makes it cover the whole canvas.
    engine::Image* area = BuildImage(*canvasObject, "tapArea", "", {0, 0}, {0, 0}, {0, 0, 0, 0});
    engine::RectTransform::Ensure(area->gameObject())->SetAnchors({0, 0}, {1, 1});
    auto* tap = area->gameObject()->AddComponent<engine::Button>();
    tap->onClick.AddListener(view, [view] { view->Touch(); });
    view->tapArea = area->gameObject();
    // The panel and "Tap to continue" under it keep to the bottom edge, whatever the screen's
    // shape: a wide screen's canvas is lower than the reference's.
    engine::Image* panel = BuildImage(*canvasObject, "panel", "ui_tutorial_panel", {0, 0}, {1300, 190},
                                      {0.08f, 0.09f, 0.14f, 0.88f});
    // The panel lies over the tap area, so it has to let taps through to it.
    panel->raycastTarget = false;
    ToBottom(panel->gameObject(), PANEL_ABOVE_BOTTOM);
    view->txtDesc =
        BuildText(*panel->gameObject(), "txtDesc", "", {0, 0}, {1240, 170}, 42, engine::Color::white());
    engine::Text* skip = BuildText(*canvasObject, "touchToSkipText",
                                   IngameText::Get("UI_Tutorial_TapToSkip", "Tap to continue"), {0, 0},
                                   {900, 60}, 34, {1, 1, 1, 0.85f});
    ToBottom(skip->gameObject(), TAP_TEXT_ABOVE_BOTTOM);
    skip->gameObject()->SetActive(false);
    view->touchToSkipText = skip->gameObject();
    go->SetActive(false);
    return view;
}

void UIIngameTutorialView::Show(const TutorialIngameData& row) {
    currentData = row;
    // With is_action 1 the area is off, so taps are not caught here and onTouch is not raised.
    // PlayTapToSkip keeps the tap text hidden for the same rows.
    if (engine::GameObject* area = tapArea.Get())
        area->SetActive(row.is_action != 1);
    ReplaceScriptPanel();
    PlayFinger();
    PlayArrow();
    PlayTapToSkip();
    FloatingTargetTiles();
    SetDescription();
}

void UIIngameTutorialView::Touch() {
    if (onTouch)
        onTouch();
}

// Moves the txtDescPanel object in the scene, not the canvas panel that holds the text. Only the
// first named cell counts: with that cell at y 3 the object goes to 5 for text_location 0 and to 1
// for other values. It keeps its x, and without a cell it stays where it was.
void UIIngameTutorialView::ReplaceScriptPanel() {
    engine::GameObject* panel = txtDescPanel.Get();
    std::vector<TileSlot*> anchor = CellsOf(currentData.text_location_y);
    if (!panel || anchor.empty())
        return;
    const engine::Vector3 cell = anchor.front()->gameObject()->transform().position();
    const float y = currentData.text_location == 0 ? cell.y + 2 : cell.y - 2;
    panel->transform().set_position({panel->transform().position().x, y, cell.z});
}

// Both have to end together: the loop starts a new move on each tick, so killing the tween alone
// would stop the hand only until the next one.
void UIIngameTutorialView::StopFinger() {
    _fingerTweenSequence.Kill();
    _fingerLoop.Dispose();
    _fingerLoop = engine::Disposable();
}

void UIIngameTutorialView::PlayFinger() {
    engine::GameObject* hand = finger.Get();
    if (!hand)
        return;
    // Done before the early returns below, as a loop left from the last row would go on toggling a
    // hand that should stay hidden or still.
    StopFinger();
    const std::vector<TileSlot*> cells = GetFingerTargetTiles();
    // A hand needs every cell it names: one that is missing hides it.
    const size_t named = TutorialIngameRow::ParsePositions(currentData.finger_position).size();
    if (cells.empty() || cells.size() != named) {
        hand->SetActive(false);
        return;
    }
    const engine::Vector3 first = cells.front()->gameObject()->transform().position() + FINGER_OFFSET;
    hand->transform().set_position(first);
    hand->SetActive(true);
    // With a single cell the hand points at it without moving.
    if (cells.size() < 2)
        return;
    // The hand moves between the first two cells only; further ones just have to exist.
    const engine::Vector3 second = cells[1]->gameObject()->transform().position() + FINGER_OFFSET;
    // Takes both points by value, because the loop calls it long after this method has returned.
    auto pass = [this, first, second] {
        engine::GameObject* h = finger.Get();
        if (!h)
            return;
        _fingerTweenSequence = engine::Tweens::CreateSequence();
        _fingerTweenSequence.Append(engine::Tweens::Move(&h->transform(), second, FINGER_PASS));
    };
    pass();
    // Each pass ends with the hand back at the first cell, shown and hidden in turn; the loop is
    // timed on its own, as a hidden hand does not move.
    _fingerLoop = engine::Observable::Interval(FINGER_PASS).Subscribe([this, first, pass](int64_t) {
        engine::GameObject* h = finger.Get();
        if (!h)
            return;
        // The old move ends before the jump back, or it could still pull the hand away from the
        // first cell. The first pass is visible, the second hidden, the third visible again.
        _fingerTweenSequence.Kill();
        h->transform().set_position(first);
        h->SetActive(!h->activeSelf());
        pass();
    });
    _fingerLoop.AddTo(this);
}

// arrow_position only decides whether the arrow shows. Its place comes from the first entry of
// uiHardItems, 1.8 units above that button's world point, so the list has to be filled before
// Show.
void UIIngameTutorialView::PlayArrow() {
    engine::GameObject* a = arrow.Get();
    if (!a)
        return;
    engine::GameObject* button = uiHardItems.empty() ? nullptr : uiHardItems.front().Get();
    if (currentData.arrow_position.empty() || !button) {
        a->SetActive(false);
        return;
    }
    a->transform().set_position(IngameScreenPoint::WorldPointOf(button) + engine::Vector3{0, 1.8f, 0});
    a->SetActive(true);
}

void UIIngameTutorialView::PlayTapToSkip() {
    if (engine::GameObject* text = touchToSkipText.Get())
        text->SetActive(false);
    // Cancels the delay of the row before, which could otherwise bring up the text too early or on
    // a row with is_action 1.
    tapToSkipTimer.Dispose();
    tapToSkipTimer = engine::Disposable();
    if (currentData.is_action == 1)
        return;
    tapToSkipTimer = engine::Observable::Timer(TAP_TO_SKIP_DELAY).Subscribe([this] {
        if (engine::GameObject* text = touchToSkipText.Get())
            text->SetActive(true);
    });
    tapToSkipTimer.AddTo(this);
}

void UIIngameTutorialView::FloatingTargetTiles() {
    if (currentData.blocker_position.empty())
        return;
    // Forgets the earlier cells without lowering them, so ChangeFloatedTilesReturn must already
    // have run for them.
    floatedTiles.clear();
    for (TileSlot* cell : CellsOf(currentData.blocker_position)) {
        cell->ChangeAllObjectLayer("UI", 6);
        engine::Transform& t = cell->gameObject()->transform();
        const engine::Vector3 p = t.localPosition();
        // Only z changes, so the cell keeps its place on the board. The way back sets z to 0,
        // which takes for granted that cells rest there.
        t.set_localPosition({p.x, p.y, -1});
        floatedTiles.push_back(cell);
    }
}

void UIIngameTutorialView::SetDescription() {
    engine::Text* text = txtDesc.Get();
    if (!text)
        return;
    // Without a textOf function the key itself is shown.
    text->set_text(textOf ? textOf(currentData.text_key) : currentData.text_key);
}

void UIIngameTutorialView::ChangeFloatedTilesReturn() {
    for (TileSlot* cell : floatedTiles) {
        cell->ChangeAllObjectPrevLayer();
        engine::Transform& t = cell->gameObject()->transform();
        const engine::Vector3 p = t.localPosition();
        t.set_localPosition({p.x, p.y, 0});
    }
}

// With isWaitWhileDrop the whole view goes away. Without it the panel and its text stay up, ready
// for the next Show to replace them.
void UIIngameTutorialView::CompleteCurrentTutorial(bool isWaitWhileDrop) {
    ChangeFloatedTilesReturn();
    StopFinger();
    if (engine::GameObject* hand = finger.Get())
        hand->SetActive(false);
    if (engine::GameObject* a = arrow.Get())
        a->SetActive(false);
    if (isWaitWhileDrop)
        gameObject()->SetActive(false);
}

// The move sequence is not tied to this component as the loop is by AddTo, so it has to be killed
// here.
void UIIngameTutorialView::OnDestroy() {
    StopFinger();
}
