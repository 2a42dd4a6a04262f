// The level runner: automatic play ends every shipped level with a result, a replay repeats for
// a seed, and a run that automatic play cannot go on with stops with a reason.
#include <algorithm>
#include <filesystem>

#include "DebugFixture.h"
#include "debug/LevelRunner.h"
#include "engine/RenderSystem.h"
#include "engine/headless/HeadlessBackend.h"
#include "level/LevelDataParser.h"

namespace debugtest {
namespace {

struct RunOutcome {
    LevelRunState state;
    CURRENT_LEVEL_RESULT result;
    int32_t turns;
    std::string output;
    std::string error;
};

// Plays `settings` in a world of its own on the free-running clock, with no drawing.
RunOutcome Play(LevelRunSettings settings, int32_t seed, int64_t maxFrames = 200000) {
    VexaFramework::TimeManager::RemoveAll();
    engine::Random::InitState(seed);
    engine::FreeRunningClock clock;
    engine::World world{&clock};
    world.MakeCurrent();
    world.GetService<engine::RenderSystem>()->SetEnabled(false);
    std::string output;
    settings.content = &Content();
    settings.output = [&output](const std::string& text) { output += text; };
    LevelRunner* runner = LevelRunner::Create(std::move(settings));
    for (int64_t i = 0; i < maxFrames && !runner->done(); ++i) world.RunFrame();
    RunOutcome out{runner->state(), runner->result(), runner->turns(), output, runner->error()};
    VexaFramework::TimeManager::RemoveAll();
    return out;
}

std::vector<std::filesystem::path> ContentLevels() {
    std::vector<std::filesystem::path> out;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(NESTWELL_CONTENT_DIR) / "levels"))
        if (entry.path().extension() == ".json")
            out.push_back(entry.path());
    std::sort(out.begin(), out.end());
    return out;
}

class ContentLevelAutoplay : public ::testing::TestWithParam<std::filesystem::path> {};

TEST_P(ContentLevelAutoplay, EndsWithAResult) {
    LevelRunSettings settings;
    settings.level = LevelData::LoadFromFile(GetParam());
    settings.autoplay = true;
    settings.message = false;
    const int32_t moves = settings.level.move;
    const RunOutcome run = Play(settings, 17);
    ASSERT_EQ(run.state, LevelRunState::FINISHED) << run.error;
    EXPECT_TRUE(run.result == CURRENT_LEVEL_RESULT::SUCCESS || run.result == CURRENT_LEVEL_RESULT::FAIL);
    EXPECT_GE(run.turns, 1);
    EXPECT_NE(run.output.find("result " + std::string(ToString(run.result)) + " turns " +
                              std::to_string(run.turns)),
              std::string::npos)
        << run.output;
    if (run.result == CURRENT_LEVEL_RESULT::FAIL) {
        EXPECT_GE(run.turns, moves) << "a level lost before its moves ran out";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, ContentLevelAutoplay, ::testing::ValuesIn(ContentLevels()),
                         [](const ::testing::TestParamInfo<std::filesystem::path>& info) {
                             return info.param.stem().string();
                         });

TEST(LevelRunnerTest, AutomaticPlayWithDumpsRepeatsForASeedAndNotForAnother) {
    LevelRunSettings settings;
    settings.level = LevelData::LoadFromFile(ContentLevels().front());
    settings.autoplay = true;
    settings.dump = true;
    const auto withoutWall = [](const std::string& text) { return text.substr(0, text.rfind(" wall ")); };
    const RunOutcome a = Play(settings, 5);
    const RunOutcome b = Play(settings, 5);
    const RunOutcome c = Play(settings, 6);
    ASSERT_EQ(a.state, LevelRunState::FINISHED);
    EXPECT_EQ(withoutWall(a.output), withoutWall(b.output));
    EXPECT_NE(withoutWall(a.output), withoutWall(c.output));
    // One block for the first fill and one per turn, each with nine rows.
    size_t blocks = 0;
    for (size_t at = a.output.find("turn "); at != std::string::npos; at = a.output.find("\nturn ", at + 1))
        ++blocks;
    EXPECT_EQ(blocks, static_cast<size_t>(a.turns) + 1);
}

TEST(LevelRunnerTest, StopsWithAReasonWhenAutomaticPlayFindsNoSwap) {
    // The only move is the UFO's, which the automatic player does not look for; the board's own
    // move search sees it, so nothing is shuffled.
    LevelRunSettings settings;
    settings.level = Record({{4, 4, "UFO"}});
    settings.autoplay = true;
    settings.message = false;
    const RunOutcome run = Play(settings, 1, 20000);
    EXPECT_EQ(run.state, LevelRunState::STUCK);
    EXPECT_EQ(run.turns, 0);
    EXPECT_NE(run.error.find("automatic play found no swap"), std::string::npos) << run.error;
}

struct RefusedSwapCase {
    const char* name;
    const char* level;
    const char* generators;  // empty: the record's own
    int32_t seed;
};

class RefusedSwapRun : public ::testing::TestWithParam<RefusedSwapCase> {};

// Runs in which automatic play kept offering two specials side by side, one of them under a
// bubble, which the board does not combine: the moves stayed and the turns never ended.
TEST_P(RefusedSwapRun, EndsWithAResult) {
    const RefusedSwapCase& c = GetParam();
    LevelRunSettings settings;
    settings.level =
        LevelData::LoadFromFile(std::filesystem::path(NESTWELL_CONTENT_DIR) / "levels" / c.level);
    if (*c.generators)
        settings.level.general_generator = c.generators;
    settings.autoplay = true;
    settings.message = false;
    const RunOutcome run = Play(settings, c.seed, 60000);
    EXPECT_EQ(run.state, LevelRunState::FINISHED) << run.error << " after " << run.turns << " turns";
}

INSTANTIATE_TEST_SUITE_P(Seeds, RefusedSwapRun,
                         ::testing::Values(RefusedSwapCase{"ColumnFiveWithoutSpawner", "level_0011.json",
                                                           "0_8/1_8/2_8/3_8/4_8/6_8/7_8/8_8", 199},
                                           RefusedSwapCase{"Seed102", "level_0011.json", "", 102},
                                           RefusedSwapCase{"Seed125", "level_0011.json", "", 125}),
                         [](const ::testing::TestParamInfo<RefusedSwapCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(LevelRunnerTest, WithNothingToPlayTheRunGoesIdleAfterTheFirstFill) {
    LevelRunSettings settings;
    settings.level = LevelData::LoadFromFile(ContentLevels().front());
    settings.dump = true;
    const RunOutcome run = Play(settings, 2);
    EXPECT_EQ(run.state, LevelRunState::IDLE);
    EXPECT_EQ(run.output.rfind("turn 0 moves ", 0), 0u) << run.output;
    EXPECT_EQ(run.output.find("result"), std::string::npos);
}

TEST(LevelRunnerTest, ThePlayerSwapsWithTheMouseOnTheBoardScene) {
    // A line of three in b5 waits for the b5 at (2,1) to be dragged down to (2,0).
    VexaFramework::TimeManager::RemoveAll();
    engine::Random::InitState(1);
    engine::World world;
    world.MakeCurrent();
    engine::HeadlessOptions options;
    options.realFonts = false;
    engine::HeadlessBackend headless(world, options);
    LevelRunSettings settings;
    settings.level = Record({{0, 0, "b5"}, {1, 0, "b5"}, {2, 1, "b5"}});
    settings.content = &Content();
    settings.interactive = true;
    settings.output = [](const std::string&) {};
    LevelRunner* runner = LevelRunner::Create(std::move(settings));
    auto atRest = [&] { return runner->state() == LevelRunState::PLAYING && runner->TurnSettled(); };
    for (int i = 0; i < 3000 && !atRest(); ++i) headless.Step(1);
    ASSERT_TRUE(atRest());
    ASSERT_EQ(runner->scene().storage->moveCount.Value(), 20);

    // The far cells are still growing in when the first fill has settled.
    headless.StepSeconds(2.0);
    headless.Drag(headless.WorldToScreen({2, 1, 0}), headless.WorldToScreen({2, 0.1f, 0}), 6);
    headless.Step(10);
    for (int i = 0; i < 3000 && !atRest(); ++i) headless.Step(1);
    EXPECT_EQ(runner->turns(), 1);
    EXPECT_EQ(runner->scene().storage->moveCount.Value(), 19);
    EXPECT_NE(runner->scene().mapDataManager->getTileSlot(2, 0)->Matching_code(), "b5");
    VexaFramework::TimeManager::RemoveAll();
}

}  // namespace
}  // namespace debugtest
