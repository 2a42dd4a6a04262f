#pragma once
// Builds the board of a level from its record's layer strings: the 81 cells, tiles and tile
// covers, column spawners, pieces and covers, the random cells, the brick and pipe shapes and
// the splash goal. When the board has appeared it lays the water effect of bring-down mode, and
// at level end it returns every piece on the cells to the factory.
#include <memory>
#include <string>
#include <vector>

#include "board/turn/IController.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

struct BlockContent;
class BlockBoard;
class BlockObstacle;
class MapDataManager;
class RandomBlockPlaceController;
class Tile;
namespace engine {
class GameObject;
}

class BlockPlaceController : public engine::Component, public IController {
public:
    static inline const std::string TILE_SLOT_TEMPLATE = "TileSlot";
    static inline const std::string BLOCK_SPAWNER_TEMPLATE = "BlockSpawner";

    BlockBoard* blockBoard = nullptr;
    // The specifications and code rules the record's layers are checked against (the shipped
    // content when none is set).
    const BlockContent* blockContent = nullptr;
    std::string tile_prefab = TILE_SLOT_TEMPLATE;
    std::string blockSpawnerPrefab = BLOCK_SPAWNER_TEMPLATE;
    engine::WeakRef<engine::GameObject> waterEffect;
    // Where the water effect of bring-down mode lies: x scale and local position under the board.
    float waterEffectScaleX = 0;
    engine::Vector3 waterEffectPosition;

    void Init() override {}
    // Builds the board; throws DataError for a record whose layers break the grammar (before
    // anything is made) and BlockCreationError for a piece code the factory cannot make.
    void LevelStart() override;
    void LevelFinish() override;
    void PlaceBringdownWaterEffect();

    const std::vector<Tile*>& waterTiles() const { return _waterTiles; }
    const std::vector<Tile*>& pipeTiles() const { return _pipeTiles; }

    BlockPlaceController();
    ~BlockPlaceController() override;

private:
    MapDataManager* _mapDataManager = nullptr;
    std::unique_ptr<RandomBlockPlaceController> _randomBlockPlaceController;
    std::vector<BlockObstacle*> _bricks;
    std::vector<Tile*> _waterTiles;
    std::vector<Tile*> _pipeTiles;
};
