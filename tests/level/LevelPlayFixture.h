#pragma once
// The level suite's world: the shared board world (seed 11) and the suite's record of text rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/BlockBoard.h"
#include "board/BlockContent.h"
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
#include "tests/support/BoardText.h"
#include "tests/support/BoardWorld.h"

namespace levelplay {

using testsupport::BlockData;
using testsupport::Content;

using testsupport::PlainRows;

inline LevelData Record(const std::vector<std::string>& rows, int moves = 20,
                        const std::string& goals = "b1_99", int mode = 0) {
    LevelData level = testsupport::BoardRecord(rows);
    level.drop_rate = "b1_10/b2_10/b3_10/b4_10";
    level.move = moves;
    level.goal_data = goals;
    level.game_mode = mode;
    return level;
}

// The shared board world with the level suite's seed.
class LevelPlayFixture : public testsupport::BoardWorld {
protected:
    LevelPlayFixture() : BoardWorld(11) {}
};

}  // namespace levelplay
