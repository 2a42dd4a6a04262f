#pragma once
// The objects of the board scene and its level start, made in the current world: the board
// root, the registry, the block and tile factories, the pools, the level state and parser, every
// board controller and the GameManager that registers them. Used by the board scene itself, by
// tests and by headless play.
//
//   BoardScene::RegisterTemplates();
//   BoardScene scene = BoardScene::Build(content);
//   scene.StartLevel(LevelData::LoadFromFile(path));   // parses, builds and shows the board
//   scene.gameManager->CheckEmptySlotAndDrop();        // the first fill
#include <string>

class BlockBoard;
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
class MapDataManager;
class MatchingController;
class ShuffleChecker;
class SpecialBlockSpawner;
class TileFactory;
class TurnCompleteController;
struct BlockContent;
struct LevelData;
namespace engine {
class Camera;
class GameObject;
}  // namespace engine

struct BoardScene {
    engine::GameObject* root = nullptr;
    BlockBoard* blockBoard = nullptr;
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
    TurnCompleteController* turnComplete = nullptr;
    ComboChecker* combo = nullptr;
    InputController* input = nullptr;
    HintController* hint = nullptr;
    engine::Camera* camera = nullptr;

    // Registers the templates of the cell, the spawner, the coloured block and the tiles (once
    // per process; later calls do nothing).
    static void RegisterTemplates();
    // Makes every object of the scene; `content` must outlive the scene.
    static BoardScene Build(const BlockContent& content);

    // Level start: parses the record (a record that cannot be played throws DataError before
    // anything is built), starts the level state and every controller (the board is built
    // here), then shows the cells and their pieces.
    void StartLevel(const LevelData& level);
    // Shows every cell that is not BLOCKING with its tiles and pieces (the board's appearing).
    void ShowBoard();
};
