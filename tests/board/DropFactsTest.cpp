// A cell keeps the facts of gravity's tests on it and its block (TileSlot::DropFacts) until one
// of them changes. Each case changes one thing on a board at rest, with no piece's life ending
// (which would make every cell read its facts again anyway), and every cell's kept facts must
// then equal the facts read afresh, and so must the drop step's sets of cells (DropFactsTable).
#include <functional>
#include <ostream>

#include "BoardFixture.h"
#include "board/drops/BlockDropper.h"
#include "board/model/BlockCover.h"
#include "engine/core/Object.h"
#include "tests/support/DropFactsProbe.h"

namespace boardtest {
namespace {

struct DropFactsCase {
    const char* name;
    std::function<void(MapDataManager&)> change;
    friend void PrintTo(const DropFactsCase& c, std::ostream* os) { *os << c.name; }
};

class DropFactsTest : public BoardFixture, public ::testing::WithParamInterface<DropFactsCase> {
protected:
    // Every cell's kept facts against fresh ones; the first that differ, described.
    std::string FirstStaleCell() {
        for (TileSlot* cell : map->GetAllSlots()) {
            const uint8_t kept = cell->DropFacts();
            cell->DropFactsChanged();
            const uint8_t fresh = cell->DropFacts();
            if (kept != fresh)
                return std::to_string(cell->col()) + "_" + std::to_string(cell->row()) + " kept " +
                       std::to_string(kept) + " fresh " + std::to_string(fresh);
        }
        return "";
    }
};

TileSlot* C(MapDataManager& map, int c, int r) {
    return map.getTileSlot(c, r);
}

Block* At(MapDataManager& map, int c, int r) {
    return C(map, c, r)->connectedBlock();
}

TEST_P(DropFactsTest, FollowWhatChangesOnTheBoard) {
    LevelData level = Record(testsupport::PlainRows());
    level.block_cover_data = "2_2_oro2";
    Start(level);
    FirstFill();
    ASSERT_NE(At(*map, 2, 2)->GetBlockCover(), nullptr);
    ASSERT_EQ(FirstStaleCell(), "");                      // every cell has read its facts
    ASSERT_EQ(testsupport::FirstWrongCellSet(*map), "");  // ... and the drop step's sets hold them
    const uint64_t epoch = engine::LifeEpoch();
    GetParam().change(*map);
    ASSERT_EQ(engine::LifeEpoch(), epoch) << "the change ended a piece's life: the case shows nothing";
    // The sets first: a cell that was not told of the change is not read again by them.
    EXPECT_EQ(testsupport::FirstWrongCellSet(*map), "");
    EXPECT_EQ(FirstStaleCell(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Changes, DropFactsTest,
    ::testing::Values(
        DropFactsCase{"ACellLocks", [](MapDataManager& w) { C(w, 4, 4)->Lock(); }},
        DropFactsCase{"ALockedCellOpens",
                      [](MapDataManager& w) {
                          C(w, 4, 4)->Lock();
                          (void)C(w, 4, 4)->DropFacts();
                          C(w, 4, 4)->UnLock();
                      }},
        DropFactsCase{"ACellSleeps", [](MapDataManager& w) { C(w, 4, 0)->Sleep(); }},
        DropFactsCase{"ABlockLeavesItsCell", [](MapDataManager& w) { C(w, 4, 4)->disconnectBlock(); }},
        DropFactsCase{"AnotherCellTakesABlock",
                      [](MapDataManager& w) {
                          Block* b = At(w, 4, 4);
                          C(w, 4, 5)->disconnectBlock();
                          C(w, 4, 5)->connectBlock(b);
                      }},
        DropFactsCase{"ABlockPauses", [](MapDataManager& w) { At(w, 4, 4)->DropPause(); }},
        DropFactsCase{"ABlockBreaks",
                      [](MapDataManager& w) { At(w, 4, 4)->ChangeDropState(BLOCK_DROP_STATE::BREAK); }},
        DropFactsCase{"ABlockStartsToFall",
                      [](MapDataManager& w) {
                          C(w, 6, 3)->disconnectBlock();
                          (void)C(w, 6, 3)->DropFacts();
                          (void)C(w, 6, 4)->DropFacts();
                          At(w, 6, 4)->dropper->CheckBasicDirectionDrop();
                      }},
        DropFactsCase{"ACoverIsTakenOff", [](MapDataManager& w) { At(w, 2, 2)->DisconnectBlockCover(); }},
        DropFactsCase{"ACoverIsPutOn",
                      [](MapDataManager& w) {
                          Block* covered = At(w, 2, 2);
                          BlockCover* cover = covered->GetBlockCover();
                          covered->DisconnectBlockCover();
                          (void)C(w, 5, 5)->DropFacts();
                          At(w, 5, 5)->AddBlockCover(cover);
                      }}),
    [](const ::testing::TestParamInfo<DropFactsCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace boardtest
