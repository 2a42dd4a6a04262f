/*
 * Builds an item button and moves it between three states: LOCK below the unlock level, USE with
 * stock or a free tutorial use, and BUY with neither. LevelStart decides on the lock and
 * subscribes to the stock; from then on UpdateCount switches between USE and BUY, and a tap reads
 * the state to pick between using and buying. The tutorial view sets isTutorialOn from outside,
 * and such a change becomes visible once SetFreeMark and UpdateCount have run, in that order.
 */
#include "level/ui/UIHardItem.h"

#include "board/turn/InputController.h"
#include "board/turn/TurnCompleteController.h"
#include "data/DataManager.h"
#include "data/records/UserInfo.h"
#include "engine/core/GameObject.h"
#include "engine/render/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "level/flow/GameManager.h"
#include "level/flow/IngameDataStorage.h"
#include "level/items/HardItemManager.h"
#include "level/ui/UIBomb.h"
#include "level/ui/UIColRemover.h"
#include "level/ui/UIHammer.h"
#include "level/ui/UIHardItemTutorialView.h"
#include "level/ui/UIRowRemover.h"

namespace {

// The tutorial view uses this code to look up the item's row and its entry in the pending list. An
// id outside the four gets None.
Enum_Ingame_TutorialCode TutorialOf(Enum_ItemIID id) {
    switch (id) {
        case Enum_ItemIID::Hammer:
            return Enum_Ingame_TutorialCode::Hammer;
        case Enum_ItemIID::Rocket_V:
            return Enum_Ingame_TutorialCode::Vrocket;
        case Enum_ItemIID::Rocket_H:
            return Enum_Ingame_TutorialCode::Hrocket;
        case Enum_ItemIID::Bomb:
            return Enum_Ingame_TutorialCode::Bomb;
    }
    return Enum_Ingame_TutorialCode::None;
}

const char* SpriteOf(Enum_ItemIID id) {
    switch (id) {
        case Enum_ItemIID::Hammer:
            return "item_hammer";
        case Enum_ItemIID::Rocket_V:
            return "item_drill";
        case Enum_ItemIID::Bomb:
            return "item_bomb";
        case Enum_ItemIID::Rocket_H:
            return "item_vacuum";
    }
    return "item_hammer";
}

}  // namespace

// Needs one of the four ids of the second switch: only those cases set the item, which is used
// right after. Parts are placed from the button's centre, so with size 150 half is 75, and the
// count and the plus sign share the spot (49, -49) at the lower right. UpdateCount keeps the two
// from showing together.
UIHardItem* UIHardItem::Create(engine::GameObject* parent, Enum_ItemIID id, engine::Vector2 position) {
    constexpr float size = 150;
    engine::RectTransform* rt =
        Element(parent, std::string("UIHardItem_") + ToString(id), position, {size, size});
    engine::GameObject* go = rt->gameObject();
    auto* background = go->AddComponent<engine::Image>();
    background->sprite = SpriteOf(id);
    auto* tap = go->AddComponent<engine::Button>();
    UIHardItem* item = nullptr;
    switch (id) {
        case Enum_ItemIID::Hammer:
            item = go->AddComponent<UIHammer>();
            break;
        case Enum_ItemIID::Rocket_V:
            item = go->AddComponent<UIRowRemover>();
            break;
        case Enum_ItemIID::Bomb:
            item = go->AddComponent<UIBomb>();
            break;
        case Enum_ItemIID::Rocket_H:
            item = go->AddComponent<UIColRemover>();
            break;
    }
    item->iid = id;
    item->tutorialProgressServerCode = TutorialOf(id);
    item->button = tap;
    const float half = size / 2;
    item->selectedEffect = MakeImage(go, "selectedEffect", "ui_item_selected", {0, 0}, {size + 24, size + 24},
                                     {1, 0.9f, 0.3f, 0.6f})
                               ->gameObject();
    engine::Image* count = MakeImage(go, "countObject", "ui_item_count", {half - 26, -half + 26}, {64, 56},
                                     {0.15f, 0.15f, 0.2f, 0.9f});
    item->countObject = count->gameObject();
    item->txtCount = MakeText(count->gameObject(), "txtCount", {0, 0}, {64, 56}, 36);
    item->iconPlus =
        MakeImage(go, "iconPlus", "ui_item_plus", {half - 26, -half + 26}, {56, 56}, {0.3f, 0.8f, 0.3f, 1});
    item->iconFree = MakeImage(go, "iconFree", "ui_item_free", {0, -half + 20}, {110, 44});
    item->lockCoverObject =
        MakeImage(go, "lockCoverObject", "ui_item_lock", {0, 0}, {size, size})->gameObject();
    // The component has no canvas yet. The bar sets its target canvas and default order when it
    // gives the button a canvas.
    auto* order = go->AddComponent<VexaFramework::CanvasChangeOrder>();
    item->canvasChangeOrders.emplace_back(order);
    // The lock cover is left on, which fits the initial LOCK state until SetItemData decides.
    SetActive(item->selectedEffect, false);
    SetActive(item->iconPlus, false);
    SetActive(item->iconFree, false);
    tap->onClick.AddListener(item, [item] { item->SelectItem(); });
    return item;
}

int32_t UIHardItem::Stock() const {
    return StockOf(static_cast<int32_t>(iid));
}

// Without a storage the gid counts as 0, which is below UNLOCK_GID, so the button locks.
void UIHardItem::LevelStart() {
    const IngameDataStorage* storage = IngameDataStorage::Instance();
    SetItemData(storage ? storage->loadedLevelData.gid : 0);
}

// Gid 5 locks the item, gid 6 opens it. USE is provisional here: UpdateCount at the end turns it
// into BUY when there is no stock and no tutorial. The state has to be set before SetFreeMark and
// UpdateCount, since both leave early on LOCK.
void UIHardItem::SetItemData(int32_t levelGid) {
    if (levelGid < UNLOCK_GID) {
        currentState = INGAME_HARD_ITEM_UI_STATE::LOCK;
        SetActive(countObject, false);
        SetActive(lockCoverObject, true);
    } else {
        SetActive(lockCoverObject, false);
        SetActive(countObject, true);
        currentState = INGAME_HARD_ITEM_UI_STATE::USE;
    }
    SetFreeMark();
    // SetItemData runs again at each level start. The flag keeps the subscriptions from piling up,
    // and AddTo ties the one made here to this component.
    if (!_subscribed) {
        // The record for the item is made if the player has none, so that the stock can be
        // followed from the start.
        UserInfo& me = DataManager::MyInfo();
        if (!me.GetMyItemInfo(static_cast<int32_t>(iid)))
            me.SetItemCount(static_cast<int32_t>(iid), 0);
        me.GetMyItemInfo(static_cast<int32_t>(iid))
            ->itemCountObserver.AsObservable()
            .Subscribe([this](int32_t) { UpdateCount(); })
            .AddTo(this);
        _subscribed = true;
    }
    UpdateCount();
}

// Looks at the tutorial flag and not at the stock, so with stock 0 it turns the count on.
// UpdateCount has to follow, to put the plus sign there instead.
void UIHardItem::SetFreeMark() {
    if (currentState == INGAME_HARD_ITEM_UI_STATE::LOCK) {
        SetActive(iconFree, false);
        return;
    }
    SetActive(countObject, !isTutorialOn);
    SetActive(iconFree, isTutorialOn);
}

// Never leaves LOCK; SetItemData does that. On an open button, stock 3 gives USE with the count,
// stock 0 gives BUY with the plus sign, and stock 0 during the tutorial gives USE with neither,
// because the free mark is showing.
void UIHardItem::UpdateCount() {
    if (currentState == INGAME_HARD_ITEM_UI_STATE::LOCK) {
        SetActive(countObject, false);
        SetActive(iconPlus, false);
        return;
    }
    const int32_t stock = Stock();
    if (stock > 0 || isTutorialOn) {
        ShowCount(txtCount, stock);
        SetActive(countObject, !isTutorialOn);
        SetActive(iconPlus, false);
        currentState = INGAME_HARD_ITEM_UI_STATE::USE;
    } else {
        SetActive(countObject, false);
        SetActive(iconPlus, true);
        currentState = INGAME_HARD_ITEM_UI_STATE::BUY;
    }
}

// A missing manager or controller counts as a refusal. The input state ITEM passes, and it has to:
// the item tutorial puts the input in that state and then waits for a tap on the lifted button.
bool UIHardItem::CanSelect() const {
    if (currentState == INGAME_HARD_ITEM_UI_STATE::LOCK)
        return false;
    GameManager* gm = GameManager::Instance();
    if (!gm || gm->currentState() != IN_GAME_STATE::PLAYING)
        return false;
    const InputController* input = gm->findController<InputController>();
    if (!input || input->CurrentState == INPUT_STATE::FINALE || input->CurrentState == INPUT_STATE::LOCK)
        return false;
    const TurnCompleteController* turn = TurnCompleteController::Current();
    return turn && turn->IsTurnComplete();
}

void UIHardItem::SelectItem() {
    if (!CanSelect())
        return;
    CLICK.Emit();
    HardItemManager* manager = HardItemManager::Instance();
    if (!manager)
        return;
    if (currentState == INGAME_HARD_ITEM_UI_STATE::USE && (Stock() > 0 || isTutorialOn)) {
        manager->SelectItem(this, isTutorialOn);
        // The reference is cleared first, so one tutorial is completed once. isTutorialOn stays
        // set, which keeps the use free until UseCompleteTutorial.
        if (UIHardItemTutorialView* view = tutorialView.Get()) {
            tutorialView.Reset();
            view->CompleteTutorial();
        }
    } else if (currentState == INGAME_HARD_ITEM_UI_STATE::BUY) {
        manager->Buy(iid);
    }
}

void UIHardItem::ShowSelectedEffect() {
    SetActive(selectedEffect, true);
}

void UIHardItem::HideSelectedEffect() {
    SetActive(selectedEffect, false);
}

// Leaves isTutorialOn alone, so a cancelled tutorial use gets its free mark back. The tutorial
// view also calls this to redraw the button after setting the flag.
void UIHardItem::UseCancel() {
    HideSelectedEffect();
    SetFreeMark();
    UpdateCount();
}

// The flag has to be cleared before the two redraws, which read it. With stock 0 the button then
// goes from USE to BUY.
void UIHardItem::UseCompleteTutorial() {
    if (isTutorialOn)
        isTutorialOn = false;
    SetFreeMark();
    UpdateCount();
}

void UIHardItem::Shake() {
    ShakeButton(*gameObject());
}

// Order 6 is above the tutorial's dark canvas at 5, while the buttons normally sit at 4.
void UIHardItem::ChangeLayerForTutorial() {
    for (auto& ref : canvasChangeOrders)
        if (VexaFramework::CanvasChangeOrder* order = ref.Get())
            order->ChangeOrder(TUTORIAL_ORDER);
}

void UIHardItem::ChangeLayerReturnTutorialEnd() {
    for (auto& ref : canvasChangeOrders)
        if (VexaFramework::CanvasChangeOrder* order = ref.Get())
            order->ReturnToDefault();
}
