// `nestwell --headless --level FILE ...` run as a separate process: the replay of scripted swaps
// with its board dumps, automatic play to a result, and the exit status 2 for bad input.
#include <gtest/gtest.h>
#include "NestwellPaths.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/GameStartFixture.h"

namespace {

namespace fs = std::filesystem;
using Process = testsupport::GameRun;

// Each test runs the game on a data folder of its own, which also holds the broken records.
class ReplayTest : public testsupport::GameStartFixture {};

// The number is padded to four digits: Level(1) gives levels/level_0001.json under the content
// folder.
std::string Level(int id) {
    char name[32];
    std::snprintf(name, sizeof name, "level_%04d.json", id);
    return (fs::path(NESTWELL_CONTENT_DIR) / "levels" / name).string();
}

// One dump block: "turn K moves M", nine rows from row 8 down, "goals ...".
struct Dump {
    // Minus one marks a number that could not be read from the header line, as real turns count
    // from 0.
    int turn = -1, moves = -1;
    std::array<std::array<std::string, 9>, 9> cell;  // [col][row]
    std::string rows;                                // the nine row lines as printed
    std::string goals;
};

// Reads each block as eleven lines: the "turn" header, nine rows and the goals. Other output
// between blocks is skipped, so a run without dumps gives an empty list.
std::vector<Dump> Dumps(const std::string& out) {
    std::vector<Dump> dumps;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("turn ", 0) != 0)
            continue;
        Dump d;
        std::sscanf(line.c_str(), "turn %d moves %d", &d.turn, &d.moves);
        // Rows are printed from the top, so r counts down and cell[c][0] ends up as the bottom
        // row.
        for (int r = 8; r >= 0; --r) {
            std::getline(in, line);
            d.rows += line + "\n";
            std::istringstream row(line);
            std::string label, bar;
            row >> label >> bar;
            // EXPECT and not ASSERT, because ASSERT needs a function that returns void. A misread
            // row is reported and reading goes on.
            EXPECT_EQ(label, std::to_string(r));
            EXPECT_EQ(bar, "|");
            for (int c = 0; c < 9; ++c) row >> d.cell[static_cast<size_t>(c)][static_cast<size_t>(r)];
        }
        std::getline(in, d.goals);
        dumps.push_back(d);
    }
    return dumps;
}

// Accepts "b1" but not "R1_b3" or "brf", so the swaps chosen below never involve special pieces or
// obstacles.
bool Plain(const std::string& token) {
    return token.size() == 2 && token[0] == 'b';
}

// Whether exchanging the two cells of a board of plain colours makes a line of three or a 2 by 2
// square through one of them (the shapes that match on this board).
bool SwapMatches(Dump d, int c1, int r1, int c2, int r2) {
    auto& g = d.cell;
    // The dump came in by value, so the exchange leaves the caller's board as it was.
    std::swap(g[static_cast<size_t>(c1)][static_cast<size_t>(r1)],
              g[static_cast<size_t>(c2)][static_cast<size_t>(r2)]);
    // The range check comes before the indexing, so looking past an edge, as in at(9, r), never
    // reads outside the nine columns.
    auto at = [&g](int c, int r) -> std::string {
        return c < 0 || c > 8 || r < 0 || r > 8 ? "" : g[static_cast<size_t>(c)][static_cast<size_t>(r)];
    };
    // Both cells are tried, since the exchange brings a new colour to each and either may complete
    // a shape.
    for (auto [c, r] : {std::pair{c1, r1}, std::pair{c2, r2}}) {
        const std::string code = at(c, r);
        // Counts equal neighbours in one direction without the cell itself. With the same colour
        // at columns 3 and 5 around column 4, the two sideways runs give 1 + 1 = 2, which makes a
        // line of three.
        auto run = [&](int dc, int dr) {
            int n = 0;
            for (int k = 1; at(c + k * dc, r + k * dr) == code; ++k) ++n;
            return n;
        };
        if (run(1, 0) + run(-1, 0) >= 2 || run(0, 1) + run(0, -1) >= 2)
            return true;
        // The cell can be any corner of a square, so the four diagonal directions cover the four
        // squares it belongs to.
        for (int dc : {-1, 1})
            for (int dr : {-1, 1})
                if (at(c + dc, r) == code && at(c, r + dr) == code && at(c + dc, r + dr) == code)
                    return true;
    }
    return false;
}

std::string SwapArg(int c1, int r1, int c2, int r2) {
    return std::to_string(c1) + "," + std::to_string(r1) + ":" + std::to_string(c2) + "," +
           std::to_string(r2);
}

// The first horizontal pair of different plain colours whose exchange matches (or does not).
std::string FindSwap(const Dump& d, bool matching) {
    // Columns stop at 7 because the partner is c + 1. The fixed scanning order gives the same swap
    // for the same board.
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 8; ++c) {
            const std::string& a = d.cell[static_cast<size_t>(c)][static_cast<size_t>(r)];
            const std::string& b = d.cell[static_cast<size_t>(c + 1)][static_cast<size_t>(r)];
            if (Plain(a) && Plain(b) && a != b && SwapMatches(d, c, r, c + 1, r) == matching)
                return SwapArg(c, r, c + 1, r);
        }
    // Nothing found gives an empty text, which the test asserts against before it uses the swap.
    return {};
}

std::string WithoutWall(const std::string& out) {
    // Wall time differs between runs, so the text is cut at its last mention. The simulated time
    // printed before it stays in the comparison.
    return out.substr(0, out.rfind(" wall "));
}

TEST_F(ReplayTest, SwapsReplayTheSameForASeedAndOneWithoutMatchIsSwappedBackForFree) {
    const std::string level = Level(1);
    // A first run without swaps shows the board this seed deals, from which the two swaps are then
    // chosen.
    const Process first = Nestwell({"--level", level, "--seed", "21", "--dump"});
    ASSERT_EQ(first.status, 0) << first.err;
    const std::vector<Dump> start = Dumps(first.out);
    ASSERT_EQ(start.size(), 1u) << first.out;
    EXPECT_EQ(start[0].turn, 0);
    const std::string noMatch = FindSwap(start[0], false);
    const std::string match = FindSwap(start[0], true);
    ASSERT_FALSE(noMatch.empty());
    ASSERT_FALSE(match.empty());

    // The swap without a match goes first: it leaves the board unchanged, so the matching swap
    // found on the starting board still holds at turn 2.
    const std::vector<std::string> args{"--level", level,    "--seed", "21",    "--swap",
                                        noMatch,   "--swap", match,    "--dump"};
    const Process a = Nestwell(args);
    const Process b = Nestwell(args);
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(WithoutWall(a.out), WithoutWall(b.out)) << "the same record, seed and swaps give the same game";
    const std::vector<Dump> dumps = Dumps(a.out);
    // One dump for the start and one after each of the two swaps.
    ASSERT_EQ(dumps.size(), 3u) << a.out;
    EXPECT_EQ(dumps[0].rows, start[0].rows) << "the first fill does not depend on the swaps to come";
    EXPECT_EQ(dumps[1].turn, 1);
    EXPECT_EQ(dumps[1].rows, dumps[0].rows) << "a swap without a match is swapped back";
    EXPECT_EQ(dumps[1].moves, dumps[0].moves) << "and costs no move";
    EXPECT_EQ(dumps[2].turn, 2);
    EXPECT_EQ(dumps[2].moves, dumps[0].moves - 1) << "a swap that matches costs one move";
    EXPECT_NE(dumps[2].rows, dumps[1].rows);

    const Process other = Nestwell({"--level", level, "--seed", "22", "--dump"});
    // at(0) throws when there is no dump, so an empty output fails the test here.
    EXPECT_NE(Dumps(other.out).at(0).rows, start[0].rows) << "the seed draws the first fill";
}

TEST_F(ReplayTest, AutomaticPlayEndsTheLevelWithOneResultLine) {
    const Process run = Nestwell({"--level", Level(3), "--seed", "4", "--autoplay", "--dump"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<Dump> dumps = Dumps(run.out);
    ASSERT_GE(dumps.size(), 2u);
    // Dump i must carry turn i, which shows that no turn was left out or dumped twice.
    for (size_t i = 0; i < dumps.size(); ++i) EXPECT_EQ(dumps[i].turn, static_cast<int>(i));
    std::smatch m;
    const std::string last = run.out.substr(run.out.rfind("result"));
    // The whole remaining text must match, up to its newline, so nothing may follow the result
    // line.
    ASSERT_TRUE(std::regex_match(
        last, m, std::regex(R"(result (SUCCESS|FAIL) turns (\d+) simulated \d+\.\d+ wall \d+\.\d+\n)")))
        << last;
    EXPECT_EQ(std::stoi(m[2].str()), dumps.back().turn);
    // The first and last places of the word are the same only when it occurs once.
    EXPECT_EQ(run.out.find("result"), run.out.rfind("result")) << "one result line";
}

TEST_F(ReplayTest, AutomaticPlayDeclinesTheOffersOfALostLevelAndEndsWithItsResult) {
    // A shipped record cut to one move with a goal it cannot reach: the level is lost after the
    // first turn, and its continue offers (more moves) come up before the result.
    std::ifstream in(Level(1));
    std::stringstream text;
    text << in.rdbuf();
    std::string record = std::regex_replace(text.str(), std::regex(R"("move": *\d+)"), R"("move": 1)");
    record = std::regex_replace(record, std::regex(R"("goal_data": *"[^"]*")"), R"("goal_data": "b1_999")");
    const fs::path lost = root / "lost.json";
    // The temporary stream closes at the end of this statement, so the record is fully written
    // before the game reads it.
    std::ofstream(lost) << record;
    for (const char* accept : {"", "--accept-offers"}) {
        SCOPED_TRACE(*accept ? accept : "declining");
        std::vector<std::string> args{"--level", lost.string(), "--seed", "7", "--autoplay"};
        if (*accept)
            args.push_back(accept);
        const Process run = Nestwell(args);
        // A lost level is still a completed run, so it exits with 0; status 2 is for bad input.
        ASSERT_EQ(run.status, 0) << run.err;
        std::smatch m;
        ASSERT_TRUE(std::regex_search(run.out, m, std::regex(R"((^|\n)result FAIL turns (\d+) simulated )")))
            << run.out << run.err;
        // Declined, the offers add no move (taken, the moves they pay for would be played too).
        if (!*accept) {
            // The record allows one move, so without added moves the game ends at turn 1. Group 1
            // is the line start, which makes the turn count group 2.
            EXPECT_EQ(m[2].str(), "1");
        }
    }
}

TEST_F(ReplayTest, BadInputExitsWithTwoAndSaysWhy) {
    const fs::path& dir = root;
    // The text stops after a key, so it cannot be parsed. The next record is valid JSON but lists
    // three blocks, far fewer than the 81 cells of the board.
    std::ofstream(dir / "broken.json") << "{\"gid\": 1, \"block_data\": ";
    std::ofstream(dir / "short.json") << R"({"gid": 1, "move": 10, "game_mode": 0, "goal_data": "b1_5",
        "general_generator": "0_8", "drop_rate": "b1_50/b2_50", "block_data": "b1/b2/b3"})";
    const std::string level = Level(1);
    // Columns and rows run from 0 to 8, so 9,8 lies one column outside, while 2,2 and 3,3 touch
    // only diagonally.
    struct Case {
        const char* what;
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {"record that is not JSON", {"--level", (dir / "broken.json").string()}, "broken.json"},
        {"record with too few blocks", {"--level", (dir / "short.json").string()}, "block_data"},
        {"missing record", {"--level", (dir / "none.json").string()}, "none.json"},
        {"swap off the board", {"--level", level, "--swap", "8,8:9,8"}, "outside the board"},
        {"swap of non-neighbours", {"--level", level, "--swap", "2,2:3,3"}, "not neighbours"},
        {"swap of one cell with itself", {"--level", level, "--swap", "2,2:2,2"}, "not neighbours"},
        {"swap that is no pair of cells", {"--level", level, "--swap", "2,2"}, "C1,R1:C2,R2"},
        {"automatic play without a level", {"--autoplay"}, "--level"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Dumps are requested in every case, so the absence of a "turn " line below means that no
        // board was reached.
        std::vector<std::string> args{"--dump"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Process run = Nestwell(args);
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_EQ(run.out.find("turn "), std::string::npos) << "nothing was played";
    }
}

}  // namespace
