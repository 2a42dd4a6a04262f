// The level runner: automatic play ends every shipped level with a result, a replay repeats for
// a seed, and a run that automatic play cannot go on with stops with a reason.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include "NestwellPaths.h"

#include "DebugFixture.h"
#include "board/turn/LogicDispatcher.h"
#include "data/DataManager.h"
#include "data/defines/EnumSceneNames.h"
#include "data/records/GameInfoContainer.h"
#include "data/records/GameOptionInfo.h"
#include "data/records/UserInfoContainer.h"
#include "debug/LevelRunner.h"
#include "engine/core/Time.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/render/RenderSystem.h"
#include "level/flow/IngameScene.h"
#include "level/flow/LevelDataParser.h"
#include "level/flow/NestwellGlobalDataStorage.h"
#include "level/flow/TutorialManager.h"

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

// The game's board scene, loaded in `world` for `record` as the lobby loads it (the record in the
// cross-scene level store, the runner as the scene's tool), for at most `maxFrames` frames.
void LoadAndPlay(engine::World& world, const LevelData& record, int32_t seed, int64_t maxFrames) {
    engine::Random::InitState(seed);
    NestwellGlobalDataStorage::Instance()->loadLevelData = record;
    world.LoadScene(ToSceneName(EnumSceneNames::Ingame_LandScape));
    LevelRunner* runner = world.FindObjectOfType<LevelRunner>();
    ASSERT_NE(runner, nullptr);
    for (int64_t i = 0; i < maxFrames && !runner->done(); ++i) world.RunFrame();
}

TEST(LevelRunnerTest, ASecondLevelInOneWorldPlaysAsInAFreshWorld) {
    // Both bring-down levels: the flamingo count, the turn flags and the result belong to the
    // scene, so a level left in the middle of a turn leaves nothing behind for the next one. The
    // fresh world idles as long as the first level ran, so that both start the level at the same
    // time and phase of the board's fixed step.
    constexpr int64_t FIRST_LEVEL_FRAMES = 900;
    auto output = std::make_shared<std::string>();
    LevelRunSettings settings;
    settings.autoplay = true;
    settings.dump = true;
    settings.message = false;
    settings.output = [output](const std::string& text) { *output += text; };
    IngameScene::Register({LevelRunner::Tool(settings)});
    const std::filesystem::path levels = std::filesystem::path(NESTWELL_CONTENT_DIR) / "levels";
    const LevelData left = LevelData::LoadFromFile(levels / "level_0006.json");
    const LevelData played = LevelData::LoadFromFile(levels / "level_0007.json");
    const auto withoutWall = [](const std::string& text) { return text.substr(0, text.rfind(" wall ")); };

    std::string fresh;
    {
        VexaFramework::TimeManager::RemoveAll();
        engine::FreeRunningClock clock;
        engine::World world{&clock};
        world.MakeCurrent();
        world.GetService<engine::RenderSystem>()->SetEnabled(false);
        engine::Time::set_fixedDeltaTime(LogicDispatcher::BOARD_FIXED_STEP);
        for (int64_t i = 0; i < FIRST_LEVEL_FRAMES; ++i) world.RunFrame();
        LoadAndPlay(world, played, 8, 200000);
        fresh = *output;
    }
    ASSERT_NE(fresh.find("result "), std::string::npos) << fresh;

    output->clear();
    VexaFramework::TimeManager::RemoveAll();
    engine::FreeRunningClock clock;
    engine::World world{&clock};
    world.MakeCurrent();
    world.GetService<engine::RenderSystem>()->SetEnabled(false);
    engine::Time::set_fixedDeltaTime(LogicDispatcher::BOARD_FIXED_STEP);
    LoadAndPlay(world, left, 3, FIRST_LEVEL_FRAMES);
    LevelRunner* first = world.FindObjectOfType<LevelRunner>();
    ASSERT_NE(first, nullptr);
    ASSERT_FALSE(first->done()) << "the first level is left while it is played";
    ASSERT_FALSE(first->TurnSettled()) << "and in the middle of a turn";
    output->clear();
    LoadAndPlay(world, played, 8, 200000);
    EXPECT_EQ(withoutWall(*output), withoutWall(fresh));
}

// Every dump of a whole automatic game (each turn's board, moves and goals, and the result line
// without its wall time), folded into one number: a change of rule, order or random draw
// anywhere in the board shows as a different number.
uint64_t Fingerprint(const std::string& output) {
    const std::string text = output.substr(0, output.rfind(" wall "));
    uint64_t h = 14695981039346656037ull;
    for (unsigned char ch : text) h = (h ^ ch) * 1099511628211ull;
    return h;
}

struct PinnedGame {
    const char* level;
    int32_t seed;
    CURRENT_LEVEL_RESULT result;
    int32_t turns;
    uint64_t fingerprint;
    int32_t moves = 0;  // the moves the game is played with (0: the record's own)
};

class PinnedAutoplay : public ::testing::TestWithParam<PinnedGame> {};

// The board is made faster from time to time; these games must stay exactly as they were played
// when they were written down (the benchmark's turn counts rest on the same runs).
TEST_P(PinnedAutoplay, PlaysTheSameGameAsBefore) {
    const PinnedGame& g = GetParam();
    LevelRunSettings settings;
    settings.level = LevelData::LoadFromFile(std::filesystem::path(NESTWELL_CONTENT_DIR) / "levels" /
                                             (std::string(g.level) + ".json"));
    if (g.moves)
        settings.level.move = g.moves;
    settings.autoplay = true;
    settings.dump = true;
    settings.message = false;
    const RunOutcome run = Play(settings, g.seed);
    ASSERT_EQ(run.state, LevelRunState::FINISHED) << run.error;
    EXPECT_EQ(run.result, g.result);
    EXPECT_EQ(run.turns, g.turns);
    EXPECT_EQ(Fingerprint(run.output), g.fingerprint) << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    Games, PinnedAutoplay,
    ::testing::Values(PinnedGame{"level_0003", 4, CURRENT_LEVEL_RESULT::SUCCESS, 19, 8805076421006400361ull},
                      PinnedGame{"level_0010", 1, CURRENT_LEVEL_RESULT::FAIL, 18, 6830629519731076594ull, 18},
                      PinnedGame{"level_0015", 17, CURRENT_LEVEL_RESULT::SUCCESS, 13, 1613066567145063451ull},
                      PinnedGame{"level_0018", 1, CURRENT_LEVEL_RESULT::SUCCESS, 23,
                                 13719318390071118194ull}),
    [](const ::testing::TestParamInfo<PinnedGame>& info) {
        return std::string(info.param.level) + "_seed" + std::to_string(info.param.seed);
    });

TEST(LevelRunnerTest, PlaysTheUfosSwapWhenItIsTheOnlyMove) {
    // The board's own move search sees the UFO's swap with a coloured block, so nothing is
    // shuffled: automatic play must play it too, or the run stops with moves left.
    LevelRunSettings settings;
    settings.level = Record({{4, 4, "UFO"}});
    settings.autoplay = true;
    settings.message = false;
    const RunOutcome run = Play(settings, 1, 20000);
    EXPECT_EQ(run.error.find("automatic play found no swap"), std::string::npos) << run.error;
    EXPECT_GE(run.turns, 1);
    EXPECT_EQ(run.output.find("turn 1 moves 20"), std::string::npos) << "the first swap spent a move";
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

namespace debugtest {
namespace {

TEST(LevelRunnerTest, AutomaticPlayPutsAnItemTutorialAwayAndPlaysOn) {
    // A player at level 6 with the hammer's tutorial pending: it shows when the level starts and
    // holds the input on the item until the item is tapped, which automatic play never does.
    VexaFramework::TimeManager::RemoveAll();
    engine::Random::InitState(3);
    engine::FreeRunningClock clock;
    engine::World world{&clock};
    world.MakeCurrent();
    world.GetService<engine::RenderSystem>()->SetEnabled(false);
    UserInfoContainer& player = DataManager::UserInfo();
    GameOptionInfo::MaxLevel() = 100;
    player.myInfo.current_game_level = 6;
    player.tutorialIngameProgressList = {Enum_Ingame_TutorialCode::Hammer};
    TutorialIngameData row;
    row.tid = static_cast<int32_t>(Enum_Ingame_TutorialCode::Hammer);
    row.gid = 6;
    row.t_type = 2;
    DataManager::GameInfo().tutorialIngameList = {row};
    LevelRunSettings settings;
    settings.level = LevelData::LoadFromFile(ContentLevels().front());
    settings.level.gid = 6;
    settings.autoplay = true;
    settings.content = &Content();
    LevelRunner* runner = LevelRunner::Create(std::move(settings));
    for (int64_t i = 0; i < 200000 && !runner->done(); ++i) world.RunFrame();
    const auto& pending = player.tutorialIngameProgressList;
    EXPECT_TRUE(std::find(pending.begin(), pending.end(), Enum_Ingame_TutorialCode::Hammer) == pending.end())
        << "the tutorial showed";
    EXPECT_EQ(runner->state(), LevelRunState::FINISHED) << runner->error();
    EXPECT_GT(runner->turns(), 0);
    GameOptionInfo::MaxLevel() = 0;
    VexaFramework::TimeManager::RemoveAll();
}

}  // namespace
}  // namespace debugtest

namespace debugtest {
namespace {

TEST(LevelRunnerTest, AutomaticPlayTapsMessageStepsAndSwapsActionStepsOfTheLevelsTutorial) {
    VexaFramework::TimeManager::RemoveAll();
    engine::Random::InitState(4);
    engine::FreeRunningClock clock;
    engine::World world{&clock};
    world.MakeCurrent();
    world.GetService<engine::RenderSystem>()->SetEnabled(false);
    auto step = [](int32_t order, int32_t isAction, const std::string& finger) {
        TutorialIngameData row;
        row.tid = 100 + order;
        row.gid = 1;
        row.order = order;
        row.is_action = isAction;
        row.text_key = "step";
        row.finger_position = finger;
        row.text_location_y = "4_4";
        row.t_type = 1;
        return row;
    };
    DataManager::GameInfo().tutorialIngameList = {step(1, 0, ""), step(2, 1, "3_4^4_4"), step(3, 0, "")};
    LevelRunSettings settings;
    settings.level = LevelData::LoadFromFile(ContentLevels().front());
    settings.level.gid = 1;
    settings.autoplay = true;
    settings.content = &Content();
    LevelRunner* runner = LevelRunner::Create(std::move(settings));
    for (int64_t i = 0; i < 200000 && !runner->done(); ++i) world.RunFrame();
    EXPECT_EQ(runner->state(), LevelRunState::FINISHED) << runner->error();
    EXPECT_FALSE(runner->scene().tutorial->IsInit()) << "every step was done";
    DataManager::GameInfo().tutorialIngameList.clear();
    VexaFramework::TimeManager::RemoveAll();
}

}  // namespace
}  // namespace debugtest
