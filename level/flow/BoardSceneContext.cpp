/*
 * Hands out the running board scene's services as plain pointers read from weak references, so a
 * caller gets a live object or null and never owns what it gets. The references are filled from
 * outside while the scene is built, and CheckComplete then goes over them once. Current finds the
 * context through the scene scope, and CurrentSceneService in the header joins that to one
 * accessor for code that holds no context.
 */
#include "level/flow/BoardSceneContext.h"

#include "board/drops/DropController.h"
#include "board/effects/EffectFactory.h"
#include "board/model/BlockBoard.h"
#include "board/model/BlockFactory.h"
#include "board/model/MapDataManager.h"
#include "board/tiles/TileFactory.h"
#include "board/turn/TurnCompleteController.h"
#include "engine/core/SceneScope.h"
#include "level/flow/GameManager.h"
#include "level/flow/IngameDataStorage.h"
#include "level/flow/LevelResultChecker.h"
#include "level/flow/TutorialManager.h"
#include "level/items/HardItemFactory.h"
#include "level/items/HardItemManager.h"

BlockBoard* BoardSceneContext::board() const {
    return blockBoard.Get();
}
MapDataManager* BoardSceneContext::map() const {
    return mapDataManager.Get();
}
BlockFactory* BoardSceneContext::blockFactory() const {
    return blockFactory_.Get();
}
TileFactory* BoardSceneContext::tileFactory() const {
    return tileFactory_.Get();
}
EffectFactory* BoardSceneContext::effects() const {
    return effectFactory.Get();
}
DropController* BoardSceneContext::drop() const {
    return dropController.Get();
}
// The same object as game(), seen through its base: GameManager derives from LogicDispatcher.
LogicDispatcher* BoardSceneContext::dispatcher() const {
    return gameManager.Get();
}
// Returns the manager's levelPlay pointer, not the manager itself. GameManager::Awake sets that
// pointer, so the level can be counted on here only once the manager is awake.
ILevelPlay* BoardSceneContext::level() const {
    GameManager* gm = gameManager.Get();
    return gm ? gm->levelPlay : nullptr;
}

GameManager* BoardSceneContext::game() const {
    return gameManager.Get();
}
IngameDataStorage* BoardSceneContext::state() const {
    return storage.Get();
}
Ingame::TutorialManager* BoardSceneContext::tutorial() const {
    return tutorialManager.Get();
}
HardItemManager* BoardSceneContext::hardItems() const {
    return hardItemManager.Get();
}
HardItemFactory* BoardSceneContext::itemFactory() const {
    return hardItemFactory.Get();
}
TurnCompleteController* BoardSceneContext::turnComplete() const {
    return turnCompleteController.Get();
}
LevelResultChecker* BoardSceneContext::result() const {
    return resultChecker.Get();
}

// Call it after the last reference is set. The accessors return null silently, so a forgotten
// service would otherwise show only at its first use, far from the place that left it out.
void BoardSceneContext::CheckComplete() const {
    Guaranteed(blockBoard.Get(), "BlockBoard");
    Guaranteed(mapDataManager.Get(), "MapDataManager");
    Guaranteed(blockFactory_.Get(), "BlockFactory");
    Guaranteed(tileFactory_.Get(), "TileFactory");
    Guaranteed(effectFactory.Get(), "EffectFactory");
    Guaranteed(dropController.Get(), "DropController");
    Guaranteed(gameManager.Get(), "GameManager");
    Guaranteed(storage.Get(), "IngameDataStorage");
    Guaranteed(tutorialManager.Get(), "TutorialManager");
    Guaranteed(hardItemManager.Get(), "HardItemManager");
    Guaranteed(hardItemFactory.Get(), "HardItemFactory");
    Guaranteed(turnCompleteController.Get(), "TurnCompleteController");
    Guaranteed(resultChecker.Get(), "LevelResultChecker");
}

BoardSceneContext* BoardSceneContext::Current() {
    engine::SceneScope* scope = engine::SceneScope::Current();
    return scope ? scope->container().Resolve<BoardSceneContext>() : nullptr;
}
