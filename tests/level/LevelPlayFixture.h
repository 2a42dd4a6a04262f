#pragma once
// The level suite's world: the shared board world (seed 11) and the suite's record of text rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/content/BlockContent.h"
#include "board/model/BlockBoard.h"
#include "board/model/MapDataManager.h"
#include "board/tiles/TileSlot.h"
#include "board/turn/TurnCompleteController.h"
#include "data/records/LevelData.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "framework/services/TimeManager.h"
#include "level/flow/BoardScene.h"
#include "level/flow/GameManager.h"
#include "level/flow/IngameDataStorage.h"
#include "level/flow/LevelResultChecker.h"
#include "tests/support/BoardText.h"
#include "tests/support/BoardWorld.h"

// Puts a level into a state without playing up to it (the level controller's own operations
// are the only writers in the game).
class GameManagerTestAccess {
public:
    static void SetState(GameManager& gm, IN_GAME_STATE state) { gm._currentState = state; }
};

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
