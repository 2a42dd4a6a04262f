#pragma once
// In-level items: the choice of an item from its button, the dimming of the cells it cannot act
// on, its use on a touched cell and the end of the use. Using an item spends no move; the board
// settles through the drop step afterwards. One per board scene, registered with the GameManager.
//
// idle --SelectItem--> chosen (input ITEM, cells dimmed, blocker shown)
// chosen --SelectItem(same button)--> idle (cancelled: a drop pass runs, the stock is unchanged)
// chosen --UseItem(allowed cell)--> using --item's success--> idle
//
// A use (not the free tutorial use) is reported to the server, takes one from the player's stock
// (never below 0; the item's button follows the stock) and counts in the level's item counters.
#include <vector>

#include "board/turn/IController.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/events/Signal.h"
#include "level/flow/BoardSceneContext.h"
#include "level/items/ItemIID.h"

class HardItemController;
class HardItemFactory;
class HintController;
class IHardItemButton;
class InputController;
class TileSlot;
namespace engine {
class GameObject;
}

class HardItemManager : public engine::Component, public IController {
public:
    // The item manager of the board scene now running.
    static HardItemManager* Instance() { return CurrentSceneService(&BoardSceneContext::hardItems); }

    HintController* hintController = nullptr;    // found through the GameManager when not set
    InputController* inputController = nullptr;  // the same
    HardItemFactory* itemFactory = nullptr;      // the scene's item factory when not set
    // The board scene's services; set in the scene when the manager is made.
    BoardSceneContext* sceneContext = nullptr;
    engine::WeakRef<engine::GameObject> blocker;  // the dimming layer shown while an item is chosen

    IHardItemButton* selectedItem = nullptr;
    engine::WeakRef<HardItemController> itemController;
    VexaFramework::Connection itemUseSuccess;  // of itemController
    bool IsUsing = false;
    bool isTutorialMode = false;
    std::vector<TileSlot*> layerChangedTiles;

    void Init() override {}
    void LevelStart() override {}
    void LevelFinish() override {}

    // Only while the turn is complete. With no item chosen: chooses this one. The same button
    // again, while no use runs: cancels. Another button while one is chosen: nothing.
    void SelectItem(IHardItemButton* button, bool isTutorial);
    // Uses the chosen item on the cell: ignored with no item chosen, during a use, or on a cell
    // the item cannot act on.
    void UseItem(TileSlot* cell);
    void Cancel();
    // Opens the item shop for the item, unless an item is chosen.
    void Buy(Enum_ItemIID id);
    // The common end of a use or a cancel: forgets the choice, undims, runs the drop step and
    // opens the input.
    void OnUseComplete();
    // Whether the chosen item may act on the cell: its id is listed in AttackEnableHardItemList
    // of the cell's tile cover, tile, block cover or block, looked at in that order.
    bool CheckUseEnable(const TileSlot* cell) const;
    // The same for a given item.
    static bool CheckUseEnable(const TileSlot* cell, Enum_ItemIID id);

    virtual void SetUseEnableBlocks();
    virtual void SetUseEnableBlocksReturn();

private:
    void OnUseSuccess(HardItemController* item);
    void ShowBlocker();
    void HideBlocker();
    InputController* Input() const;
    HintController* Hint() const;
};
