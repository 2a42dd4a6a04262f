#pragma once
// A headless world with one board scene, for tests: a manual clock (60 frames a second), a fixed
// seed, the board built from a level record and shown at once, the first fill, turns run to their
// end, and cell access.
//
//   class MyTest : public testsupport::BoardWorld {};
//   TEST_F(MyTest, ...) {
//       Start(testsupport::BoardRecord(rows));
//       FirstFill();
//       scene.input->CheckSelectedTiles(Cell(2, 1), Cell(2, 0));
//       ASSERT_TRUE(RunUntilTurnComplete());
//   }
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "board/content/BlockContent.h"
#include "data/records/LevelData.h"
#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "level/flow/BoardScene.h"

class MapDataManager;
class TileSlot;

namespace testsupport {

// The shipped block content, loaded once for the whole test program.
const BlockContent& Content();

class BoardWorld : public ::testing::Test {
protected:
    explicit BoardWorld(int32_t seed = 7) : _seed(seed) {}

    // The world made current, the random source seeded, no countdown left from before.
    void SetUp() override;
    void TearDown() override;

    // Builds the board scene for the record with the board shown at once; nothing runs yet.
    void Start(const LevelData& level);
    // Unlocks the board and runs the first fill until the first turn has completed.
    void FirstFill(int maxFrames = 3000);

    void Step(int frames = 1);
    // Runs frames until the turn has completed and no step is pending, or the level's result is
    // final; false on time-out.
    bool RunUntilTurnComplete(int maxFrames = 3000);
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

    TileSlot* Cell(int c, int r) const;
    // The code on a cell: "." empty, "#" no cell, "?" off the board.
    std::string CodeAt(int c, int r) const;
    // The board as rows from the top, like the records are written.
    std::vector<std::string> Rows() const;
    int Moves() const;

    engine::ManualClock clock;
    engine::World world{&clock};
    BoardScene scene;
    MapDataManager* map = nullptr;

private:
    int32_t _seed;
};

}  // namespace testsupport
