#pragma once
// Start boosters on the board. The boosters chosen before the level (three tables: from stock,
// party time, unlimited period) become special blocks of their kind on randomly chosen plain
// uncovered blocks, each flown in by a trail from a start point. Boosters that find no free plain
// block become leftovers: the first of them shows on the ready icon, and they are placed at the
// end of later turns that the player started with a swap.
//
//   controller->boosterTables = &globalStore;          // the chosen boosters
//   done_ = controller->START_ITEM_COMPLETE.Connect(this, [this] { ... });
//   controller->Run();                                  // at level start, when any was chosen
//
// Every placement pass ends with `Complete`: the tables are emptied, a drop is requested and
// "startItemComplete" is dispatched.
#include <string>
#include <unordered_map>
#include <vector>

#include "board/turn/IController.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "framework/events/Signal.h"
#include "framework/services/TLog.h"
#include "level/items/StartBoosterTables.h"

class BoardSceneContext;
class SpecialBlock;
class TileSlot;
namespace engine {
class GameObject;
class Image;
}  // namespace engine

class StartItemController : public engine::Component, public IController {
public:
    // Raised when the start boosters are placed.
    VexaFramework::Signal<> START_ITEM_COMPLETE{this, "startItemComplete"};
    static constexpr float FLIGHT_DURATION = 1.0f;
    static constexpr float TRAIL_LIFETIME = 1.8f;
    static constexpr float BOX_OPEN_DELAY = 0.6f;
    static constexpr float BOX_LIFETIME = 1.4f;

    // Scene data: the effect templates, the ready icon and the booster sprites by id ("6", "7", "8").
    std::string FXPartyTimeBoosterBoxPrefab = "FX_PartyTimeBoosterBox";
    std::string FXPartyTimeBoosterTailPrefab = "FX_PartyTimeBoosterTail";
    engine::WeakRef<engine::Image> IconReadyBooster;
    std::unordered_map<std::string, std::string> IconBoosters = {
        {"6", "booster_rocket"}, {"7", "booster_tnt"}, {"8", "booster_wild"}};
    // The chosen boosters (the cross-scene store's tables); none: nothing to place.
    StartBoosterTables* boosterTables = nullptr;
    // The board scene's services; set in the scene when the controller is made.
    BoardSceneContext* sceneContext = nullptr;

    std::vector<TileSlot*> targetSlots;
    std::vector<START_BOOSTER_DATA> allBoosters;
    bool IsRunBoosterByTurnComplete = false;

    void Init() override {}
    void LevelStart() override;
    void LevelFinish() override {}

    // Placement at level start: target cells, placement order, then the box opening or the pass.
    void Run();
    // Leftovers at the end of a turn the player made; nothing when there are none.
    void RunRemainBoostersOnTurnComplete();
    bool HasWaitingBoosters() const { return !allBoosters.empty(); }

    void SaveTargetSlots();
    void SortBoosters();
    void checkPartyTimeBoosters();
    void PlayPartyTimeBoosterBoxOpenEffect();
    // One placement pass over `boosters` from a world start point: placed entries leave the
    // list, unplaced ones stay. `Complete` follows 1 s and one frame later, or at once when
    // nothing was placed.
    void SetItems(std::vector<START_BOOSTER_DATA>& boosters, engine::Vector3 startPosition);
    // A free target cell taken at random (and out of the list), or none.
    TileSlot* GetTargetSlot();
    // Each takes a free target cell; none left: false and nothing done.
    bool PlaceRocket(engine::Vector3 startPosition);
    bool PlaceTNT(engine::Vector3 startPosition);
    bool PlaceWild(engine::Vector3 startPosition);
    void PlayRemainBoosterToReadyMode();
    void SetRemainBoosters();
    void Complete();

private:
    bool Place(const std::string& code, engine::Vector3 startPosition);
    void MoveAndPlaceBooster(SpecialBlock* special, TileSlot* cell, engine::Vector3 startPosition);
    engine::GameObject* MakeTrail(engine::Vector3 worldPosition);
    engine::Vector3 ReadyIconPosition() const;

    VexaFramework::TLog _log{"StartItemController"};
};
