#pragma once
// The button of one in-level item in the bar under the board. It shows lock (levels below 6),
// the stock or a buy sign, and the free mark of the item tutorial; a tap chooses the item for
// use (HardItemManager::SelectItem) or, without stock, opens the item shop. It follows the
// player's stock through the item record's observable count for its whole life.
//
// Each tap that gets past `CanSelect` raises CLICK first (the item recommendation listens).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "data/defines/TutorialCodes.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/events/Signal.h"
#include "framework/ui/CanvasChangeOrder.h"
#include "level/items/IHardItemButton.h"
#include "level/items/ItemIID.h"
#include "level/ui/UIItemButtonBase.h"

class UIHardItemTutorialView;
namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

enum class INGAME_HARD_ITEM_UI_STATE : int32_t { LOCK = 0, BUY = 1, USE = 2 };

class UIHardItem : public engine::Component, public IHardItemButton, public UIItemButtonBase {
public:
    VexaFramework::Signal<> CLICK{this, "click"};
    // Levels below this one play without items.
    static constexpr int32_t UNLOCK_GID = 6;
    static constexpr int32_t TUTORIAL_ORDER = 6;

    // Scene data.
    Enum_ItemIID iid = Enum_ItemIID::Hammer;
    engine::WeakRef<engine::GameObject> lockCoverObject;
    engine::WeakRef<engine::GameObject> selectedEffect;
    engine::WeakRef<engine::GameObject> countObject;
    engine::WeakRef<engine::Text> txtCount;
    engine::WeakRef<engine::Image> iconPlus;
    engine::WeakRef<engine::Image> iconFree;
    engine::WeakRef<engine::Button> button;
    std::vector<engine::WeakRef<VexaFramework::CanvasChangeOrder>> canvasChangeOrders;
    Enum_Ingame_TutorialCode tutorialProgressServerCode = Enum_Ingame_TutorialCode::Hammer;
    // ShakeDuration, ShakeStrength, ShakeVibrato, ShakeRandomness: UIItemButtonBase.

    // State.
    INGAME_HARD_ITEM_UI_STATE currentState = INGAME_HARD_ITEM_UI_STATE::LOCK;
    bool isTutorialOn = false;
    engine::WeakRef<UIHardItemTutorialView> tutorialView;

    // A button of `id` at `position` in `parent` (a UI element), with its parts.
    static UIHardItem* Create(engine::GameObject* parent, Enum_ItemIID id, engine::Vector2 position);

    // At level start: the player's record, the level lock, the free mark, the stock.
    void LevelStart();
    virtual void SetItemData(int32_t levelGid);
    // The tap.
    void SelectItem();
    bool CanSelect() const;
    void UpdateCount();
    void UseCancel();
    void UseCompleteTutorial();
    void Shake();
    void ChangeLayerForTutorial();
    void ChangeLayerReturnTutorialEnd();
    // The player's stock of the item.
    int32_t Stock() const;

    // IHardItemButton.
    Enum_ItemIID ItemId() const override { return iid; }
    void ShowSelectedEffect() override;
    void HideSelectedEffect() override;
    void OnSelectCancel() override { UseCancel(); }
    void OnTutorialUseComplete() override { UseCompleteTutorial(); }

private:
    void SetFreeMark();

    bool _subscribed = false;
};

// Item id to the item's button of the bar.
using HardItemDictionary = std::map<Enum_ItemIID, engine::WeakRef<UIHardItem>>;
