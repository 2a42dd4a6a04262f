// The analytics row of match finding: one MATCH row per swap that matched or combined, written
// before the swap's move is spent; none for a swap that changed nothing, none for cascades.
#include "BoardFixture.h"

namespace boardtest {
namespace {

struct AnalyticsCase {
    const char* name;
    std::vector<std::string> bottomRows;  // from the highest row given down to row 0
    bool swap;                            // false: only the first fill
    std::pair<int, int> first, second;
    size_t rows;
};

class MatchAnalyticsTest : public BoardFixture, public ::testing::WithParamInterface<AnalyticsCase> {};

TEST_P(MatchAnalyticsTest, OneRowPerSwapThatMatchedOrCombined) {
    const AnalyticsCase& k = GetParam();
    std::vector<std::string> rows(9 - k.bottomRows.size(), ". . . . . . . . .");
    rows.insert(rows.end(), k.bottomRows.begin(), k.bottomRows.end());
    Start(Record(rows, "", "", 20, "b1_99/b2_5"));
    FirstFill();
    ASSERT_TRUE(scene.storage->BigQueriesDatas().empty()) << k.name << ": the first fill writes none";
    if (k.swap) {
        scene.input->ChangeState(INPUT_STATE::DEFAULT);
        scene.input->CheckSelectedTiles(Cell(k.first.first, k.first.second),
                                        Cell(k.second.first, k.second.second));
        ASSERT_TRUE(RunUntilTurnComplete()) << k.name;
    }
    // These sparse boards often cannot be reshuffled after the swap: the level then ends as a
    // loss and writes its FAIL row, which is not match finding's.
    std::vector<IngamePlayDataBigQuery> written = scene.storage->BigQueriesDatas();
    std::erase_if(written, [](const IngamePlayDataBigQuery& r) {
        return r.action == static_cast<int32_t>(BIGQUERY_ACTION::FAIL);
    });
    ASSERT_EQ(written.size(), k.rows) << k.name;
    if (written.empty())
        return;
    const IngamePlayDataBigQuery& row = written[0];
    EXPECT_EQ(row.action, static_cast<int32_t>(BIGQUERY_ACTION::MATCH)) << k.name;
    EXPECT_EQ(row.gid, 1);
    EXPECT_EQ(row.move, 20) << k.name << ": the swap's move is spent after the row";
    EXPECT_EQ(Moves(), 19) << k.name;
    EXPECT_EQ(row.t_1, "b1");
    EXPECT_EQ(row.t_2, "b2");
    EXPECT_EQ(row.t_2_count, 5);
    EXPECT_EQ(row.t_3, "") << "a place without a goal";
    EXPECT_EQ(row.t_4, "");
    EXPECT_EQ(row.t_3_count, 0);
    EXPECT_EQ(row.t_4_count, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Swaps, MatchAnalyticsTest,
    ::testing::Values(
        AnalyticsCase{
            "a line of three", {". . b1 . . . . . .", "b1 b1 b3 b4 b3 b4 b3 b4 b3"}, true, {2, 1}, {2, 0}, 1},
        AnalyticsCase{"both swapped cells match",
                      {"b3 b3 b1 . . . . . .", "b1 b1 b3 b4 b3 b4 b3 b4 b3"},
                      true,
                      {2, 1},
                      {2, 0},
                      1},
        AnalyticsCase{
            "no match", {". . b3 . . . . . .", "b1 b1 b4 b3 b4 b3 b4 b3 b4"}, true, {2, 1}, {2, 0}, 0},
        AnalyticsCase{"two rockets combine", {"R0_b1 R1_b3 b4 b3 b4 b3 b4 b3 b4"}, true, {0, 0}, {1, 0}, 1},
        AnalyticsCase{"a cascade of the first fill",
                      {". . b1 . . . . . .", ". . . . . . . . .", ". . . . . . . . .", ". . . . . . . . .",
                       ". . . . . . . . .", ". . . . . . . . .", ". . . . . . . . .", ". . . . . . . . .",
                       "b1 b1 . b3 . . . . ."},
                      false,
                      {0, 0},
                      {0, 0},
                      0}));

}  // namespace
}  // namespace boardtest
