// The board scene's context: every object uses the scene it was handed, each build has its own,
// and it goes with its scene.
#include <gtest/gtest.h>

#include <string>

#include "board/model/Block.h"
#include "board/model/BlockBoard.h"
#include "board/model/BlockFactory.h"
#include "board/model/IBoardContext.h"
#include "board/model/MapDataManager.h"
#include "board/tiles/TileSlot.h"
#include "board/turn/BlockPlaceController.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "framework/services/NwPoolManager.h"
#include "level/flow/BoardScene.h"
#include "level/flow/BoardSceneContext.h"
#include "level/flow/GameManager.h"
#include "level/flow/IngameDataStorage.h"
#include "level/items/HardItemManager.h"
#include "tests/support/BoardText.h"
#include "tests/support/BoardWorld.h"

namespace {

// The few objects of a board scene that a cell and its piece need, made by hand around a context
// that no scope knows: nothing here can be found, only handed over.
struct HandBuiltBoard {
    BoardSceneContext* context = nullptr;
    BlockBoard* board = nullptr;
    MapDataManager* map = nullptr;
    BlockFactory* factory = nullptr;
    TileSlot* cell = nullptr;

    // The root comes first and carries the context, and the other objects are hung below it. Each
    // service is written into the context as it is made. The cell comes last, since it needs the
    // board as its parent and the map to be entered in.
    explicit HandBuiltBoard(const std::string& name) {
        engine::GameObject* root = engine::GameObject::Create(name);
        context = root->AddComponent<BoardSceneContext>();
        engine::GameObject::Create("NwPoolManager", root)->AddComponent<VexaFramework::NwPoolManager>();
        board = engine::GameObject::Create("BlockBoard", root)->AddComponent<BlockBoard>();
        context->blockBoard = board;
        map = engine::GameObject::Create("MapDataManager", root)->AddComponent<MapDataManager>();
        context->mapDataManager = map;
        engine::GameObject* factoryObject = engine::GameObject::Create("BlockFactory", root);
        // The factory is put together on an inactive object and switched on only after its two
        // tables and its context are set, so activation finds all three in place.
        factoryObject->SetActive(false);
        factory = factoryObject->AddComponent<BlockFactory>();
        factory->blockSpecDB = testsupport::Content().blockSpecDB;
        factory->blockDefaultCodeTable = testsupport::Content().blockDefaultCodeTable;
        factory->context = context;
        factoryObject->SetActive(true);
        context->blockFactory_ = factory;
        cell = engine::World::Current()
                   .Instantiate(BlockPlaceController::TILE_SLOT_TEMPLATE, &board->gameObject()->transform())
                   ->GetComponent<TileSlot>();
        // Context and coordinates are set before the map receives the cell, so the map is never
        // handed a cell that has neither.
        cell->context = context;
        cell->setCoordi({0, 0});
        map->addTileSlot(cell);
    }
};

class BoardSceneContextTest : public testsupport::BoardWorld {};

TEST_F(BoardSceneContextTest, HandBuiltScenesSideBySideEachKeepTheirOwnPiecesAndCells) {
    // Cells are instantiated from a named template, so the templates have to be registered before
    // the first board is built.
    BoardScene::RegisterTemplates();
    HandBuiltBoard first("First");
    HandBuiltBoard second("Second");
    ASSERT_EQ(IBoardContext::Current(), nullptr) << "no scope: a lookup would find nothing";
    // Both boards live in one world, and each turn also watches the other factory. A piece entered
    // with the wrong scene would show up in the other list.
    for (HandBuiltBoard* scene : {&first, &second}) {
        HandBuiltBoard* other = scene == &first ? &second : &first;
        Block* piece = scene->factory->GetBlock("b2");
        EXPECT_EQ(piece->context, scene->context) << "the factory hands its scene to each piece";
        scene->cell->AddBlock(piece);
        EXPECT_EQ(piece->gameObject()->transform().parent(), &scene->board->gameObject()->transform())
            << "a placed piece hangs under its own scene's board";
        // The single GetBlock call above accounts for the one active piece; placing it in the cell
        // adds no second entry.
        EXPECT_EQ(scene->factory->activatedBlocks().size(), 1u);
        scene->cell->DestroyBlock();
        EXPECT_TRUE(scene->factory->activatedBlocks().empty())
            << "a removed piece goes back to its own factory";
        // Removal hands the piece back to the pool, which is why its flag can still be read
        // through the same pointer.
        EXPECT_TRUE(piece->IsReturnedPool);
        EXPECT_TRUE(other->factory->activatedBlocks().empty());
    }
}

TEST_F(BoardSceneContextTest, EveryBuildHasItsOwnContextAndItGoesWithItsScene) {
    BoardScene first = BoardScene::Build(testsupport::Content());
    first.StartLevelShown(testsupport::BoardRecord(testsupport::PlainRows()));
    // Unlike the hand-built boards, a scene made by Build can be looked up, and each static lookup
    // must answer with this build's own object.
    EXPECT_EQ(BoardSceneContext::Current(), first.context);
    EXPECT_EQ(BlockBoard::Instance(), first.blockBoard);
    EXPECT_EQ(GameManager::Instance(), first.gameManager);
    EXPECT_EQ(HardItemManager::Instance(), first.hardItems);
    for (IController* controller : first.gameManager->controllersInOrder())
        EXPECT_EQ(controller->context, first.context)
            << "each controller is handed the scene when registered";
    // A cell may be without a piece, so the piece is checked only where there is one. ASSERT ends
    // the test at the first stray cell instead of reporting every cell of the board.
    for (TileSlot* cell : first.mapDataManager->GetAllSlots()) {
        ASSERT_EQ(cell->context, first.context);
        if (Block* piece = cell->connectedBlock()) {
            ASSERT_EQ(piece->context, first.context);
        }
    }

    // Back to the lobby: the scene unloads and takes its services with it.
    engine::DestroyImmediate(first.root);
    // No frame is stepped after the removal, so the lookups must be empty at once. The pointers
    // held in `first` dangle from here on and are not read again.
    EXPECT_EQ(IBoardContext::Current(), nullptr);
    EXPECT_EQ(BoardSceneContext::Current(), nullptr);
    // The five answers are worked out before the loop starts, so a failure tells that a service
    // outlived its scene, but not which one.
    for (bool gone : {BlockBoard::Instance() == nullptr, MapDataManager::Instance() == nullptr,
                      BlockFactory::Instance() == nullptr, GameManager::Instance() == nullptr,
                      HardItemManager::Instance() == nullptr})
        EXPECT_TRUE(gone);

    // The next level (or the restart) starts from a context of its own.
    BoardScene second = BoardScene::Build(testsupport::Content());
    second.StartLevelShown(testsupport::BoardRecord(testsupport::PlainRows()));
    EXPECT_EQ(BoardSceneContext::Current(), second.context);
    EXPECT_EQ(MapDataManager::Instance(), second.mapDataManager);
    EXPECT_EQ(second.context->state(), second.storage);
    // The context hands out the level as an interface, so the manager is cast to that interface
    // and both sides are compared as the same pointer type.
    EXPECT_EQ(second.context->level(), static_cast<ILevelPlay*>(second.gameManager));
}

TEST(BoardSceneContextDeathTest, ASceneMissingAServiceItGuaranteesStopsNamingIt) {
    // In this style the child process runs the test binary afresh up to the death statement,
    // instead of carrying on from a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The world is made inside the statement, so it exists only in the child. The board is filled
    // in and the map is not, so the message must name the map.
    EXPECT_DEATH(
        {
            engine::World world;
            world.MakeCurrent();
            auto* context = engine::GameObject::Create("Ingame_LandScape")->AddComponent<BoardSceneContext>();
            context->blockBoard = engine::GameObject::Create("BlockBoard")->AddComponent<BlockBoard>();
            context->CheckComplete();
        },
        "no MapDataManager where the scene guarantees one");
}

}  // namespace
