#pragma once
// The board suite's world: the shared board world (seed 7) and the suite's record of text rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/Block.h"
#include "board/DropController.h"
#include "board/InputController.h"
#include "board/MapDataManager.h"
#include "board/TileSlot.h"
#include "board/TurnCompleteController.h"
#include "data/LevelData.h"
#include "engine/Random.h"
#include "framework/TimeManager.h"
#include "level/GameManager.h"
#include "level/IngameDataStorage.h"
#include "level/LevelResultChecker.h"
#include "tests/support/BoardText.h"
#include "tests/support/BoardWorld.h"

namespace boardtest {

using testsupport::BlockData;
using testsupport::Content;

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
