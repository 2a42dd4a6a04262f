/*
 * Carries an in-level item from its button to the end of its use. SelectItem stores the button and
 * dims the cells the item cannot act on; UseItem makes the behaviour object and starts it; the
 * object's success signal leads to OnUseSuccess, which books the use. Success and cancel both
 * finish in OnUseComplete, which resets the shared state. selectedItem marks that a choice is open
 * and IsUsing that its use is running, and the other methods decide by these two what they accept.
 */
#include "level/items/HardItemManager.h"

#include <algorithm>

#include "board/content/BlockSpec.h"
#include "board/model/Block.h"
#include "board/model/BlockCover.h"
#include "board/model/MapDataManager.h"
#include "board/tiles/Tile.h"
#include "board/tiles/TileSlot.h"
#include "board/turn/HintController.h"
#include "board/turn/InputController.h"
#include "board/turn/TurnCompleteController.h"
#include "data/DataManager.h"
#include "data/records/UserInfo.h"
#include "economy/league/LeagueLevelEvents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "level/flow/BoardSceneContext.h"
#include "level/flow/GameManager.h"
#include "level/flow/IngameDataStorage.h"
#include "level/items/HardItemController.h"
#include "level/items/HardItemFactory.h"
#include "level/items/IHardItemButton.h"
#include "level/popups/PopUpIngameItemShopSaltmere.h"
#include "net/NetworkMessageFunctions.h"

using VexaFramework::Network::NetworkMessageFunctions;

namespace {

// A missing spec lists no item, so that layer does not allow the use.
bool Lists(const BlockSpec* spec, Enum_ItemIID id) {
    if (!spec)
        return false;
    const auto& list = spec->AttackEnableHardItemList;
    return std::find(list.begin(), list.end(), static_cast<int32_t>(id)) != list.end();
}

}  // namespace

// A controller set in the scene wins; otherwise the GameManager is asked on each call and the
// result is not stored. Callers must handle null.
InputController* HardItemManager::Input() const {
    if (inputController)
        return inputController;
    GameManager* gm = sceneContext ? sceneContext->game() : nullptr;
    return gm ? gm->findController<InputController>() : nullptr;
}

HintController* HardItemManager::Hint() const {
    if (hintController)
        return hintController;
    GameManager* gm = sceneContext ? sceneContext->game() : nullptr;
    return gm ? gm->findController<HintController>() : nullptr;
}

// One layer that lists the item is enough: a cover without the hammer in its list does not block a
// hammer use that the block under it allows.
bool HardItemManager::CheckUseEnable(const TileSlot* cell, Enum_ItemIID id) {
    if (!cell)
        return false;
    if (const Tile* cover = cell->GetConnectedTileCover(); cover && Lists(cover->GetSpecData(), id))
        return true;
    if (const Tile* tile = cell->GetConnectedTile(); tile && Lists(tile->GetSpecData(), id))
        return true;
    if (const Block* block = cell->connectedBlock()) {
        if (const BlockCover* cover = block->GetBlockCover(); cover && Lists(cover->GetSpecData(), id))
            return true;
        if (Lists(block->GetSpecData(), id))
            return true;
    }
    return false;
}

bool HardItemManager::CheckUseEnable(const TileSlot* cell) const {
    return selectedItem && CheckUseEnable(cell, selectedItem->ItemId());
}

void HardItemManager::SelectItem(IHardItemButton* button, bool isTutorial) {
    // This condition covers the cancelling tap too, so a choice can be neither opened nor closed
    // from here while a turn is running.
    const TurnCompleteController* turn = TurnCompleteController::Current();
    if (!turn || !turn->IsTurnComplete() || !button)
        return;
    if (!selectedItem) {
        if (InputController* input = Input())
            input->ChangeState(INPUT_STATE::ITEM);
        if (HintController* hint = Hint())
            hint->StopTimer();
        isTutorialMode = isTutorial;
        // The button must be stored before SetUseEnableBlocks: CheckUseEnable answers false while
        // nothing is selected, which would dim every cell.
        selectedItem = button;
        SetUseEnableBlocks();
        ShowBlocker();
        button->ShowSelectedEffect();
        return;
    }
    // Once the use has started, a tap on the same button no longer cancels it.
    if (selectedItem == button && !IsUsing)
        Cancel();
}

void HardItemManager::UseItem(TileSlot* cell) {
    if (!selectedItem || IsUsing || !CheckUseEnable(cell))
        return;
    // Set before the item is made, so further touches are ignored until OnUseComplete clears it.
    IsUsing = true;
    HardItemController* item = itemController.Get();
    // OnUseComplete empties itemController, so a new object is normally made for each use. One
    // that is still alive is used again with its existing connection.
    if (!item) {
        HardItemFactory* factory = itemFactory    ? itemFactory
                                   : sceneContext ? sceneContext->itemFactory()
                                                  : nullptr;
        if (!factory) {
            IsUsing = false;
            return;
        }
        item = factory->GetItem(selectedItem->ItemId());
        // The item reads the map and the level's storage through this pointer, so it has to be set
        // before Use.
        item->sceneContext = sceneContext;
        itemController = item;
        itemUseSuccess =
            item->ITEM_USE_SUCCESS.Connect(this, [this](HardItemController* used) { OnUseSuccess(used); });
    }
    // Only the button's highlight and the blocker go now; the dimmed cells and the ITEM input
    // state stay until OnUseComplete.
    selectedItem->HideSelectedEffect();
    HideBlocker();
    if (TurnCompleteController* turn = TurnCompleteController::Current())
        turn->StartTurn();
    item->Use(cell);
}

// Called from inside the item's signal, while the item still exists and its id can be read. A
// tutorial use only tells the button that it is done and skips all the bookkeeping.
void HardItemManager::OnUseSuccess(HardItemController* item) {
    IsUsing = false;
    if (isTutorialMode) {
        isTutorialMode = false;
        if (selectedItem)
            selectedItem->OnTutorialUseComplete();
    } else if (item) {
        const int32_t id = static_cast<int32_t>(item->ItemId());
        NetworkMessageFunctions::Net_IngameItemUse(id);
        LeagueLevelEvents::CountInGameItem(id);
        if (MyItemInfo* stock = DataManager::MyInfo().GetMyItemInfo(id))
            stock->UpdateCount(-1);
        if (IngameDataStorage* storage = sceneContext ? sceneContext->state() : nullptr) {
            // The storage counters follow the order hammer, vertical rocket, bomb, horizontal
            // rocket, so one bomb use raises ingameItem3 by one.
            switch (item->ItemId()) {
                case Enum_ItemIID::Hammer:
                    ++storage->ingameItem1;
                    break;
                case Enum_ItemIID::Rocket_V:
                    ++storage->ingameItem2;
                    break;
                case Enum_ItemIID::Bomb:
                    ++storage->ingameItem3;
                    break;
                case Enum_ItemIID::Rocket_H:
                    ++storage->ingameItem4;
                    break;
            }
        }
    }
    OnUseComplete();
}

void HardItemManager::Buy(Enum_ItemIID id) {
    if (selectedItem)
        return;
    PopUpIngameItemShopSaltmere::Open(static_cast<int32_t>(id));
}

// The hint timer that SelectItem stopped is restarted here, on a cancel only; the end of a use
// does not restart it in this class. The steps shared with OnUseComplete may run twice, because
// restoring the cells a second time finds an empty list.
void HardItemManager::Cancel() {
    SetUseEnableBlocksReturn();
    if (selectedItem)
        selectedItem->OnSelectCancel();
    if (InputController* input = Input())
        input->ChangeState(INPUT_STATE::DEFAULT);
    if (HintController* hint = Hint())
        hint->StartTimer();
    OnUseComplete();
}

void HardItemManager::OnUseComplete() {
    // The highlight is removed first, since the button is no longer known after the next line.
    if (selectedItem)
        selectedItem->HideSelectedEffect();
    selectedItem = nullptr;
    IsUsing = false;
    itemUseSuccess.Disconnect();
    // A cancel through SelectItem finds no item here, because one is made only in UseItem. The
    // connection is dropped before the item, so the end of this use cannot be reported again.
    if (HardItemController* item = itemController.Get())
        engine::Destroy(item->gameObject());
    itemController.Reset();
    SetUseEnableBlocksReturn();
    HideBlocker();
    // The drop step runs after the cells are back on their own layers, and before the input
    // returns to DEFAULT.
    if (GameManager* gm = sceneContext ? sceneContext->game() : nullptr)
        gm->executeLogic(LOGIC_SEQUENCE::DROP, {}, false);
    if (InputController* input = Input())
        input->ChangeState(INPUT_STATE::DEFAULT);
}

void HardItemManager::SetUseEnableBlocks() {
    MapDataManager* map = sceneContext ? sceneContext->map() : nullptr;
    if (!map)
        return;
    for (TileSlot* cell : map->mapTileSlot1D()) {
        if (CheckUseEnable(cell))
            continue;
        cell->ChangeAllObjectLayer("Tile", 2);
        // Only cells whose layer was changed are remembered, so the undo restores exactly those.
        layerChangedTiles.push_back(cell);
    }
}

void HardItemManager::SetUseEnableBlocksReturn() {
    for (TileSlot* cell : layerChangedTiles) cell->ChangeAllObjectPrevLayer();
    // Clearing the list keeps a later call from restoring the previous layer twice.
    layerChangedTiles.clear();
}

void HardItemManager::ShowBlocker() {
    engine::GameObject* b = blocker.Get();
    if (!b)
        return;
    b->SetActive(true);
    // Half the screen size is the scale: a 1080 x 1920 screen gives 540 x 960. It is set at each
    // showing, so it follows a changed screen size.
    b->transform().set_localScale({static_cast<float>(engine::Screen::width() / 2),
                                   static_cast<float>(engine::Screen::height() / 2), 1});
}

void HardItemManager::HideBlocker() {
    if (engine::GameObject* b = blocker.Get())
        b->SetActive(false);
}
