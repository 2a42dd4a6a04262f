// The turn steps' payloads: each step takes its own typed record, a payload of another kind is a
// LogicError naming the step, and the special-block request keeps its own copy of the match.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "board/drops/MixBlockMakeData.h"
#include "board/drops/SpecialBlockMakeData.h"
#include "board/drops/SpecialBlockSpawner.h"
#include "board/tiles/TileSlotList.h"

namespace boardtest {
namespace {

class TurnPayloadTest : public BoardFixture {};

TEST_F(TurnPayloadTest, AStepHandedAnotherKindOfPayloadRaisesALogicErrorNamingTheStep) {
    Start(Record(std::vector<std::string>(9, "b1 b2 b3 b4 b1 b2 b3 b4 b1")));
    struct Case {
        LOGIC_SEQUENCE step;
        std::function<void(ObserverData&)> fill;
        const char* what;
    };
    const std::vector<Case> cases = {
        {LOGIC_SEQUENCE::MATCHING, [](ObserverData&) {}, "no payload"},
        {LOGIC_SEQUENCE::MATCHING, [](ObserverData& d) { d.addParams(7); }, "a number"},
        {LOGIC_SEQUENCE::MATCHING, [this](ObserverData& d) { d.addParams(TileSlotList{Cell(0, 0)}); },
         "one cell of a swap"},
        {LOGIC_SEQUENCE::SPECIAL_BLOCK_MAKE,
         [this](ObserverData& d) {
             d.addParams(TileSlotList{Cell(0, 0), Cell(1, 0)});
         },
         "a swap's cells"},
        {LOGIC_SEQUENCE::MIX_BLOCK_MAKE,
         [this](ObserverData& d) {
             // The two blocks as two loose parameters instead of one record.
             d.addParams(Cell(0, 0)->connectedBlock());
             d.addParams(Cell(1, 0)->connectedBlock());
         },
         "two loose blocks"},
        {LOGIC_SEQUENCE::MIX_BLOCK_MAKE, [](ObserverData& d) { d.addParams(SpecialBlockMakeData{}); },
         "a special-block request"},
    };
    for (const Case& c : cases) {
        ObserverData data;
        c.fill(data);
        try {
            scene.gameManager->executeLogic(c.step, data, false);
            ADD_FAILURE() << ToString(c.step) << " took " << c.what;
        } catch (const LogicError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(ToString(c.step), 0), 0u) << c.what << ": " << e.what();
        }
    }
    EXPECT_EQ(Rows(), std::vector<std::string>(9, "b1 b2 b3 b4 b1 b2 b3 b4 b1")) << "no step ran";
}

TEST_F(TurnPayloadTest, TheSpecialBlockRequestKeepsItsOwnCopyOfTheMatchedCells) {
    std::vector<std::string> rows(7, ". . . . . . . . .");
    rows.push_back(". . b1 . . . . . .");
    rows.push_back("b1 b1 b2 b1 b5 b5 b3 b5 b4");
    Start(Record(rows));
    FirstFill();
    scene.input->ChangeState(INPUT_STATE::DEFAULT);
    scene.input->CheckSelectedTiles(Cell(2, 1), Cell(2, 0));
    ASSERT_TRUE(RunUntilTurnComplete(4000));
    // The finder's working list has moved on with the turn; the request still holds the four.
    std::vector<TileSlot*> cells = scene.specialBlockSpawner->lastData().matchingSlots;
    std::vector<TileSlot*> expected = {Cell(0, 0), Cell(1, 0), Cell(2, 0), Cell(3, 0)};
    std::sort(cells.begin(), cells.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(cells, expected);
    EXPECT_EQ(scene.specialBlockSpawner->lastData().keySlot, Cell(2, 0));
}

}  // namespace
}  // namespace boardtest
