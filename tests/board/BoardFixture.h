#pragma once
// A headless board scene on a manual clock, built from a small level record written as rows of
// the board from the top (row 8) down to row 0, and helpers to play it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "blocks/BlockContent.h"
#include "board/Block.h"
#include "board/DropController.h"
#include "board/InputController.h"
#include "board/MapDataManager.h"
#include "board/TileSlot.h"
#include "board/TurnCompleteController.h"
#include "data/LevelData.h"
#include "engine/Clock.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "framework/TimeManager.h"
#include "level/BoardScene.h"
#include "level/GameManager.h"
#include "level/IngameDataStorage.h"
#include "level/LevelResultChecker.h"

namespace boardtest {

inline const BlockContent& Content() {
    static const BlockContent content = BlockContent::LoadShipped();
    return content;
}

// `rows` lists the board from row 8 down to row 0, nine tokens each separated by spaces; the
// token "." stands for the empty text (a cell left empty).
inline std::string BlockData(const std::vector<std::string>& rows) {
    std::vector<std::vector<std::string>> grid(9, std::vector<std::string>(9));
    for (size_t i = 0; i < rows.size() && i < 9; ++i) {
        std::istringstream in(rows[i]);
        std::string token;
        for (int c = 0; c < 9 && in >> token; ++c) grid[8 - i][c] = token == "." ? "" : token;
    }
    std::string out;
    for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r) {
            if (!(c == 0 && r == 0))
                out += "/";
            out += grid[r][c];
        }
    return out;
}

inline LevelData Record(const std::vector<std::string>& rows, const std::string& dropRate = "",
                        const std::string& generators = "", int moves = 20,
                        const std::string& goals = "b1_99") {
    LevelData level;
    level.gid = 1;
    level.block_data = BlockData(rows);
    level.drop_rate = dropRate;
    level.general_generator = generators;
    level.move = moves;
    level.goal_data = goals;
    level.game_mode = 0;
    return level;
}

class BoardFixture : public ::testing::Test {
protected:
    void SetUp() override {
        world.MakeCurrent();
        engine::Random::InitState(7);
        VexaFramework::TimeManager::RemoveAll();
    }
    void TearDown() override { VexaFramework::TimeManager::RemoveAll(); }

    void Start(const LevelData& level) {
        scene = BoardScene::Build(Content());
        scene.StartLevelShown(level);
        map = scene.mapDataManager;
    }

    // Unlocks the board and lets the first fill run until the first turn has completed.
    void FirstFill(int maxFrames = 2000) {
        scene.gameManager->CheckEmptySlotAndDrop();
        RunUntilTurnComplete(maxFrames);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.StepFrame(1.0 / 60.0);
    }

    // Runs frames until the turn has completed and no step is pending; false on time-out.
    bool RunUntilTurnComplete(int maxFrames = 2000) {
        for (int i = 0; i < maxFrames; ++i) {
            Step();
            if (TurnCompleteController::Current()->IS_TURN_COMPLETE && !scene.drop->isCheckEnable() &&
                scene.gameManager->pendingDelayedSteps() == 0)
                return true;
            if (GameManager::Instance()->level_finish())
                return true;
        }
        return false;
    }

    TileSlot* Cell(int c, int r) const { return map->getTileSlot(c, r); }
    std::string CodeAt(int c, int r) const {
        TileSlot* cell = Cell(c, r);
        if (!cell)
            return "?";
        if (cell->currentState == TILE_SLOT_STATE::BLOCKING)
            return "#";
        return cell->IsEmpty() ? "." : cell->connectedBlock()->code();
    }
    // The board as rows from the top, like the records are written.
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        for (int r = 8; r >= 0; --r) {
            std::string line;
            for (int c = 0; c < 9; ++c) line += (c ? " " : "") + CodeAt(c, r);
            rows.push_back(line);
        }
        return rows;
    }
    int Moves() const { return scene.storage->moveCount.Value(); }

    engine::ManualClock clock;
    engine::World world{&clock};
    BoardScene scene;
    MapDataManager* map = nullptr;
};

}  // namespace boardtest
