/*
 * Shows at most one booster tutorial on a popup by darkening it and lifting one toggle above the
 * dark layer. Create builds the layer and the text but not the toggle references: Rocket, Tnt and
 * Wild have to be set before Start runs, as Start copies them into the list that ChooseTutorial
 * searches. ChooseTutorial only reads, while Show both displays the tutorial and records it as
 * done. CompleteTutorial therefore has nothing to save and just hides the view.
 */
#include "level/items/BoosterTutorialView.h"

#include <algorithm>

#include "data/DataManager.h"
#include "data/records/GameInfoContainer.h"
#include "data/records/UserInfoContainer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/io/Preferences.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ui/UILocalization.h"
#include "level/ui/UIBooster.h"
#include "net/NetworkMessageFunctions.h"

using VexaFramework::Network::NetworkMessageFunctions;

BoosterTutorialView* BoosterTutorialView::Create(engine::GameObject* parent) {
    engine::GameObject* go = engine::GameObject::Create("BoosterTutorialView", parent);
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->set_pivot({0.5f, 0.5f});
    rt->set_sizeDelta({1920, 1080});
    auto* blocker = go->AddComponent<engine::Image>();
    blocker->color = {0, 0, 0, 0.7f};
    auto* textObject = engine::GameObject::Create("txtDescription", go);
    auto* textRect = textObject->AddComponent<engine::RectTransform>();
    textRect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    textRect->set_pivot({0.5f, 0.5f});
    textRect->set_sizeDelta({1200, 120});
    textRect->set_anchoredPosition({0, 220});
    auto* text = textObject->AddComponent<engine::Text>();
    text->fontSize = 44;
    text->alignment = engine::TextAnchor::MiddleCenter;
    // The text must not catch pointer hits itself.
    text->raycastTarget = false;
    auto* view = go->AddComponent<BoosterTutorialView>();
    view->Blocker = blocker;
    view->txtDescription = text;
    return view;
}

UIBooster* BoosterTutorialView::ChooseTutorial(int32_t level, const TutorialIngameData** rowOut) const {
    const auto& pending = DataManager::UserInfo().tutorialIngameProgressList;
    // With no tutorial shown yet this is 0, so the four-level gap is already met from level 4 on.
    const int32_t last = engine::Preferences::Shared().GetInt(LastBoosterTutorialShowLevelKey, 0);
    for (const auto& ref : uiBoosters) {
        UIBooster* toggle = ref.Get();
        if (!toggle)
            continue;
        // The toggle's progress code doubles as the tid of its tutorial row; a toggle without a
        // row is passed over.
        const TutorialIngameData* row = DataManager::GameInfo().GetIngameTutorialDataByTid(
            static_cast<int32_t>(toggle->tutorialProgressCode));
        if (!row)
            continue;
        const bool isPending =
            std::find(pending.begin(), pending.end(), toggle->tutorialProgressCode) != pending.end();
        if (!isPending)
            continue;
        // The exact level ignores the gap; later levels must respect it. With gid 10 and the last
        // tutorial at level 8, level 10 qualifies, level 11 does not (11 < 12) and level 12 does.
        if (level == row->gid || (level >= row->gid && level >= last + 4)) {
            if (rowOut)
                *rowOut = row;
            return toggle;
        }
    }
    return nullptr;
}

void BoosterTutorialView::Start() {
    // The list order is the priority: when several tutorials are due, the first one here is shown
    // and the others stay pending.
    uiBoosters = {Rocket, Tnt, Wild};
    const int32_t level = DataManager::UserInfo().GetCurrentGameLevel();
    const TutorialIngameData* row = nullptr;
    // The row is set whenever a toggle is returned, so it can be dereferenced once the target is
    // known to exist.
    UIBooster* target = ChooseTutorial(level, &row);
    if (!target) {
        gameObject()->SetActive(false);
        return;
    }
    Show(target, *row, level);
}

void BoosterTutorialView::Show(UIBooster* target, const TutorialIngameData& row, int32_t level) {
    gameObject()->SetActive(true);
    targetUiBooster = target;
    targetTutorialData = row;
    target->SetTutorialMode(this);
    if (auto* rt = gameObject()->GetComponent<engine::RectTransform>()) {
        // Scales the layer to a width of 1920 with the screen's proportions: 1024 by 768 gives a
        // scale of 1.875 and a size of 1920 by 1440. A zero width falls back to scale 1 and avoids
        // the division.
        const float scale =
            engine::Screen::width() > 0 ? 1920.f / static_cast<float>(engine::Screen::width()) : 1;
        rt->set_sizeDelta({static_cast<float>(engine::Screen::width()) * scale,
                           static_cast<float>(engine::Screen::height()) * scale});
    }
    // The toggle lies and takes taps above the dark layer.
    auto* canvas = target->gameObject()->GetComponent<engine::Canvas>();
    if (!canvas)
        canvas = target->gameObject()->AddComponent<engine::Canvas>();
    // Without this the toggle would keep its parent canvas's order and the value set below would
    // have no effect.
    canvas->overrideSorting = true;
    // Above the dark layer also when the popups' own canvas already draws at that order.
    int order = LiftedSortingOrder;
    // A parent canvas at order 20 leaves the toggle at 100; one at order 100 raises it to 101.
    if (auto* parentCanvas = gameObject()->GetComponentInParent<engine::Canvas>())
        order = std::max(order, parentCanvas->effectiveSortingOrder() + 1);
    canvas->sortingOrder = order;
    if (engine::Text* text = txtDescription.Get())
        text->set_text(UILocalization::Translate(row.text_key));
    // Recorded now, whether or not the booster is then taken.
    auto& pending = DataManager::UserInfo().tutorialIngameProgressList;
    // Once the code is gone from the list, ChooseTutorial no longer picks this booster.
    pending.erase(std::remove(pending.begin(), pending.end(), target->tutorialProgressCode), pending.end());
    // Starts the four-level gap for the boosters still pending.
    engine::Preferences::Shared().SetInt(LastBoosterTutorialShowLevelKey, level);
    NetworkMessageFunctions::Net_IngameTutorialFinish(target->tutorialProgressCode);
}

void BoosterTutorialView::CompleteTutorial() {
    gameObject()->SetActive(false);
}

void BoosterTutorialView::AddItemCount() {
    // Empty until Show has picked a toggle, and again once that toggle is destroyed; no stock is
    // added then.
    UIBooster* target = targetUiBooster.Get();
    if (!target)
        return;
    DataManager::MyInfo().UpdateItemCount(static_cast<int32_t>(target->iid), 1);
    target->UpdateCount();
}
