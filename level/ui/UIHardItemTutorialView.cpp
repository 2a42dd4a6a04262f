/*
 * Picks an item whose tutorial is due, darkens the screen behind its button and offers one free
 * use. Check gets the item and its row from ChooseTutorial, and Show then marks the button, raises
 * it and records the tutorial as shown. The button keeps a reference back to this view and calls
 * CompleteTutorial when it is tapped. Before Check runs, the four item references must be set and
 * the buttons must have had their level start, because a button begins as LOCK and Check turns a
 * locked pick down.
 */
#include "level/ui/UIHardItemTutorialView.h"

#include <algorithm>

#include "board/turn/InputController.h"
#include "data/DataManager.h"
#include "data/records/GameInfoContainer.h"
#include "data/records/UserInfoContainer.h"
#include "engine/core/GameObject.h"
#include "engine/io/Preferences.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ui/UILocalization.h"
#include "level/flow/GameManager.h"
#include "level/items/BoosterTutorialView.h"
#include "level/ui/UIHardItem.h"
#include "net/NetworkMessageFunctions.h"

using VexaFramework::Network::NetworkMessageFunctions;

// The dark layer's anchors are the parent's corners, so a size delta of 0 makes it as large as the
// canvas. The canvas sorts at 5, between the resting buttons at 4 and a lifted one at 6.
UIHardItemTutorialView* UIHardItemTutorialView::Create(engine::GameObject* parent) {
    engine::GameObject* go = engine::GameObject::Create("UIHardItemTutorialView", parent);
    go->AddComponent<engine::CanvasScaler>();
    auto* canvas = go->AddComponent<engine::Canvas>();
    canvas->sortingOrder = SortingOrder;
    canvas->overrideSorting = true;
    auto* layer = engine::GameObject::Create("Blocker", go)->AddComponent<engine::RectTransform>();
    layer->SetAnchors({0, 0}, {1, 1});
    layer->set_sizeDelta({0, 0});
    auto* dark = layer->gameObject()->AddComponent<engine::Image>();
    dark->color = {0, 0, 0, 0.7f};
    auto* textRect = engine::GameObject::Create("txtDescription", go)->AddComponent<engine::RectTransform>();
    textRect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    textRect->set_sizeDelta({1200, 140});
    textRect->set_anchoredPosition({0, 120});
    auto* text = textRect->gameObject()->AddComponent<engine::Text>();
    text->fontSize = 44;
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->raycastTarget = false;
    auto* view = go->AddComponent<UIHardItemTutorialView>();
    view->txtDescription = text;
    go->SetActive(false);
    return view;
}

// Returns at the first item that qualifies, so the array's order is the priority when several are
// due. rowOut is written only on a hit, with the pointer the game info returned and not a copy.
UIHardItem* UIHardItemTutorialView::ChooseTutorial(int32_t level, const TutorialIngameData** rowOut) {
    // Refilled on each call, because the four references are set after Create.
    uiHardItems = {Hammer, VRocket, HRocket, Bomb};
    const GameInfoContainer& info = DataManager::GameInfo();
    const auto& pending = DataManager::UserInfo().tutorialIngameProgressList;
    const int32_t lastItem = engine::Preferences::Shared().GetInt(LastIngameItemTutorialShowLevelKey, 0);
    const int32_t lastBooster =
        engine::Preferences::Shared().GetInt(BoosterTutorialView::LastBoosterTutorialShowLevelKey, 0);
    const std::vector<TutorialIngameData> levelRows = info.GetTargetTutorials(level);
    for (const auto& ref : uiHardItems) {
        UIHardItem* item = ref.Get();
        if (!item)
            continue;
        const int32_t code = static_cast<int32_t>(item->tutorialProgressServerCode);
        const TutorialIngameData* row = info.GetIngameTutorialDataByTid(code);
        if (!row)
            continue;
        // Only rows with another code count; the item's own row does not hold it back.
        const bool levelHasOwnTutorial =
            std::any_of(levelRows.begin(), levelRows.end(),
                        [code](const TutorialIngameData& r) { return r.tid != code; });
        const bool isPending =
            std::find(pending.begin(), pending.end(), item->tutorialProgressServerCode) != pending.end();
        if (!isPending)
            continue;
        // Example: row gid 10, last item tutorial at level 8, last booster tutorial at 9. Level 11
        // is too early, as 8 + 4 is 12; level 12 passes, being at least 10, 12 and 11. On the
        // row's own gid none of these waits apply. A preference not stored yet reads as 0.
        const bool overdue =
            level >= row->gid && level >= lastItem + 4 && level >= lastBooster + 2 && !levelHasOwnTutorial;
        if (level == row->gid || overdue) {
            if (rowOut)
                *rowOut = row;
            return item;
        }
    }
    return nullptr;
}

// Hides the view first, so that one left open earlier is gone when no tutorial follows. A locked
// pick ends the check, and the items after it are not tried.
bool UIHardItemTutorialView::Check() {
    gameObject()->SetActive(false);
    const int32_t level = DataManager::UserInfo().GetCurrentGameLevel();
    const TutorialIngameData* row = nullptr;
    UIHardItem* target = ChooseTutorial(level, &row);
    if (!target || target->currentState == INGAME_HARD_ITEM_UI_STATE::LOCK)
        return false;
    // ChooseTutorial sets the row whenever it returns an item, so the row is not null here.
    Show(target, *row, level);
    return true;
}

void UIHardItemTutorialView::Show(UIHardItem* target, const TutorialIngameData& row, int32_t level) {
    if (GameManager* gm = GameManager::Instance())
        if (InputController* input = gm->findController<InputController>())
            input->ChangeState(INPUT_STATE::ITEM);
    gameObject()->SetActive(true);
    targetItem = target;
    targetTutorialData = row;
    // Has to be set before UseCancel, which redraws from it. Even with stock 0 the button then
    // becomes USE, so the tap uses the item and does not lead to buying.
    target->isTutorialOn = true;
    target->tutorialView = this;
    target->UseCancel();  // the free mark and the count
    target->ChangeLayerForTutorial();
    if (engine::Text* text = txtDescription.Get()) {
        // Without a translation the key itself is shown, so the text is not left blank.
        const std::string translated = UILocalization::Translate(row.text_key);
        text->set_text(translated.empty() ? row.text_key : translated);
    }
    // ChooseTutorial reads this list and the preference below: the item is not offered again, and
    // the next overdue one waits 4 levels.
    auto& pending = DataManager::UserInfo().tutorialIngameProgressList;
    pending.erase(std::remove(pending.begin(), pending.end(), target->tutorialProgressServerCode),
                  pending.end());
    engine::Preferences::Shared().SetInt(LastIngameItemTutorialShowLevelKey, level);
    NetworkMessageFunctions::Net_IngameTutorialFinish(target->tutorialProgressServerCode);
}

// Does not touch isTutorialOn, since the item is only chosen at this point and its free use is
// still to come.
void UIHardItemTutorialView::CompleteTutorial() {
    if (UIHardItem* item = targetItem.Get())
        item->ChangeLayerReturnTutorialEnd();
    gameObject()->SetActive(false);
}

// Adds nothing before the first Show, when there is no target yet.
void UIHardItemTutorialView::AddItemCount() {
    UIHardItem* item = targetItem.Get();
    if (!item)
        return;
    DataManager::MyInfo().UpdateItemCount(static_cast<int32_t>(item->iid), 1);
    item->UpdateCount();
}
