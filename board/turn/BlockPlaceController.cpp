/*
 * Builds the board at level start and gives its blocks back at the end. LevelStart works in passes
 * whose order matters: cells first, then tiles, tile covers and spawners on them, then fixed
 * pieces, random pieces and block covers, and last the splash goal, which counts the finished
 * board. Pipes, bricks and water tiles are collected on the way for later steps that treat them as
 * a group. PlaceBringdownWaterEffect needs LevelStart to have run, or it finds no water tiles and
 * returns.
 */
#include "board/turn/BlockPlaceController.h"

#include "board/content/BlockContent.h"
#include "board/drops/BlockSpawner.h"
#include "board/effects/BlockEffects.h"
#include "board/effects/MapAppearAndDisAppearEffect.h"
#include "board/model/Block.h"
#include "board/model/BlockBoard.h"
#include "board/model/BlockFactory.h"
#include "board/model/BlockObstacle.h"
#include "board/model/IBoardContext.h"
#include "board/model/ILevelPlay.h"
#include "board/model/LevelLayers.h"
#include "board/model/MapDataManager.h"
#include "board/tiles/TileFactory.h"
#include "board/tiles/TileHideGoal.h"
#include "board/tiles/TilePipe.h"
#include "board/tiles/TileSlot.h"
#include "board/tiles/TileSplash.h"
#include "board/tiles/TileWater.h"
#include "board/turn/LogicDispatcher.h"
#include "board/turn/RandomBlockPlaceController.h"
#include "data/defines/GameDefine.h"
#include "engine/core/World.h"

namespace {
const BlockContent& ShippedContent() {
    // Loaded on the first call and shared by every controller that was given no content of its
    // own.
    static const BlockContent content = BlockContent::LoadShipped();
    return content;
}
}  // namespace

BlockPlaceController::BlockPlaceController() = default;
BlockPlaceController::~BlockPlaceController() = default;

void BlockPlaceController::LevelStart() {
    ILevelPlay* storage = LogicDispatcher::Level();
    const LevelData& level = storage->loadedLevelData();
    // Read (and check) every layer before anything is made.
    if (!blockContent)
        blockContent = &ShippedContent();
    const LevelLayers layers = LevelLayers::Parse(level, *blockContent);

    _mapDataManager = context->map();
    if (!blockBoard)
        blockBoard = context->board();
    BlockFactory* factory = context->blockFactory();
    TileFactory* tileFactory = context->tileFactory();
    engine::World& world = engine::World::Current();
    engine::Transform* root = &blockBoard->gameObject()->transform();

    // Cells, in registry order.
    for (int32_t c = 0; c < GameDefine::MAX_COL; ++c) {
        for (int32_t r = 0; r < GameDefine::MAX_ROW; ++r) {
            engine::GameObject* go = world.Instantiate(tile_prefab, root);
            TileSlot* cell = go->GetComponent<TileSlot>();
            cell->context = context;
            cell->setCoordi({c, r});
            go->transform().set_localPosition(
                {c * GameDefine::TILE_COL_INTERVAL, r * GameDefine::TILE_ROW_INTERVAL, 0});
            _mapDataManager->addTileSlot(cell);
            go->SetActive(false);
        }
    }

    // Tiles.
    for (const LevelCellEntry& e : layers.tiles) {
        TileSlot* cell = _mapDataManager->getTileSlot(e.col, e.row);
        // AddSplashTile makes its own tile and collects it for the goal. No blocks are placed yet,
        // so its tests on the block cannot turn the cell down.
        if (e.code == GameDefine::TILE_SPLASH_CODE) {
            cell->AddSplashTile();
            continue;
        }
        Tile* tile = tileFactory->GetTileByName(e.code);
        if (auto* goal = TileAs<TileHideGoal>(tile, TILE_KIND::HIDE_GOAL))
            cell->AddTileModeGoalTile(goal);
        else
            cell->AddTile(tile);
        if (IsTileKind(tile, TILE_KIND::WATER)) {
            tile->HideIcon();
            _waterTiles.push_back(tile);
        } else if (IsTileKind(tile, TILE_KIND::PIPE)) {
            // Lock, UnLock and LockByTime leave a sleeping cell alone, and its MAY_FALL_INTO bit
            // stays set, so a pipe cell remains open to the drop step.
            cell->Sleep();
            _pipeTiles.push_back(tile);
        }
    }

    // Pipe shapes.
    for (Tile* tile : _pipeTiles) {
        // Needs every tile in place, hence a pass of its own. A neighbour that comes back as null
        // counts as no pipe.
        auto isPipe = [&](int32_t c, int32_t r) {
            TileSlot* cell = _mapDataManager->getTileSlot(c, r);
            return cell && IsTileKind(cell->GetConnectedTile(), TILE_KIND::PIPE);
        };
        const bool above = isPipe(tile->col, tile->row + 1);
        const bool below = isPipe(tile->col, tile->row - 1);
        // Rows count upwards: in a run over rows 2 to 4, row 4 has a pipe only below and becomes
        // TOP, row 3 MID and row 2 BOT.
        TILE_PIPE_POS pos = TILE_PIPE_POS::ONLY;
        if (above && below)
            pos = TILE_PIPE_POS::MID;
        else if (below)
            pos = TILE_PIPE_POS::TOP;
        else if (above)
            pos = TILE_PIPE_POS::BOT;
        // The cast holds because only tiles of kind PIPE enter _pipeTiles.
        static_cast<TilePipe*>(tile)->SetVerticalPosition(pos);
    }

    // Tile covers.
    for (const LevelCellEntry& e : layers.tileCovers)
        _mapDataManager->getTileSlot(e.col, e.row)->AddTileCover(tileFactory->GetTileByName(e.code));

    // Spawners, one row above their cell.
    for (const LevelCellEntry& e : layers.generators) {
        TileSlot* cell = _mapDataManager->getTileSlot(e.col, e.row);
        engine::GameObject* go = world.Instantiate(blockSpawnerPrefab, root);
        engine::Vector3 p = cell->gameObject()->transform().localPosition();
        go->transform().set_localPosition({p.x, p.y + GameDefine::TILE_ROW_INTERVAL, 0});
        auto* spawner = go->GetComponent<BlockSpawner>();
        spawner->context = context;
        spawner->ConnectSlot(cell);
        if (storage->IsBringDownMode())
            if (engine::Transform* fx =
                    BlockEffects::Take("FX_Generator", &cell->gameObject()->transform(), {0, 0, 0}))
                fx->set_localPosition({0, 1, 0});
    }

    // Pieces, column-major.
    std::vector<TileSlot*> randomCells;
    std::vector<RANDOM_SPECIAL_BLOCK_PLACE_DATA> randomSpecialCells;
    for (size_t k = 0; k < layers.blocks.size(); ++k) {
        const std::string& code = layers.blocks[k];
        // The list runs up each column in turn, nine entries a column: k = 31 gives column 3, row
        // 4.
        TileSlot* cell =
            _mapDataManager->getTileSlot(static_cast<int32_t>(k / 9), static_cast<int32_t>(k % 9));
        if (code.empty())
            continue;
        if (code == "bla") {
            cell->Lock();
        } else if (code == "0") {
            cell->Blocking();
        } else if (code == GameDefine::BLOCK_RANDOM) {
            // Random cells wait until all fixed pieces stand.
            randomCells.push_back(cell);
        } else if (_mapDataManager->Is_random_special_block_code(code)) {
            randomSpecialCells.push_back({cell, code});
        } else {
            Block* block = factory->GetBlockOnLevelStart(code);
            cell->AddBlock(block);
            if (block->Kind() == PIECE_KIND::BRICK)
                _bricks.push_back(static_cast<BlockObstacle*>(block));
            block->gameObject()->SetActive(false);
        }
    }

    // Random cells.
    _randomBlockPlaceController = std::make_unique<RandomBlockPlaceController>(_mapDataManager, factory);
    _randomBlockPlaceController->RandomGeneralBlockPlace(randomCells);
    _randomBlockPlaceController->RandomSpecialBlockPlaceController(randomSpecialCells);

    // Brick shapes.
    for (BlockObstacle* brick : _bricks) brick->SetLocationType();

    // Covers.
    for (const LevelCellEntry& e : layers.blockCovers) {
        TileSlot* cell = _mapDataManager->getTileSlot(e.col, e.row);
        Block* cover = factory->GetBlock(e.code);
        // Has to come after the random pieces: AddBlockCover fills an empty cell with a random
        // general block, which would get in the way of a random cell not yet served.
        cell->AddBlockCover(cover);
        // The block may have been made just now by AddBlockCover, so it is switched off here like
        // the others.
        if (Block* block = cell->connectedBlock())
            block->gameObject()->SetActive(false);
        cover->gameObject()->SetActive(false);
    }

    // Splash goal.
    if (storage->IsSpashMode()) {
        // Counts the cells still to be painted. With 81 cells, of which 5 are blocked, 3 asleep, 4
        // painted and 2 hold a toaster, the goal is 81 - 14 = 67.
        int32_t count = 0;
        for (TileSlot* cell : _mapDataManager->GetAllSlots()) {
            if (cell->currentState == TILE_SLOT_STATE::SLEEP ||
                cell->currentState == TILE_SLOT_STATE::BLOCKING)
                continue;
            if (cell->IsSplashTile())
                continue;
            if (IsPieceKind(cell->connectedBlock(), PIECE_KIND::TOASTER))
                continue;
            ++count;
        }
        storage->SetSplashGoalCount(count);
    }
}

void BlockPlaceController::PlaceBringdownWaterEffect() {
    if (_waterTiles.empty())
        return;
    // 9 lies beyond the last column, 8, so the first water tile always lowers cmin.
    int32_t cmin = 9, cmax = 0, rmax = 0;
    for (Tile* tile : _waterTiles) {
        tile->HideIcon();
        cmin = std::min(cmin, tile->col);
        cmax = std::max(cmax, tile->col);
        rmax = std::max(rmax, tile->row);
    }
    // Width and centre of the water in columns: for columns 2 to 5 with top row 0 the scale is 4 /
    // 9, x is 2 + 2 - 0.5 = 3.5, midway between 2 and 5, and y is -0.5, half a row below row 0.
    waterEffectScaleX = static_cast<float>(cmax - cmin + 1) / 9.0f;
    waterEffectPosition = {cmin + (cmax - cmin + 1) * 0.5f - 0.5f, rmax - 0.5f, 0};
    if (!blockBoard)
        return;
    engine::Transform* fx =
        BlockEffects::Take("FX_BringdownWater", &blockBoard->gameObject()->transform(), {0, 0, 0});
    if (!fx)
        return;
    fx->set_localScale({waterEffectScaleX, 1, 1});
    fx->set_localPosition(waterEffectPosition);
    waterEffect = fx->gameObject();
    if (auto* appear = blockBoard->gameObject()->GetComponent<MapAppearAndDisAppearEffect>())
        appear->waterEffect = fx->gameObject();
}

void BlockPlaceController::LevelFinish() {
    // Without a LevelStart there is no map and nothing to return. Empty cells need no test, as
    // DestroyBlock skips them; the cells and tiles themselves stay.
    if (!_mapDataManager)
        return;
    for (TileSlot* cell : _mapDataManager->GetAllSlots()) cell->DestroyBlock();
}
