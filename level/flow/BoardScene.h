#pragma once
// The objects of the board scene and its level start, made in the current world: the board
// root with its shaker and its appear-and-disappear effect, the registry, the block and tile
// factories, the pools, the level state and parser, every board controller, the in-level top
// bar, the item factory and the GameManager that registers them. Used by the board scene itself,
// by tests and by headless play. The scene's services are gathered in one BoardSceneContext on the
// root, bound into the scene's SceneScope and handed to each object as it is set up; it dies with
// the root.
//
//   BoardScene::RegisterTemplates();
//   BoardScene scene = BoardScene::Build(content);
//   scene.StartLevel(LevelData::LoadFromFile(path));   // builds; the board appears, then fills
//
// Tests and tools that drive the first fill themselves:
//   scene.StartLevelShown(level);                      // builds and shows the board at once
//   scene.gameManager->CheckEmptySlotAndDrop();        // the first fill
#include <string>

#include "data/records/DynamicBalancingData.h"

class BlockBoard;
class BoardSceneContext;
class BoardShaker;
class HardItemFactory;
class HardItemManager;
class MapAppearAndDisAppearEffect;
class StartItemController;
class UIIngameBottomController;
class IngameBackground;
class UIIngameTopController;
class UIIngameTopGoal;
class BlockFactory;
class BlockPlaceController;
class ComboChecker;
class DropController;
class GameManager;
class HintController;
class IngameDataStorage;
class InputController;
class LevelDataParser;
class LevelResultChecker;
class FinaleController;
class MapDataManager;
class MatchingController;
class ShuffleChecker;
class SpecialBlockSpawner;
class TileFactory;
class TurnCompleteController;
namespace Ingame {
class TutorialManager;
}
struct BlockContent;
struct LevelData;
namespace engine {
class Camera;
class GameObject;
}  // namespace engine

struct BoardScene {
    engine::GameObject* root = nullptr;
    BoardSceneContext* context = nullptr;  // on the root: the scene's services
    BlockBoard* blockBoard = nullptr;
    BoardShaker* shaker = nullptr;                        // on the board root: blockBoard->boardShaker
    MapAppearAndDisAppearEffect* appearEffect = nullptr;  // on the board root
    MapDataManager* mapDataManager = nullptr;
    BlockFactory* blockFactory = nullptr;
    TileFactory* tileFactory = nullptr;
    IngameDataStorage* storage = nullptr;
    LevelDataParser* parser = nullptr;
    GameManager* gameManager = nullptr;
    BlockPlaceController* placeController = nullptr;
    MatchingController* matching = nullptr;
    SpecialBlockSpawner* specialBlockSpawner = nullptr;
    DropController* drop = nullptr;
    ShuffleChecker* shuffle = nullptr;
    LevelResultChecker* result = nullptr;
    FinaleController* finale = nullptr;
    TurnCompleteController* turnComplete = nullptr;
    ComboChecker* combo = nullptr;
    InputController* input = nullptr;
    HintController* hint = nullptr;
    StartItemController* startItems = nullptr;
    HardItemManager* hardItems = nullptr;
    HardItemFactory* hardItemFactory = nullptr;
    Ingame::TutorialManager* tutorial = nullptr;
    UIIngameTopController* topBar = nullptr;        // the in-level top bar, a registered controller
    IngameBackground* background = nullptr;         // the episode's picture behind the board
    UIIngameTopGoal* topGoal = nullptr;             // its goal part
    UIIngameBottomController* bottomBar = nullptr;  // the item bar under the board, a registered controller
    engine::Camera* camera = nullptr;
    DynamicBalancingTables balancingTables;  // the rows the level start balanced the moves by

    // Registers the templates of the cell, the spawner, the pieces, the tiles and the in-level
    // items (once per process; later calls do nothing).
    static void RegisterTemplates();
    // Makes every object of the scene; `content` must outlive the scene.
    static BoardScene Build(const BlockContent& content);

    // Level start in the game's order: parses the record (a record that cannot be played throws
    // DataError before anything is built), starts the level state and every controller (the
    // board is built here), then the board appears (MapAppearAndDisAppearEffect::LevelStart) and
    // the first drop starts Duration() x 1.05 s later (GameManager::PlayBoardAppear).
    void StartLevel(const LevelData& level);
    // The same level start with the board shown at once and nothing scheduled after it: the
    // caller starts the first fill (GameManager::CheckEmptySlotAndDrop) when it wants.
    void StartLevelShown(const LevelData& level);
    // Shows every cell that is not BLOCKING with its tiles and pieces, at full size.
    void ShowBoard();

private:
    void StartLevelState(const LevelData& level);
};
