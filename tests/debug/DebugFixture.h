#pragma once
// A headless board scene on a manual clock, built from a level record written as rows from the
// top (row 8) down to row 0, with the automatic player beside it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "board/content/BlockContent.h"
#include "board/drops/DropController.h"
#include "board/model/Block.h"
#include "board/model/MapDataManager.h"
#include "board/tiles/TileSlot.h"
#include "board/turn/TurnCompleteController.h"
#include "data/records/LevelData.h"
#include "debug/AutoTestInputController.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "framework/services/TimeManager.h"
#include "level/flow/BoardScene.h"
#include "level/flow/GameManager.h"
#include "level/flow/IngameDataStorage.h"
#include "level/flow/LevelResultChecker.h"
#include "tests/support/BoardWorld.h"

namespace debugtest {

using testsupport::Content;

// Nine columns of diagonal stripes of b1..b4: no line of three and no swap that makes one. The
// tests draw their patterns over it in colours the stripes never use.
inline std::vector<std::string> Stripes() {
    const char* rows[3] = {"b1 b2 b3 b4 b1 b2 b3 b4 b1", "b2 b3 b4 b1 b2 b3 b4 b1 b2",
                           "b3 b4 b1 b2 b3 b4 b1 b2 b3"};
    std::vector<std::string> out;
    for (int i = 0; i < 9; ++i) out.push_back(rows[i % 3]);
    return out;
}

struct Put {
    int col, row;
    std::string code;
};

// The stripes with `puts` written over them; the record has no spawners.
inline LevelData Record(const std::vector<Put>& puts, int moves = 20) {
    std::vector<std::vector<std::string>> grid(9, std::vector<std::string>(9));
    const std::vector<std::string> rows = Stripes();
    for (int i = 0; i < 9; ++i) {
        std::istringstream in(rows[static_cast<size_t>(i)]);
        for (int c = 0; c < 9; ++c) in >> grid[static_cast<size_t>(c)][static_cast<size_t>(8 - i)];
    }
    for (const Put& p : puts) grid[static_cast<size_t>(p.col)][static_cast<size_t>(p.row)] = p.code;
    LevelData level;
    level.gid = 1;
    for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r)
            level.block_data += (c || r ? "/" : "") + grid[static_cast<size_t>(c)][static_cast<size_t>(r)];
    level.move = moves;
    level.goal_data = "b1_99";
    level.game_mode = 0;
    return level;
}

// The shared board world with the debug suite's seed, the board appearing as in the game and
// the automatic player beside it.
class DebugFixture : public testsupport::BoardWorld {
protected:
    DebugFixture() : BoardWorld(3) {}

    void Start(const LevelData& level) {
        scene = BoardScene::Build(Content());
        player = engine::GameObject::Create("AutoTestInputController", scene.root)
                     ->AddComponent<AutoTestInputController>();
        scene.StartLevel(level);
        map = scene.mapDataManager;
    }

    AutoTestInputController* player = nullptr;
};

}  // namespace debugtest
