#pragma once
// The board scene's services in one place: the board, its registry, the factories, the drop
// step, the dispatcher, the level state, the level controller, the in-level tutorial, the item
// manager and factory, the turn completion and the result check. BoardScene::Build makes it on
// the scene's root, binds it into the scene's SceneScope, fills it as it makes each service and
// hands it to every controller when it sets it up; it dies with the scene.
//
//   BoardSceneContext& ctx = *scene.context;
//   ctx.state().DecreaseMoveCount();
//   ctx.board().boardShaker->Shake(ShakeType::TNT);
//
// The board and the pieces see only its narrow side, IBoardContext. The services of the scene are
// guaranteed: Build checks them all once the scene is made (CheckComplete), and they read as null
// only while the scene is being destroyed. The services of the whole run (popups, lives, ads,
// the level store, ...) come through services(), which keeps each once found: controllers that
// call them take them from here instead of looking them up at each use.
#include "board/model/IBoardContext.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "level/flow/RunServices.h"

class BlockBoard;
class BlockFactory;
class DropController;
class EffectFactory;
class GameManager;
class HardItemFactory;
class HardItemManager;
class IngameDataStorage;
class LevelResultChecker;
class MapDataManager;
class NestwellGlobalDataStorage;
class TileFactory;
class TurnCompleteController;
namespace Ingame {
class TutorialManager;
}

class BoardSceneContext : public engine::Component, public IBoardContext {
public:
    // Set by the composition root as it makes each service.
    engine::WeakRef<BlockBoard> blockBoard;
    engine::WeakRef<MapDataManager> mapDataManager;
    engine::WeakRef<BlockFactory> blockFactory_;
    engine::WeakRef<TileFactory> tileFactory_;
    engine::WeakRef<EffectFactory> effectFactory;
    engine::WeakRef<DropController> dropController;
    engine::WeakRef<GameManager> gameManager;
    engine::WeakRef<IngameDataStorage> storage;
    engine::WeakRef<Ingame::TutorialManager> tutorialManager;
    engine::WeakRef<HardItemManager> hardItemManager;
    engine::WeakRef<HardItemFactory> hardItemFactory;
    engine::WeakRef<TurnCompleteController> turnCompleteController;
    engine::WeakRef<LevelResultChecker> resultChecker;

    // IBoardContext: what the board and the pieces may see.
    BlockBoard* board() const override;
    MapDataManager* map() const override;
    BlockFactory* blockFactory() const override;
    TileFactory* tileFactory() const override;
    EffectFactory* effects() const override;
    DropController* drop() const override;
    LogicDispatcher* dispatcher() const override;
    ILevelPlay* level() const override;

    // What level play sees besides.
    GameManager* game() const;
    IngameDataStorage* state() const;
    Ingame::TutorialManager* tutorial() const;
    HardItemManager* hardItems() const;
    HardItemFactory* itemFactory() const;
    TurnCompleteController* turnComplete() const;
    LevelResultChecker* result() const;

    // Stops the run, naming the first, when a service the scene guarantees was not made.
    void CheckComplete() const;

    // The services of the whole run, each kept once found.
    RunServices& services() { return *_services; }
    // The cross-scene level store (record, start choices, result); null once the game quits.
    NestwellGlobalDataStorage* levelStore() { return _services->levelStore(); }

    // The context of the board scene now running; null without one.
    static BoardSceneContext* Current();

private:
    RunServicesRef _services;
};

// The service of the board scene now running, through `get`; null without a board scene. For the
// accessors `Instance()` by which code outside the scene names a service.
template <class T>
T* CurrentSceneService(T* (BoardSceneContext::*get)() const) {
    BoardSceneContext* context = BoardSceneContext::Current();
    return context ? (context->*get)() : nullptr;
}
