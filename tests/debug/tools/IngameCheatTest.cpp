// The cheat panel on a board: the speed moves in steps of 0.5 and never reaches 0, the pieces
// land on their cells the board's way, the moves are cut, and a level clear
// wins a collect level but leaves goals that are not collected alone.
#include <gtest/gtest.h>

#include <string>

#include "board/model/Block.h"
#include "board/model/LevelResult.h"
#include "board/model/SpecialBlock.h"
#include "board/tiles/TileSlot.h"
#include "data/defines/GameDefine.h"
#include "debug/tools/IngameCheat.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "level/flow/IngameDataStorage.h"
#include "level/flow/LevelResultChecker.h"
#include "tests/debug/DebugFixture.h"

namespace {

class IngameCheatTest : public debugtest::DebugFixture {
protected:
    void StartWithCheat(const LevelData& level) {
        Start(level);
        cheat = engine::GameObject::Create("IngameCheat")->AddComponent<IngameCheat>();
        cheat->OnBoardSceneBuilt(scene);
        FirstFill();
    }
    void TearDown() override {
        engine::Time::set_timeScale(1);
        DebugFixture::TearDown();
    }

    IngameCheat* cheat = nullptr;
};

TEST_F(IngameCheatTest, SpeedStepsByHalfAndShowsItBelowItsLabel) {
    StartWithCheat(debugtest::Record({}));
    engine::Time::set_timeScale(1);
    cheat->GameSpeedUp();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.5f);
    EXPECT_EQ(cheat->txtCurrentTimeScale->text(), "speed:\n1.5");
    for (int i = 0; i < 5; ++i) cheat->GameSpeedDown();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), IngameCheat::kSlowest);
    EXPECT_EQ(cheat->txtCurrentTimeScale->text(), "speed:\n0.5");
}

TEST_F(IngameCheatTest, PlacesPiecesOnTheirCellsAsTheBoardsOwn) {
    StartWithCheat(debugtest::Record({}));
    cheat->CreateRocket();
    for (int col = 0; col <= 3; ++col) {
        auto* rocket = dynamic_cast<SpecialBlock*>(Cell(col, 5)->connectedBlock());
        ASSERT_NE(rocket, nullptr) << "column " << col;
        EXPECT_EQ(rocket->Matching_Code(), "b1");
        EXPECT_EQ(rocket->GetDirection(), BLOCK_ROCKET_DIRECTION::ROW);
        EXPECT_EQ(rocket->col, col);
        EXPECT_EQ(rocket->row, 5);
    }
    cheat->CreateCement();
    for (int col = 0; col <= 4; ++col) EXPECT_EQ(CodeAt(col, 5).substr(0, 3), "obr") << "column " << col;
    cheat->CreateAcrylic();
    ASSERT_NE(Cell(5, 5)->connectedBlock(), nullptr);
    EXPECT_NE(Cell(5, 5)->connectedBlock()->GetBlockCover(), nullptr);
    EXPECT_TRUE(cheat->lastMessage().empty()) << cheat->lastMessage();
}

TEST_F(IngameCheatTest, CutsTheMovesToOne) {
    StartWithCheat(debugtest::Record({}, 20));
    cheat->MoveCountTo3();
    EXPECT_EQ(Moves(), 1);
}

TEST_F(IngameCheatTest, LevelClearWinsACollectLevel) {
    StartWithCheat(debugtest::Record({}));
    cheat->LevelClear();
    EXPECT_EQ(*scene.storage->collectGoals.Find("b1"), 0);
    EXPECT_TRUE(RunUntil([&] { return scene.result->currentResult == CURRENT_LEVEL_RESULT::SUCCESS; }, 600));
}

TEST_F(IngameCheatTest, LevelClearLeavesGoalsThatAreNotCollected) {
    StartWithCheat(debugtest::Record({}));
    // The same goal counted as the tiles of a tile level are: not the cheat's to clear.
    scene.storage->currentGameModeID = GameDefine::TILE_MODE;
    const int32_t before = *scene.storage->collectGoals.Find("b1");
    cheat->LevelClear();
    Step(60);
    EXPECT_EQ(*scene.storage->collectGoals.Find("b1"), before);
    EXPECT_NE(scene.result->currentResult, CURRENT_LEVEL_RESULT::SUCCESS);
}

}  // namespace
