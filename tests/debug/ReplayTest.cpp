// Replays through the level runner, as `nestwell --headless --level FILE --swap ... --dump` plays
// them: a small board, the player's swap, and the board's dump once the turn has completed.
#include <string>
#include <vector>

#include "debug/LevelRunner.h"
#include "engine/render/RenderSystem.h"
#include "tests/blocks/scene/SpecialFixture.h"

namespace specialtest {
namespace {

struct ReplayCase {
    const char* name;
    std::vector<std::string> rows;  // the record's blocks, rows 8 to 0
    std::vector<SwapMove> swaps;
    std::string lastDump;  // the block printed after the last turn
};

void PrintTo(const ReplayCase& k, std::ostream* os) {
    *os << k.name;
}

// The output of the whole replay, on the free-running clock with no drawing.
std::string Replay(const ReplayCase& k, int32_t seed = 3) {
    VexaFramework::TimeManager::RemoveAll();
    engine::Random::InitState(seed);
    engine::FreeRunningClock clock;
    engine::World world{&clock};
    world.MakeCurrent();
    world.GetService<engine::RenderSystem>()->SetEnabled(false);
    LevelRunSettings settings;
    settings.level = boardtest::Record(k.rows);
    settings.content = &boardtest::Content();
    settings.swaps = k.swaps;
    settings.dump = true;
    settings.appear = false;
    std::string output;
    settings.output = [&output](const std::string& text) { output += text; };
    LevelRunner* runner = LevelRunner::Create(std::move(settings));
    for (int i = 0; i < 100000 && !runner->done(); ++i) world.RunFrame();
    EXPECT_EQ(runner->state(), LevelRunState::IDLE) << runner->error();
    VexaFramework::TimeManager::RemoveAll();
    return output;
}

// The block printed after the last turn, without the result line of a level that has ended.
std::string LastDump(const std::string& output) {
    const size_t at = output.rfind("turn ");
    std::string last = at == std::string::npos ? output : output.substr(at);
    const size_t result = last.find("result ");
    return result == std::string::npos ? last : last.substr(0, result);
}

class SpecialReplay : public ::testing::TestWithParam<ReplayCase> {};

TEST_P(SpecialReplay, TheTurnEndsWithThisBoard) {
    const ReplayCase& k = GetParam();
    const std::string output = Replay(k);
    EXPECT_EQ(LastDump(output), k.lastDump) << k.name;
    EXPECT_EQ(Replay(k), output) << "the same record, seed and swaps give the same game";
}

// The wood board with `puts` written over it.
std::vector<std::string> Board(const std::vector<std::pair<std::pair<int, int>, const char*>>& puts) {
    std::vector<std::string> rows = WoodBoard();
    for (const auto& [at, code] : puts) rows = Put(rows, at.first, at.second, code);
    return rows;
}

// Wood tells the hits it took (ot3 none, ot2 one, ot1 two, "." gone): the matched cells' neighbours
// take one hit from the match beside them, the waves and blasts of the new special one each, and a
// coloured block broken by a special presses the wood beside it once more.
//
// line of four: a column rocket on the key cell; its creation attack ran up column 6.
// vertical four: a row rocket, made on the moved cell (6, 2), swept row 2 and fell to the bottom.
// L: a TNT on the key cell; its creation blast hit the cells around (6, 0) once, without digging.
// square: a boomerang on the key cell; the second one it sent hit a cell the merge had emptied.
// line of five: a UFO on the key cell, placed onto the b2 that had fallen into it.
// rocket and rocket: the cross through the cell the moved rocket went to.
// UFO and a coloured block: every b5 is struck, the UFO leaves; the struck blocks press their wood.
INSTANTIATE_TEST_SUITE_P(
    Replays, SpecialReplay,
    ::testing::Values(
        ReplayCase{"line of four",
                   Board({{{4, 0}, "b1"}, {{5, 0}, "b1"}, {{6, 0}, "b2"}, {{7, 0}, "b1"}, {{6, 1}, "b1"}}),
                   {{{6, 1}, {6, 0}}},
                   "turn 1 moves 19\n"
                   "8 | b1 b1 b4 ot3 ot3 ot3 ot2 ot3 ot3\n"
                   "7 | b3 b4 b1 ot3 ot3 ot3 ot2 ot3 ot3\n"
                   "6 | ot3 ot3 ot3 ot3 ot3 ot3 ot2 ot3 ot3\n"
                   "5 | ot3 ot3 ot3 ot3 ot3 ot3 ot2 ot3 ot3\n"
                   "4 | ot3 ot3 ot3 ot3 ot3 ot3 ot2 ot3 ot3\n"
                   "3 | ot3 ot3 ot3 ot3 ot3 ot3 ot2 ot3 ot3\n"
                   "2 | ot3 ot3 ot3 ot3 ot3 ot3 ot2 ot3 ot3\n"
                   "1 | ot3 ot3 ot3 ot3 ot2 ot1 . ot1 ot3\n"
                   "0 | ot3 ot3 ot3 ot2 . . R0_b1 . ot2\n"
                   "goals b1:95\n"},
        ReplayCase{"vertical four",
                   Board({{{6, 0}, "b1"}, {{6, 1}, "b1"}, {{6, 2}, "b2"}, {{6, 3}, "b1"}, {{7, 2}, "b1"}}),
                   {{{7, 2}, {6, 2}}},
                   "turn 1 moves 19\n"
                   "8 | b1 b1 b4 ot3 ot3 ot3 ot3 ot3 ot3\n"
                   "7 | b3 b4 b1 ot3 ot3 ot3 ot3 ot3 ot3\n"
                   "6 | ot3 ot3 ot3 ot3 ot3 ot3 ot3 ot3 ot3\n"
                   "5 | ot3 ot3 ot3 ot3 ot3 ot3 ot3 ot3 ot3\n"
                   "4 | ot3 ot3 ot3 ot3 ot3 ot3 ot2 ot3 ot3\n"
                   "3 | ot3 ot3 ot3 ot3 ot3 ot2 . ot1 ot3\n"
                   "2 | ot2 ot2 ot2 ot2 ot2 ot1 . . ot2\n"
                   "1 | ot3 ot3 ot3 ot3 ot3 ot2 . ot1 ot3\n"
                   "0 | ot3 ot3 ot3 ot3 ot3 ot2 R1_b1 ot2 ot3\n"
                   "goals b1:95\n"},
        ReplayCase{"L",
                   Board({{{4, 0}, "b1"},
                          {{5, 0}, "b1"},
                          {{6, 0}, "b2"},
                          {{7, 0}, "b1"},
                          {{6, 1}, "b1"},
                          {{6, 2}, "b1"}}),
                   {{{7, 0}, {6, 0}}},
                   "turn 1 moves 19\n"
                   "8 | b1 b1 b4 ot3 ot3 ot3 ot3 ot3 ot3\n"
                   "7 | b3 b4 b1 ot3 ot3 ot3 ot3 ot3 ot3\n"
                   "6 | ot3 ot3 ot3 ot3 ot3 ot3 ot3 ot3 ot3\n"
                   "5 | ot3 ot3 ot3 ot3 ot3 ot3 ot3 ot3 ot3\n"
                   "4 | ot3 ot3 ot3 ot3 ot3 ot3 ot3 ot3 ot3\n"
                   "3 | ot3 ot3 ot3 ot3 ot3 ot3 ot2 ot3 ot3\n"
                   "2 | ot3 ot3 ot3 ot3 ot3 ot2 . ot2 ot3\n"
                   "1 | ot3 ot3 ot3 ot3 ot2 ot1 . . ot3\n"
                   "0 | ot3 ot3 ot3 ot2 . . T_b1 . ot2\n"
                   "goals b1:94\n"},
        ReplayCase{"square",
                   Board({{{5, 0}, "b1"}, {{5, 1}, "b1"}, {{6, 1}, "b1"}, {{6, 0}, "b2"}, {{7, 0}, "b1"}}),
                   {{{7, 0}, {6, 0}}},
                   "turn 1 moves 19\n"
                   "8 | b1 b1 b4 ot3 ot3 ot3 ot3 ot3 ot3\n"
                   "7 | b3 b4 b1 ot3 ot3 ot3 ot3 ot3 ot3\n"
                   "6 | ot3 ot3 ot3 ot3 ot3 ot3 ot3 ot3 ot3\n"
                   "5 | ot3 ot3 ot3 ot3 ot3 ot3 ot3 ot3 ot3\n"
                   "4 | ot3 ot3 ot3 ot3 ot3 ot3 ot3 ot3 ot3\n"
                   "3 | ot3 ot3 ot3 ot3 ot3 ot3 ot3 ot3 ot3\n"
                   "2 | ot3 ot3 ot3 ot3 ot3 ot2 ot2 ot3 ot3\n"
                   "1 | ot3 ot3 ot3 ot3 ot2 . . ot2 ot3\n"
                   "0 | ot3 ot3 ot3 ot3 ot2 . B_b1 b2 ot3\n"
                   "goals b1:95\n"},
        ReplayCase{"line of five",
                   Board({{{3, 0}, "b5"},
                          {{4, 0}, "b5"},
                          {{5, 0}, "b2"},
                          {{6, 0}, "b5"},
                          {{7, 0}, "b5"},
                          {{5, 1}, "b5"}}),
                   {{{5, 1}, {5, 0}}},
                   "turn 1 moves 19\n"
                   "8 | b1 b1 b4 ot3 ot3 ot3 ot3 ot3 ot3\n"
                   "7 | b3 b4 b1 ot3 ot3 ot3 ot3 ot3 ot3\n"
                   "6 | ot3 ot3 ot3 ot3 ot3 ot3 ot3 ot3 ot3\n"
                   "5 | ot3 ot3 ot3 ot3 ot3 ot3 ot3 ot3 ot3\n"
                   "4 | ot3 ot3 ot3 ot3 ot3 ot3 ot3 ot3 ot3\n"
                   "3 | ot3 ot3 ot3 ot3 ot3 ot3 ot3 ot3 ot3\n"
                   "2 | ot3 ot3 ot3 ot3 ot3 ot3 ot3 ot3 ot3\n"
                   "1 | ot3 ot3 ot3 ot2 ot2 . ot2 ot2 ot3\n"
                   "0 | ot3 ot3 ot2 . . UFO . . ot2\n"
                   "goals b1:99\n"},
        ReplayCase{"rocket and rocket",
                   Board({{{5, 2}, "R1_b7"}, {{6, 2}, "R0_b7"}}),
                   {{{5, 2}, {6, 2}}},
                   "turn 1 moves 19\n"
                   "8 | b1 b1 b4 ot3 ot3 ot3 ot2 ot3 ot3\n"
                   "7 | b3 b4 b1 ot3 ot3 ot3 ot2 ot3 ot3\n"
                   "6 | ot3 ot3 ot3 ot3 ot3 ot3 ot2 ot3 ot3\n"
                   "5 | ot3 ot3 ot3 ot3 ot3 ot3 ot2 ot3 ot3\n"
                   "4 | ot3 ot3 ot3 ot3 ot3 ot3 ot2 ot3 ot3\n"
                   "3 | ot3 ot3 ot3 ot3 ot3 ot3 ot2 ot3 ot3\n"
                   "2 | ot2 ot2 ot2 ot2 ot2 . . ot2 ot2\n"
                   "1 | ot3 ot3 ot3 ot3 ot3 ot3 ot2 ot3 ot3\n"
                   "0 | ot3 ot3 ot3 ot3 ot3 ot3 ot2 ot3 ot3\n"
                   "goals b1:99\n"},
        ReplayCase{"UFO and a coloured block",
                   Board({{{5, 2}, "UFO"}, {{6, 2}, "b5"}, {{8, 0}, "b5"}, {{4, 5}, "b5"}}),
                   {{{5, 2}, {6, 2}}},
                   "turn 1 moves 19\n"
                   "8 | b1 b1 b4 ot3 ot3 ot3 ot3 ot3 ot3\n"
                   "7 | b3 b4 b1 ot3 ot3 ot3 ot3 ot3 ot3\n"
                   "6 | ot3 ot3 ot3 ot3 ot2 ot3 ot3 ot3 ot3\n"
                   "5 | ot3 ot3 ot3 ot2 . ot2 ot3 ot3 ot3\n"
                   "4 | ot3 ot3 ot3 ot3 ot2 ot3 ot3 ot3 ot3\n"
                   "3 | ot3 ot3 ot3 ot3 ot3 ot2 ot3 ot3 ot3\n"
                   "2 | ot3 ot3 ot3 ot3 ot2 . . ot3 ot3\n"
                   "1 | ot3 ot3 ot3 ot3 ot3 ot2 ot3 ot3 ot2\n"
                   "0 | ot3 ot3 ot3 ot3 ot3 ot3 ot3 ot2 .\n"
                   "goals b1:99\n"}));

}  // namespace
}  // namespace specialtest
