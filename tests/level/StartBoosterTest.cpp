// Start boosters on the board: cell choice, placement order, leftovers and the end of a pass.
#include <set>
#include <vector>

#include "LevelPlayFixture.h"
#include "blocks/special/BlockRocket.h"
#include "blocks/special/BlockTNT.h"
#include "blocks/special/BlockUFO.h"
#include "board/drops/DropController.h"
#include "board/model/BlockFactory.h"
#include "board/turn/InputController.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "level/items/StartItemController.h"

namespace levelplay {
namespace {

// Special kinds that record their placement instead of acting on the board.
struct Placed {
    std::string code;
    std::string colour;
    int col, row;
    // True only if the piece had an icon and it was enabled when placed; a piece without an icon
    // also records false.
    bool iconShown;
};
// Points at the running test's vector without owning it, because pieces made from templates have
// no other way to reach the fixture. While it is null, placements go unrecorded.
std::vector<Placed>* g_placed = nullptr;

// Keeps the real special's code, colour and position and replaces only its placement, so the board
// stays as the booster pass left it. The members need this-> because Base depends on the template
// parameter.
template <class Base>
struct RecordingSpecial : Base {
    void PlaceOnBoardByStartItem() override {
        if (g_placed)
            g_placed->push_back({this->code(), this->Matching_Code(), this->col, this->row,
                                 this->icon() && this->icon()->enabled()});
    }
};

template <class T>
void RegisterSpecial(const std::string& name) {
    engine::World::RegisterTemplate(name, [](engine::GameObject& go) {
        go.AddComponent<engine::SpriteRenderer>()->SetSorting("Block", 0);
        go.AddComponent<T>();
    });
}

// Listens for the end of a pass. Its object is created on its own, not under the scene root, so it
// can still count after the board is destroyed.
struct EventCounter : engine::Component {
    int count = 0;
    bool dropRequested = false;
    VexaFramework::Connection heard;
    void On() {
        ++count;
        // Read inside the signal, so it tells whether the drop had been asked for by the time the
        // pass reported its end, not some frames later.
        if (DropController* drop = DropController::Instance())
            dropRequested = drop->isCheckEnable();
    }
};

class StartBoosterTest : public LevelPlayFixture {
protected:
    void SetUp() override {
        LevelPlayFixture::SetUp();
        BoardScene::RegisterTemplates();
        // Registered after the scene's own templates, so that nothing registered there under these
        // names can replace the recording versions.
        RegisterSpecial<RecordingSpecial<BlockRocket>>("BlockRocket");
        RegisterSpecial<RecordingSpecial<BlockTNT>>("BlockTNT");
        RegisterSpecial<RecordingSpecial<BlockUFO>>("BlockUFO");
        g_placed = &placed;
    }
    void TearDown() override {
        // Cleared before the base teardown, so a piece still alive then cannot write into the
        // vector.
        g_placed = nullptr;
        LevelPlayFixture::TearDown();
    }
    void StartWith(const std::vector<std::string>& rows) {
        Start(Record(rows));
        controller = scene.gameManager->findController<StartItemController>();
        ASSERT_NE(controller, nullptr);
        // The controller only borrows the tables; they belong to the fixture, and each test fills
        // them before Run.
        controller->boosterTables = &tables;
        counter = engine::GameObject::Create("listener")->AddComponent<EventCounter>();
        counter->heard = controller->START_ITEM_COMPLETE.Connect(counter, [c = counter] { c->On(); });
        TurnCompleteController::Current()->EndTurnWithoutSteps();
    }
    static std::vector<std::string> TwoPlainBlocks() {
        std::vector<std::string> rows(9, ". . . . . . . . .");
        // The text rows run from top to bottom while board rows count from the bottom, so rows[8]
        // is board row 0 and the two blocks stand at (0, 0) and (8, 0).
        rows[8] = "b3 . . . . . . . b5";
        return rows;
    }

    StartBoosterTables tables;
    StartItemController* controller = nullptr;
    EventCounter* counter = nullptr;
    std::vector<Placed> placed;
};

TEST_F(StartBoosterTest, BoostersTakeFreePlainBlocksInKindOrderAndTheRestWaitOnTheReadyIcon) {
    StartWith(TwoPlainBlocks());
    auto* icon = engine::GameObject::Create("IconReadyBooster")->AddComponent<engine::Image>();
    controller->IconReadyBooster = icon;
    // Added in the reverse of the placing order, so the order seen below comes from the controller
    // and not from the table. With two blocks for three boosters, one has to be left over.
    tables.AddBooster({BOOSTER_IID::ROCKET});
    tables.AddBooster({BOOSTER_IID::TNT});
    tables.AddBooster({BOOSTER_IID::WILD});

    controller->Run();
    // Run takes the two boosters it can place off the list at once, before their trails land, so
    // only the leftover remains.
    ASSERT_EQ(controller->allBoosters.size(), 1u);
    EXPECT_EQ(controller->allBoosters[0].iid, BOOSTER_IID::ROCKET) << "wild first, then TNT, then rocket";
    EXPECT_TRUE(placed.empty()) << "the trails are still flying";
    EXPECT_EQ(counter->count, 0);

    ASSERT_TRUE(RunUntil([&] { return placed.size() == 2; }, 120));
    std::set<std::pair<int, int>> cells;
    for (const Placed& p : placed) {
        cells.insert({p.col, p.row});
        EXPECT_FALSE(p.iconShown) << p.code;
        // Which block a booster takes is left open; the colour is judged by the column it landed
        // in.
        EXPECT_EQ(p.colour, p.col == 0 ? "b3" : "b5")
            << "a booster keeps the colour of the block it replaces";
    }
    EXPECT_EQ(cells, (std::set<std::pair<int, int>>{{0, 0}, {8, 0}})) << "no cell takes two boosters";
    EXPECT_EQ(placed[0].code, "UFO");
    EXPECT_EQ(placed[1].code, "T");

    Step(2);
    EXPECT_EQ(counter->count, 1);
    EXPECT_FALSE(tables.HasAnyBooster()) << "the pass empties the chosen tables";
    EXPECT_TRUE(counter->dropRequested) << "and asks for a drop";
    ASSERT_TRUE(RunUntil([&] { return icon->gameObject()->activeSelf(); }, 120));
    EXPECT_EQ(icon->sprite, "booster_rocket");
}

TEST_F(StartBoosterTest, APlacerWithNoFreeCellReturnsFalseAndTakesNoPiece) {
    std::vector<std::string> rows(9, ". . . . . . . . .");
    StartWith(rows);
    // The placers are called directly here, without a pass, so the target slots are saved by hand
    // first.
    controller->SaveTargetSlots();
    // Any piece taken from the factory and not given back would raise this count.
    const size_t inUse = scene.blockFactory->activatedBlocks().size();
    EXPECT_FALSE(controller->PlaceRocket({0, 0, 0}));
    EXPECT_FALSE(controller->PlaceTNT({0, 0, 0}));
    EXPECT_FALSE(controller->PlaceWild({0, 0, 0}));
    EXPECT_EQ(scene.blockFactory->activatedBlocks().size(), inUse);

    // A pass that finds nothing ends at once and leaves the boosters waiting.
    controller->allBoosters = {{BOOSTER_IID::TNT}};
    // Starting from DEFAULT shows that the empty pass leaves no lock behind. It also reports its
    // end within the call, with no frame stepped.
    scene.input->ChangeState(INPUT_STATE::DEFAULT);
    controller->RunRemainBoostersOnTurnComplete();
    EXPECT_EQ(counter->count, 1);
    EXPECT_EQ(scene.input->CurrentState, INPUT_STATE::DEFAULT);
    EXPECT_EQ(controller->allBoosters.size(), 1u);
}

TEST_F(StartBoosterTest, ALeftoverFliesAfterThePlayersTurnWithTheInputLocked) {
    StartWith(TwoPlainBlocks());
    controller->allBoosters = {{BOOSTER_IID::ROCKET}};
    scene.input->ChangeState(INPUT_STATE::DEFAULT);
    controller->RunRemainBoostersOnTurnComplete();
    // The list is emptied as the flight starts, and the input stays locked until the pass reports
    // its end.
    EXPECT_TRUE(controller->allBoosters.empty());
    EXPECT_EQ(scene.input->CurrentState, INPUT_STATE::LOCK);
    ASSERT_TRUE(RunUntil([&] { return counter->count == 1; }, 120));
    EXPECT_EQ(scene.input->CurrentState, INPUT_STATE::DEFAULT);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].code, "R");
    // The rocket's icon shows its drawn direction and its colour.
    Block* rocket = scene.blockFactory->activatedBlocks().back();
    auto* r = dynamic_cast<BlockRocket*>(rocket);
    ASSERT_NE(r, nullptr);
    // The direction may be either one, so the expected name is built from the piece itself: a COL
    // rocket on a b3 block gives "R0_b3".
    const std::string dir = r->direction == BLOCK_ROCKET_DIRECTION::COL ? "0" : "1";
    EXPECT_EQ(rocket->GetIconSprite(), "R" + dir + "_" + placed[0].colour);
}

TEST_F(StartBoosterTest, APartyTimeBoosterComesFirstAfterTheBoxOpens) {
    StartWith(PlainRows());
    tables.AddBooster({BOOSTER_IID::TNT});
    tables.AddPartyTimeBooster({BOOSTER_IID::TNT, true});
    controller->Run();
    ASSERT_EQ(controller->allBoosters.size(), 2u);
    // It was added second, so being first shows that party time goes ahead of the chosen boosters.
    EXPECT_TRUE(controller->allBoosters[0].IsPartyTime);
    Step(30);
    EXPECT_EQ(controller->allBoosters.size(), 2u) << "nothing is placed before the box has opened";
    ASSERT_TRUE(RunUntil([&] { return counter->count == 1; }, 200));
    EXPECT_EQ(placed.size(), 2u) << "one special per table that holds the kind";
    EXPECT_NE(std::make_pair(placed[0].col, placed[0].row), std::make_pair(placed[1].col, placed[1].row));
}

}  // namespace
}  // namespace levelplay

namespace levelplay {
namespace {

TEST_F(StartBoosterTest, EachPlacedBoosterWritesItsAnalyticsRow) {
    StartWith(TwoPlainBlocks());
    tables.AddBooster({BOOSTER_IID::ROCKET});
    tables.AddBooster({BOOSTER_IID::WILD});
    // Rows may already exist, so the new ones are found relative to this count.
    const size_t before = scene.storage->BigQueriesDatas().size();
    controller->Run();
    const auto& rows = scene.storage->BigQueriesDatas();
    // Both rows are there straight after Run, with no frame stepped, so they are written when the
    // cells are given out and not when the trails land.
    ASSERT_EQ(rows.size(), before + 2);
    EXPECT_EQ(rows[before].action, static_cast<int32_t>(BIGQUERY_ACTION::USE_BOOSTER_WILD));
    EXPECT_EQ(rows[before + 1].action, static_cast<int32_t>(BIGQUERY_ACTION::USE_BOOSTER_ROCKET));
}

TEST_F(StartBoosterTest, TimersAndFlightsEndWithTheBoardScene) {
    StartWith(TwoPlainBlocks());
    tables.AddPartyTimeBooster({BOOSTER_IID::TNT, true});
    tables.AddBooster({BOOSTER_IID::ROCKET});
    tables.AddBooster({BOOSTER_IID::WILD});
    controller->Run();
    Step(50);  // the box has opened; the trails are in flight, one towards the ready icon
    // Makes sure the flights are still pending; otherwise destroying the board would prove
    // nothing.
    ASSERT_TRUE(placed.empty());
    engine::Destroy(scene.root);
    // More frames than the other tests allow a whole pass, so a late timer or landing would show
    // up here.
    Step(300);  // nothing of the pass may run on the destroyed board
    EXPECT_TRUE(placed.empty());
    EXPECT_EQ(counter->count, 0);
}

}  // namespace
}  // namespace levelplay
