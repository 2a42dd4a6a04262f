#pragma once
// One use of an in-level item on a cell: created from the item's template when the player uses
// the item, destroyed when the use has ended. The base times the use (the run effect under the
// touched cell, the hit after `attack_start_time`, the end after `effect_end_time`); each item
// kind decides its area, order and timing of the hits. Cells and pieces react through the cell's
// OnDamgeByItem; they read nothing of the item but its id.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "framework/events/Signal.h"
#include "level/items/ItemIID.h"

class BoardSceneContext;
class TileSlot;
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class HardItemController : public engine::Component {
public:
    // The board scene the item acts on; handed over by the item manager before the item is used.
    BoardSceneContext* sceneContext = nullptr;
    // Raised with this controller when a use has succeeded, just before it destroys itself.
    VexaFramework::Signal<HardItemController*> ITEM_USE_SUCCESS{this, "item_use_success"};

    // Template data.
    Enum_ItemIID iid = Enum_ItemIID::Hammer;
    std::string effectPrefab_saltmere;  // the item's run effect
    float attack_start_time = 0;        // from the start of the use to the first hit
    float effect_end_time = 0;          // from the start of the use to the end of the effect

    engine::WeakRef<TileSlot> selectedSlot;

    Enum_ItemIID ItemId() const { return iid; }

    // Stores the cell and runs the item.
    virtual void Use(TileSlot* cell);
    virtual void Cancel() {}
    virtual void Run() { PlayRunEffect(); }
    virtual void PlayRunEffect();
    virtual void Attack() {}
    // Raises "item_use_success" and destroys this object.
    virtual void UseSuccess();

protected:
    // The run effect as a child of `parent` at (x, y) and the effect's own depth.
    engine::GameObject* MakeRunEffect(engine::Transform* parent, float x, float y);
    void DestroyRunEffect();
    // One item hit on the cell.
    void Hit(TileSlot* cell);

    engine::WeakRef<engine::GameObject> _runEffect;
};
