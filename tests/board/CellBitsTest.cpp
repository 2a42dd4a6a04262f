// The drop step finds the cells each pass acts on in sets of board positions (CellBits): a set
// moved by a neighbour's offset must never carry a cell over the board's edge or past its last
// cell, and the walk over a set must find every member in order across its two words.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "board/model/CellBits.h"

namespace boardtest {
namespace {

std::vector<size_t> Members(const CellBits& bits) {
    std::vector<size_t> out;
    for (size_t i = bits.Next(0); i != CellBits::kNone; i = bits.Next(i + 1)) out.push_back(i);
    return out;
}

CellBits Of(std::initializer_list<size_t> members) {
    CellBits bits;
    for (size_t i : members) bits.Set(i);
    return bits;
}

TEST(CellBitsTest, TheWalkFindsEveryMemberInOrderAcrossBothWords) {
    const CellBits bits = Of({0, 8, 63, 64, 80});
    EXPECT_EQ(Members(bits), (std::vector<size_t>{0, 8, 63, 64, 80}));
    EXPECT_EQ(bits.Count(), 5u);
    EXPECT_EQ(bits.Next(81), CellBits::kNone);
    EXPECT_EQ(Members(CellBits::All()).size(), 81u);
    EXPECT_EQ((~CellBits::All()).Any(), false);
    // Moved sets keep to the 81 cells.
    EXPECT_EQ(CellBits::All().Up(10).Count(), 71u);
    EXPECT_EQ(CellBits::All().Down(8).Count(), 73u);
}

TEST(CellBitsTest, CountBetweenCountsOnlyTheMembersInItsHalfOpenRange) {
    const CellBits bits = Of({0, 8, 63, 64, 80});
    EXPECT_EQ(bits.CountBetween(0, CellBits::kNone), 5u);
    EXPECT_EQ(bits.CountBetween(0, 0), 0u);
    EXPECT_EQ(bits.CountBetween(1, 63), 1u);   // 8; 63 itself lies at the end
    EXPECT_EQ(bits.CountBetween(8, 65), 3u);   // 8, 63, 64 across the two words
    EXPECT_EQ(bits.CountBetween(65, 80), 0u);  // 80 itself lies at the end
    EXPECT_EQ(bits.CountBetween(64, 64), 0u);
    EXPECT_EQ(bits.CountBetween(70, 10), 0u);
    EXPECT_EQ(CellBits::All().CountBetween(3, CellBits::kNone), 78u);
}

struct NeighbourCase {
    const char* name;
    CellBits moved;
    std::vector<size_t> expected;
    friend void PrintTo(const NeighbourCase& c, std::ostream* os) { *os << c.name; }
};

class CellBitsNeighbours : public ::testing::TestWithParam<NeighbourCase> {};

TEST_P(CellBitsNeighbours, MoveNoCellOverTheEdge) {
    EXPECT_EQ(Members(GetParam().moved), GetParam().expected);
}

// Index col * 9 + row. The drop step reads "the cell below" as Up(1) without row 0, "down to the
// left" as Up(10) without column 0 and row 0, "down to the right" as Down(8) without column 8
// and row 0.
const CellBits kNotRow0 = ~CellBits::Row(0);
INSTANTIATE_TEST_SUITE_P(
    Offsets, CellBitsNeighbours,
    ::testing::Values(
        // (0, 8) is above nothing in column 1; (8, 7) lies below (8, 8), the last cell.
        NeighbourCase{"Below",
                      Of({CellBits::Index(0, 8), CellBits::Index(8, 7)}).Up(1) & kNotRow0,
                      {CellBits::Index(8, 8)}},
        NeighbourCase{
            "DownLeft",
            Of({CellBits::Index(0, 3), CellBits::Index(0, 8), CellBits::Index(7, 7), CellBits::Index(8, 8)})
                    .Up(10) &
                ~CellBits::Column(0) & kNotRow0,
            {CellBits::Index(1, 4), CellBits::Index(8, 8)}},
        NeighbourCase{"DownRight",
                      Of({CellBits::Index(0, 8), CellBits::Index(1, 4), CellBits::Index(8, 0)}).Down(8) &
                          ~CellBits::Column(8) & kNotRow0,
                      {CellBits::Index(0, 5), CellBits::Index(7, 1)}}),
    [](const ::testing::TestParamInfo<NeighbourCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace boardtest
