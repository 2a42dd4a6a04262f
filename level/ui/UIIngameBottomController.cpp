/*
 * Builds the item bar with its four buttons, the tutorial view and the item recommendation, and
 * starts the buttons with each level. Create fills the dictionary first, because the tutorial and
 * the recommendation get their buttons from it. The canvases form three layers: the bar and its
 * buttons at 4, the tutorial's dark layer at 5 and a lifted button at 6. At level start the
 * buttons are set up and the bar then grows in.
 */
#include "level/ui/UIIngameBottomController.h"

#include "engine/core/GameObject.h"
#include "engine/render/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "level/items/HardItemRecommendController.h"
#include "level/ui/UIHardItemTutorialView.h"

UIIngameBottomController* UIIngameBottomController::Create(engine::GameObject* parent) {
    engine::GameObject* canvasObject = engine::GameObject::Create("UIIngameBottom", parent);
    // The board fits the screen's height, and so does the bar beside it: matched to the width it
    // ran under the top bar on wide screens and into the board on 4:3 ones.
    canvasObject->AddComponent<engine::CanvasScaler>()->matchWidthOrHeight = 1;
    canvasObject->AddComponent<engine::Canvas>()->sortingOrder = SortingOrder;
    auto* bar = canvasObject->AddComponent<UIIngameBottomController>();

    // In the landscape layout the bar stands beside the board, where the screen has room, its
    // items from the top down.
    auto* row = engine::GameObject::Create("ItemBar", canvasObject)->AddComponent<engine::RectTransform>();
    row->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    row->set_pivot({0.5f, 0.5f});
    // Four steps of 175 plus 30 give a height of 730. The outer buttons reach 262.5 + 75 = 337.5
    // from the centre, within the half height of 365.
    row->set_sizeDelta({BAR_WIDTH, 4 * ITEM_SPACING + 30});
    row->set_anchoredPosition({BAR_X, -40});
    auto* background = row->gameObject()->AddComponent<engine::Image>();
    background->color = {0.08f, 0.09f, 0.14f, 0.85f};
    background->raycastTarget = false;

    const Enum_ItemIID order[] = {Enum_ItemIID::Hammer, Enum_ItemIID::Rocket_V, Enum_ItemIID::Rocket_H,
                                  Enum_ItemIID::Bomb};
    for (int i = 0; i < 4; ++i) {
        // Centres the four buttons on the bar: y is 262.5, 87.5, -87.5 and -262.5 for i from 0 to
        // 3. The 1.5 is half of the three gaps, so it has to change with the number of items.
        const float y = (1.5f - static_cast<float>(i)) * ITEM_SPACING;
        UIHardItem* item = UIHardItem::Create(row->gameObject(), order[i], {0, y});
        // Each button has a canvas of its own, so that the item tutorial can lift it above its
        // dark layer.
        auto* canvas = item->gameObject()->AddComponent<engine::Canvas>();
        canvas->overrideSorting = true;
        canvas->sortingOrder = SortingOrder;
        // The button made its order component before this canvas existed, so the target is set
        // here. Without it the tutorial's lift would have no canvas to act on.
        for (auto& ref : item->canvasChangeOrders)
            if (VexaFramework::CanvasChangeOrder* change = ref.Get()) {
                change->targetCanvas = canvas;
                change->defaultSortingOrder = SortingOrder;
            }
        bar->uIHardItems.emplace_back(item);
        bar->hardItemDictionary[order[i]] = item;
    }

    // Mirrors the bar on the other side of the board, at x -620, and starts hidden.
    auto* ready =
        engine::GameObject::Create("IconReadyBooster", canvasObject)->AddComponent<engine::RectTransform>();
    ready->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    ready->set_pivot({0.5f, 0.5f});
    ready->set_sizeDelta({110, 110});
    ready->set_anchoredPosition({-BAR_X, -40});
    auto* readyIcon = ready->gameObject()->AddComponent<engine::Image>();
    readyIcon->raycastTarget = false;
    bar->iconReadyBooster = readyIcon;
    ready->gameObject()->SetActive(false);

    // Comes after the loop, as ItemOf would find no buttons earlier.
    UIHardItemTutorialView* tutorial = UIHardItemTutorialView::Create(canvasObject);
    tutorial->Hammer = bar->ItemOf(Enum_ItemIID::Hammer);
    tutorial->VRocket = bar->ItemOf(Enum_ItemIID::Rocket_V);
    tutorial->HRocket = bar->ItemOf(Enum_ItemIID::Rocket_H);
    tutorial->Bomb = bar->ItemOf(Enum_ItemIID::Bomb);
    bar->tutorialView = tutorial;

    auto* recommend = canvasObject->AddComponent<HardItemRecommendController>();
    recommend->dicUIHardItems = bar->hardItemDictionary;
    bar->recommend = recommend;
    return bar;
}

// Null means either that the id has no entry or that its button is gone, so callers have to check.
UIHardItem* UIIngameBottomController::ItemOf(Enum_ItemIID id) const {
    auto it = hardItemDictionary.find(id);
    return it == hardItemDictionary.end() ? nullptr : it->second.Get();
}

void UIIngameBottomController::LevelStart() {
    for (auto& ref : uIHardItems)
        if (UIHardItem* item = ref.Get())
            item->LevelStart();
    ShowTween();
}

// Child 0 is the item bar because Create makes it first; a child put before it would be scaled
// instead. Scaling the bar and not the canvas object leaves the ready icon and the tutorial view
// at their size.
void UIIngameBottomController::ShowTween() {
    engine::GameObject* row = gameObject()->transform().childCount() > 0
                                  ? gameObject()->transform().GetChild(0)->gameObject()
                                  : gameObject();
    engine::Transform* t = &row->transform();
    // Stops a run that is still going from an earlier start; otherwise two tweens would set the
    // same scale.
    engine::Tweens::KillByTarget(t);
    t->set_localScale({0, 0, 1});
    engine::Tweens::Scale(t, {1, 1, 1}, 1.0f).SetEase(engine::Ease::OutBounce);
}
