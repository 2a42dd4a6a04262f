// In-level items: where an item may act, choosing and cancelling, a use, and the items' areas.
#include <algorithm>
#include <set>

#include "LevelPlayFixture.h"
#include "board/drops/DropController.h"
#include "board/model/Block.h"
#include "board/model/BlockFactory.h"
#include "board/turn/InputController.h"
#include "level/items/HardItemBombController.h"
#include "level/items/HardItemManager.h"
#include "level/items/IHardItemButton.h"

namespace levelplay {
namespace {

struct TestButton : IHardItemButton {
    explicit TestButton(Enum_ItemIID i) : id(i) {}
    Enum_ItemIID ItemId() const override { return id; }
    void ShowSelectedEffect() override { selected = true; }
    void HideSelectedEffect() override { selected = false; }
    void OnSelectCancel() override { ++cancels; }
    void OnTutorialUseComplete() override { ++tutorialUses; }
    Enum_ItemIID id;
    bool selected = false;
    int cancels = 0, tutorialUses = 0;
};

class HardItemTest : public LevelPlayFixture {
protected:
    // The coloured block b2 takes no item, b3 only the bomb; the ice takes every item.
    void StartBoard(LevelData level) {
        scene = BoardScene::Build(Content());
        // The lists are changed between building the scene and starting the level, so the blocks
        // are made and checked against the narrowed lists. A block with any other code keeps the
        // list it shipped with.
        for (BlockSpec& spec : scene.blockFactory->blockSpecDB.blockSpecList) {
            if (spec.code == "b2")
                spec.AttackEnableHardItemList = {0, 0, 0, 0};
            if (spec.code == "b3")
                spec.AttackEnableHardItemList = {0, 0, 4, 0};
        }
        scene.StartLevelShown(level);
        map = scene.mapDataManager;
        items = scene.gameManager->findController<HardItemManager>();
        // An ASSERT leaves only this function, not the test that called it.
        ASSERT_NE(items, nullptr);
        scene.input->ChangeState(INPUT_STATE::DEFAULT);
        // Ends any turn left open by the start; otherwise the first SelectItem of a test would be
        // refused.
        TurnCompleteController::Current()->EndTurnWithoutSteps();
    }
    // No two neighbours share a colour, so the board has no match of its own to disturb a test.
    // Row 8 reads b1 b2 b3 repeated: columns 1, 4 and 7 are b2, and column 2 is b3. Ice lies on
    // column 1 and a splash tile on column 4 of that row, each given as column_row_code.
    static LevelData Board() {
        LevelData level = Record(
            {"b1 b2 b3 b1 b2 b3 b1 b2 b3", "b2 b3 b1 b2 b3 b1 b2 b3 b1", "b1 b2 b3 b1 b2 b3 b1 b2 b3",
             "b2 b3 b1 b2 b3 b1 b2 b3 b1", "b1 b2 b3 b1 b2 b3 b1 b2 b3", "b2 b3 b1 b2 b3 b1 b2 b3 b1",
             "b1 b2 b3 b1 b2 b3 b1 b2 b3", "b2 b3 b1 b2 b3 b1 b2 b3 b1", "b1 b2 b3 b1 b2 b3 b1 b2 b3"});
        level.tile_cover_data = "1_8_th1";
        level.tile = "4_8_tsp";
        return level;
    }

    void UseTheHammer(bool tutorial);

    HardItemManager* items = nullptr;
};

TEST_F(HardItemTest, AnItemActsWhereTheTileCoverTileBlockCoverOrBlockListsIt) {
    StartBoard(Board());
    struct Case {
        const char* what;
        int col, row;
        Enum_ItemIID id;
        bool expected;
    };
    // The two b2 cells at columns 1 and 7 differ only in the ice, which is enough to let the
    // hammer act. At column 2 the same b3 refuses the hammer and takes the bomb, so the answer
    // depends on the item as well as the cell.
    const Case cases[] = {
        {"block lists the hammer", 0, 8, Enum_ItemIID::Hammer, true},
        {"block lists no item", 7, 8, Enum_ItemIID::Hammer, false},
        {"ice over a block that lists none", 1, 8, Enum_ItemIID::Hammer, true},
        {"splash tile lists none, nor its block", 4, 8, Enum_ItemIID::Rocket_V, false},
        {"block lists the bomb only: hammer", 2, 8, Enum_ItemIID::Hammer, false},
        {"block lists the bomb only: bomb", 2, 8, Enum_ItemIID::Bomb, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HardItemManager::CheckUseEnable(Cell(c.col, c.row), c.id), c.expected) << c.what;
    EXPECT_FALSE(HardItemManager::CheckUseEnable(nullptr, Enum_ItemIID::Hammer));
    // This overload asks about the selected item, so without a selection even a cell that takes
    // the hammer answers no.
    EXPECT_FALSE(items->CheckUseEnable(Cell(0, 8))) << "no item chosen";
}

TEST_F(HardItemTest, ChoosingWaitsForTheTurnAndTheSameButtonAgainCancels) {
    StartBoard(Board());
    TestButton hammer(Enum_ItemIID::Hammer), bomb(Enum_ItemIID::Bomb);
    TurnCompleteController::Current()->StartTurn();
    items->SelectItem(&hammer, false);
    EXPECT_EQ(items->selectedItem, nullptr) << "refused while a turn runs";
    EXPECT_EQ(scene.input->CurrentState, INPUT_STATE::DEFAULT);

    TurnCompleteController::Current()->EndTurnWithoutSteps();
    items->SelectItem(&hammer, false);
    EXPECT_EQ(items->selectedItem, &hammer);
    EXPECT_TRUE(hammer.selected);
    EXPECT_EQ(scene.input->CurrentState, INPUT_STATE::ITEM);
    // Selecting dims the cells the item cannot act on: column 7 is a b2 and is in the list, column
    // 0 is a b1 and is not.
    const auto& dimmed = items->layerChangedTiles;
    EXPECT_NE(std::find(dimmed.begin(), dimmed.end(), Cell(7, 8)), dimmed.end())
        << "a cell it cannot act on is dimmed";
    EXPECT_EQ(std::find(dimmed.begin(), dimmed.end(), Cell(0, 8)), dimmed.end());

    items->SelectItem(&bomb, false);
    EXPECT_EQ(items->selectedItem, &hammer) << "another button changes nothing";

    items->UseItem(Cell(7, 8));
    EXPECT_FALSE(items->IsUsing) << "a cell the item cannot act on leaves the choice standing";

    // The same button again is a cancel: the button is told once, the dimmed cells are restored
    // and input returns to its default state, with no use counted.
    items->SelectItem(&hammer, false);
    EXPECT_EQ(items->selectedItem, nullptr);
    EXPECT_EQ(hammer.cancels, 1);
    EXPECT_FALSE(hammer.selected);
    EXPECT_TRUE(items->layerChangedTiles.empty());
    EXPECT_EQ(scene.input->CurrentState, INPUT_STATE::DEFAULT);
    EXPECT_TRUE(scene.drop->isCheckEnable()) << "a cancel runs a drop pass";
    EXPECT_EQ(scene.storage->ingameItem1, 0);
}

// Plays one hammer use from selection to end for both the counted and the tutorial case, which
// differ only in what is counted: the level's counter rises in the first, the button's tutorial
// callback runs in the second.
void HardItemTest::UseTheHammer(bool tutorial) {
    StartBoard(Board());
    TestButton hammer(Enum_ItemIID::Hammer);
    // Weak references turn false once their block is destroyed, so they can be asked after the
    // use. Both cells hold a b1, which the hammer accepts, so the second survives only because its
    // touch was ignored.
    engine::WeakRef<Block> hit(Cell(0, 8)->connectedBlock());
    engine::WeakRef<Block> spared(Cell(3, 8)->connectedBlock());
    items->UseItem(Cell(0, 8));
    EXPECT_FALSE(items->IsUsing) << "no item chosen";
    items->SelectItem(&hammer, tutorial);
    items->UseItem(Cell(0, 8));
    // The effect is hidden and the turn opened as soon as the use begins, while the hit itself
    // comes in later frames.
    ASSERT_TRUE(items->IsUsing);
    EXPECT_FALSE(TurnCompleteController::Current()->IsTurnComplete());
    EXPECT_FALSE(hammer.selected);
    items->UseItem(Cell(3, 8));  // a second touch while the use runs
    ASSERT_TRUE(RunUntil([&] { return !items->IsUsing; }, 200));
    EXPECT_FALSE(hit) << "the hammer broke the block";
    EXPECT_TRUE(spared) << "a touch during the use is ignored";
    EXPECT_EQ(scene.storage->ingameItem1, tutorial ? 0 : 1);
    EXPECT_EQ(hammer.tutorialUses, tutorial ? 1 : 0);
    EXPECT_EQ(items->selectedItem, nullptr);
    EXPECT_FALSE(items->itemController);
    EXPECT_EQ(scene.input->CurrentState, INPUT_STATE::DEFAULT);
}

TEST_F(HardItemTest, AUseHitsTheCellAndCountsForTheLevel) {
    UseTheHammer(false);
}

TEST_F(HardItemTest, AFreeTutorialUseLeavesTheLevelCountersAlone) {
    UseTheHammer(true);
}

TEST_F(HardItemTest, TheBombHitsFiveByFiveCutByTheEdges) {
    StartBoard(Board());
    auto cells = [](const std::vector<TileSlot*>& list) {
        std::set<std::pair<int, int>> out;
        for (TileSlot* c : list) out.insert({c->col(), c->row()});
        return out;
    };
    // Two cells each way from the corner leave columns 0 to 2 and rows 0 to 2, nine cells. Of the
    // eight neighbours only (0,1), (1,1) and (1,0) are on the board, so they fill places 0 to 2
    // and the touched cell comes at place 3.
    std::vector<TileSlot*> corner = HardItemBombController::TargetCells(Cell(0, 0));
    EXPECT_EQ(corner.size(), 9u);
    EXPECT_EQ(cells(corner), (std::set<std::pair<int, int>>{
                                 {0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}}));
    EXPECT_EQ(corner[0], Cell(0, 1)) << "the neighbours first, from the upper left clockwise";
    EXPECT_EQ(corner[3], Cell(0, 0)) << "then the touched cell";
    std::vector<TileSlot*> middle = HardItemBombController::TargetCells(Cell(4, 4));
    EXPECT_EQ(middle.size(), 25u);
    // The set drops repeats, so 25 here as well as in the list means no cell is hit twice.
    EXPECT_EQ(cells(middle).size(), 25u);
}

TEST_F(HardItemTest, LineItemsSweepTheirLineOneCellEveryTenthOfASecond) {
    StartBoard(Board());
    TestButton drill(Enum_ItemIID::Rocket_V);
    items->SelectItem(&drill, false);
    items->UseItem(Cell(0, 4));
    ASSERT_TRUE(items->IsUsing);
    // The touch is in row 4, yet the sweep begins at the top of the column and runs its whole
    // length.
    ASSERT_TRUE(RunUntil([&] { return Cell(0, 8)->currentState == TILE_SLOT_STATE::LOCK; }, 60));
    const double reachedTop = clock.Now();
    EXPECT_EQ(Cell(0, 0)->currentState, TILE_SLOT_STATE::OPEN) << "the bottom is reached last";
    ASSERT_TRUE(RunUntil([&] { return Cell(0, 0)->currentState == TILE_SLOT_STATE::LOCK; }, 120));
    // Row 8 to row 0 is eight steps of 0.1 s; the tolerance allows for times being read at whole
    // frames.
    EXPECT_NEAR(clock.Now() - reachedTop, 0.8, 0.04);
    ASSERT_TRUE(RunUntil([&] { return !items->IsUsing; }, 200));

    // The drill's use opened a turn, and the next selection would be refused while it runs.
    TurnCompleteController::Current()->EndTurnWithoutSteps();
    TestButton vacuum(Enum_ItemIID::Rocket_H);
    items->SelectItem(&vacuum, false);
    items->UseItem(Cell(3, 2));
    ASSERT_TRUE(items->IsUsing);
    ASSERT_TRUE(RunUntil([&] { return Cell(8, 2)->currentState == TILE_SLOT_STATE::LOCK; }, 60));
    // Unlike the drill's column, which locks cell by cell, the row is found locked from end to end
    // in the same frame.
    for (int c = 0; c < 9; ++c)
        EXPECT_EQ(Cell(c, 2)->currentState, TILE_SLOT_STATE::LOCK)
            << "the whole row locks at the attack's start";
}

TEST_F(HardItemTest, InSplashLevelsTheDrillPaintsOnlyBelowTheFirstPaintedCell) {
    LevelData level = Record(PlainRows(), 20, "tsp_80", 3);
    // Column 4 starts with paint on row 5 only. The drill comes down from row 8, passes rows 8 to
    // 6 with nothing to spread, picks up the paint at row 5 and carries it to rows 4 to 0.
    level.tile = "4_5_tsp";
    StartBoard(level);
    TestButton drill(Enum_ItemIID::Rocket_V);
    items->SelectItem(&drill, false);
    items->UseItem(Cell(4, 8));
    ASSERT_TRUE(items->IsUsing);
    ASSERT_TRUE(RunUntil([&] { return !items->IsUsing; }, 200));
    for (int r = 0; r <= 5; ++r) EXPECT_TRUE(map->IsSplashTile(Cell(4, r))) << "row " << r;
    for (int r = 6; r <= 8; ++r) EXPECT_FALSE(map->IsSplashTile(Cell(4, r))) << "row " << r;
}

}  // namespace
}  // namespace levelplay
