/*
 * Gives the board tests a short way to write a level: Record turns rows of cell text into a
 * LevelData, and BoardFixture names the shared world in which the tests start it.
 */
#pragma once
// The board suite's world: the shared board world (seed 7) and the suite's record of text rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/drops/DropController.h"
#include "board/model/Block.h"
#include "board/model/MapDataManager.h"
#include "board/tiles/TileSlot.h"
#include "board/turn/InputController.h"
#include "board/turn/TurnCompleteController.h"
#include "data/records/LevelData.h"
#include "engine/core/Random.h"
#include "framework/services/TimeManager.h"
#include "level/flow/GameManager.h"
#include "level/flow/IngameDataStorage.h"
#include "level/flow/LevelResultChecker.h"
#include "tests/support/BoardText.h"
#include "tests/support/BoardWorld.h"

namespace boardtest {

using testsupport::BlockData;
using testsupport::Content;

// The four fields are written after BoardRecord returns, so they replace whatever it put there.
// With the defaults a level has 20 moves, a b1_99 goal, and empty drop rate and generator texts.
inline LevelData Record(const std::vector<std::string>& rows, const std::string& dropRate = "",
                        const std::string& generators = "", int moves = 20,
                        const std::string& goals = "b1_99") {
    LevelData level = testsupport::BoardRecord(rows);
    level.drop_rate = dropRate;
    level.general_generator = generators;
    level.move = moves;
    level.goal_data = goals;
    return level;
}

using BoardFixture = testsupport::BoardWorld;

}  // namespace boardtest
