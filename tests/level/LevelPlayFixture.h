#pragma once
// A headless board scene on a manual clock for the level-play services, built from a level
// record written as rows from the top (row 8) down to row 0, with helpers to run frames.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "blocks/BlockContent.h"
#include "board/BlockBoard.h"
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

namespace levelplay {

inline const BlockContent& Content() {
    static const BlockContent content = BlockContent::LoadShipped();
    return content;
}

// Rows from row 8 down to row 0, nine tokens each; "." is an empty cell, "0" no cell.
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

// A board of coloured blocks with no ready-made match.
inline std::vector<std::string> PlainRows() {
    return {"b1 b2 b3 b4 b1 b2 b3 b4 b1", "b3 b4 b1 b2 b3 b4 b1 b2 b3", "b1 b2 b3 b4 b1 b2 b3 b4 b1",
            "b3 b4 b1 b2 b3 b4 b1 b2 b3", "b1 b2 b3 b4 b1 b2 b3 b4 b1", "b3 b4 b1 b2 b3 b4 b1 b2 b3",
            "b1 b2 b3 b4 b1 b2 b3 b4 b1", "b3 b4 b1 b2 b3 b4 b1 b2 b3", "b1 b2 b3 b4 b1 b2 b3 b4 b1"};
}

inline LevelData Record(const std::vector<std::string>& rows, int moves = 20,
                        const std::string& goals = "b1_99", int mode = 0) {
    LevelData level;
    level.gid = 1;
    level.block_data = BlockData(rows);
    level.drop_rate = "b1_10/b2_10/b3_10/b4_10";
    level.move = moves;
    level.goal_data = goals;
    level.game_mode = mode;
    return level;
}

class LevelPlayFixture : public ::testing::Test {
protected:
    void SetUp() override {
        world.MakeCurrent();
        engine::Random::InitState(11);
        VexaFramework::TimeManager::RemoveAll();
    }
    void TearDown() override { VexaFramework::TimeManager::RemoveAll(); }

    void Start(const LevelData& level) {
        scene = BoardScene::Build(Content());
        scene.StartLevelShown(level);
        map = scene.mapDataManager;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.StepFrame(1.0 / 60.0);
    }
    // Runs frames of `seconds` each until `done` holds; false when it never does.
    template <class F>
    bool RunUntil(F done, int maxFrames = 3000, double seconds = 1.0 / 60.0) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done())
                return true;
            world.StepFrame(seconds);
        }
        return done();
    }
    TileSlot* Cell(int c, int r) const { return map->getTileSlot(c, r); }

    engine::ManualClock clock;
    engine::World world{&clock};
    BoardScene scene;
    MapDataManager* map = nullptr;
};

}  // namespace levelplay
