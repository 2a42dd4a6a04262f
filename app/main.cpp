// `nestwell`: the game in a window, or headless. With --level it opens the board scene with that
// record; until the game's own first scenes exist it opens the engine test scene otherwise.
#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "app/GameStartup.h"
#include "app/Options.h"
#include "app/PopupTemplates.h"
#include "blocks/BlockPlaceholderArt.h"
#include "board/content/BlockContent.h"
#include "data/defines/EnumSceneNames.h"
#include "data/records/LevelData.h"
#include "debug/EngineTestScene.h"
#include "debug/FrameworkTestScene.h"
#include "debug/LeagueRun.h"
#include "debug/LeagueViewRun.h"
#include "debug/LevelRunner.h"
#include "debug/LiveFeatureRun.h"
#include "debug/LobbyDecorator.h"
#include "debug/LobbyLevelRun.h"
#include "debug/OutsideServicesRun.h"
#include "debug/SeasonPassRun.h"
#include "debug/ServiceRun.h"
#include "debug/StoreBuyRun.h"
#include "debug/TapDriver.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/io/Assets.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/sdl/SdlBackend.h"
#include "framework/services/CrashManager.h"
#include "level/flow/IngameScene.h"
#include "level/flow/LevelDataParser.h"
#include "level/flow/NestwellGlobalDataStorage.h"
#include "meta/lobby/LobbyPlaceholderArt.h"
#include "spdlog/sinks/stdout_color_sinks.h"
#include "spdlog/spdlog.h"
#if NESTWELL_DEBUG_TOOLS
#include "debug/tools/AutoTestRun.h"
#include "debug/tools/DebugTools.h"
#endif

using namespace engine;

namespace {

// Every scene, registered by the folder that owns it; the board scene gets the level runner as its
// tool, with the settings of this run. The pieces' and the rooms' placeholder looks come first,
// for every scene, and every popup's template, so that any slot the game opens has one.
void RegisterScenes(const LevelRunSettings& run) {
    BlockPlaceholderArt::Register();
    LobbyPlaceholderArt::Register();
    RegisterGamePopupTemplates();
    EngineTestScene::Register();
    FrameworkTestScene::Register();
#if NESTWELL_DEBUG_TOOLS
    IngameScene::Register(DebugTools::BoardTools(LevelRunner::Tool(run)));
#else
    IngameScene::Register({LevelRunner::Tool(run)});
#endif
}

const char* kFirstScene = "_0_Init";

// Exceptions that escape a frame's callbacks end a headless level run (the game would go on).
struct FrameFault {
    std::string what;
};

void CatchFrameExceptions(World& world, std::optional<FrameFault>& fault) {
    // The crash capture installed first still writes the exception to the error log.
    auto previous = world.onException;
    world.onException = [&fault, previous](std::exception_ptr e, const std::string& where) {
        if (previous)
            previous(e, where);
        std::string what = "unknown exception";
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            what = ex.what();
        } catch (...) {
        }
        std::fprintf(stderr, "nestwell: exception in %s: %s\n", where.c_str(), what.c_str());
        if (!fault)
            fault = FrameFault{where + ": " + what};
    };
}

// The runner of the board scene, once the scene is built.
LevelRunner* Runner(World& world) {
    return world.FindObjectOfType<LevelRunner>();
}

// Exit status of a level run that ended without a fault: 0, or 1 when it got stuck.
int LevelRunStatus(LevelRunner* runner) {
    if (runner && runner->state() == LevelRunState::STUCK) {
        std::fprintf(stderr, "nestwell: %s (after %d turns, %.3f s of game time)\n", runner->error().c_str(),
                     runner->turns(), static_cast<double>(runner->simulatedSeconds()));
        return 1;
    }
    return 0;
}

// A headless level run with no screenshot: the free-running clock and no drawing, until the
// level has its result or nothing is left to play (or --frames have run).
int RunHeadlessLevel(World& world, const Options& opt, const std::string& scene) {
    FreeRunningClock clock;
    world.SetClock(&clock);
    std::optional<FrameFault> fault;
    CatchFrameExceptions(world, fault);
    world.GetService<RenderSystem>()->SetEnabled(false);
    world.LoadScene(scene);
    LevelRunner* runner = Runner(world);
    int64_t ran = 0;
    while (runner && !runner->done() && !fault && !world.quitRequested() &&
           (!opt.frames || ran < *opt.frames)) {
        world.RunFrame();
        ++ran;
    }
    world.NotifyApplicationQuit();
    world.SetClock(nullptr);
    if (fault)
        return 1;
    return LevelRunStatus(runner);
}

int RunHeadless(World& world, const Options& opt, const std::string& scene) {
    if (!opt.level.empty() && opt.screenshot.empty())
        return RunHeadlessLevel(world, opt, scene);
    HeadlessOptions ho;
    ho.clock = HeadlessClockMode::FreeRunning;
    ho.width = opt.windowWidth;
    ho.height = opt.windowHeight;
    HeadlessBackend headless(world, ho);
    std::optional<FrameFault> fault;
    if (!opt.level.empty())
        CatchFrameExceptions(world, fault);
    world.LoadScene(scene);
    const int64_t frames = opt.screenshotFrame();  // --frames, else 60
    int64_t ran = 0;
    while (ran < frames && !world.quitRequested() && !fault) {
        headless.Step(1);
        ++ran;
    }
    world.NotifyApplicationQuit();
    if (fault)
        return 1;
    if (!opt.screenshot.empty()) {
        std::string error = headless.SaveScreenshot(opt.screenshot);
        if (!error.empty()) {
            std::fprintf(stderr, "nestwell: %s\n", error.c_str());
            return 1;
        }
        std::printf("nestwell: %lld frames, screenshot written to %s\n", static_cast<long long>(ran),
                    opt.screenshot.c_str());
    }
    return opt.level.empty() ? 0 : LevelRunStatus(Runner(world));
}

int RunWindow(World& world, const Options& opt, const std::string& scene) {
    SdlBackendOptions windowOptions;
    windowOptions.width = opt.windowWidth;
    windowOptions.height = opt.windowHeight;
    SdlBackend window(world, windowOptions);
    std::string error;
    if (!window.Open(&error)) {
        std::fprintf(
            stderr,
            "nestwell: cannot open a window (%s).\n"
            "Without a display, run it headless:  nestwell --headless --frames 60 --screenshot out.png\n"
            "or under a virtual display:         xvfb-run -a nestwell\n",
            error.c_str());
        return 1;
    }
    world.LoadScene(scene);
    const int64_t shotFrame = opt.screenshot.empty() ? -1 : opt.screenshotFrame();
    int64_t ran = 0;
    bool shotDone = false;
    while (!world.quitRequested() && (!opt.frames || ran < *opt.frames)) {
        if (ran + 1 == shotFrame)
            window.RequestScreenshot(opt.screenshot);
        world.RunFrame();
        ++ran;
        if (ran == shotFrame) {
            shotDone = true;
            if (!window.lastScreenshotError().empty()) {
                std::fprintf(stderr, "nestwell: %s\n", window.lastScreenshotError().c_str());
                return 1;
            }
            std::printf("nestwell: screenshot written to %s\n", opt.screenshot.c_str());
        }
    }
    world.NotifyApplicationQuit();
    if (shotFrame > 0 && !shotDone) {
        std::fprintf(stderr, "nestwell: the window closed before frame %lld; no screenshot\n",
                     static_cast<long long>(shotFrame));
        return 1;
    }
    return 0;
}

// Reads and checks the level record and the settings of its run. Answers the exit status for a
// record that cannot be played (2), or -1 to go on.
int PrepareLevel(const Options& opt, const BlockContent& content, LevelRunSettings& run) {
    try {
        run.level = LevelData::LoadFromFile(opt.level);
        LevelDataParser::Validate(run.level, content);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "nestwell: the level %s cannot be played: %s\n", opt.level.c_str(), e.what());
        return 2;
    }
    run.autoplay = opt.autoplay;
    // Automatic play answers the offers of a lost level too, so that the level ends.
    run.answerPopups = opt.autoplay;
    run.acceptOffers = opt.acceptOffers;
    run.dump = opt.dump;
    run.interactive = !opt.headless;
    for (const SwapOption& s : opt.swaps) run.swaps.push_back({{s.c1, s.r1}, {s.c2, s.r2}});
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    // The log goes to standard error, so that standard output carries only what the game prints
    // for its caller (board dumps, results, screenshot notes).
    spdlog::set_default_logger(spdlog::stderr_color_mt("nestwell"));
    Options opt;
    if (int code = ParseOptions(argc, argv, opt); code >= 0)
        return code;

    if (opt.seed) {
        Random::InitState(static_cast<int32_t>(*opt.seed));
        ParticleSystem::SetRandomSeed(*opt.seed);
    }
    if (!opt.dataDir.empty())
        Assets::SetPersistentDataPath(opt.dataDir);

    std::string scene = opt.scene.empty() ? kFirstScene : opt.scene;
    std::optional<BlockContent> content;
    LevelRunSettings run;
    // A level number is played as from the lobby: login, the level's start, its end, the lobby.
    const bool levelNumber =
        !opt.level.empty() && opt.level.find_first_not_of("0123456789") == std::string::npos;
    if (levelNumber) {
        if (!opt.headless) {
            std::fprintf(stderr, "nestwell: --level N plays through the lobby headless; add --headless\n");
            return 2;
        }
        run.autoplay = opt.autoplay;
        run.dump = opt.dump;
        run.answerPopups = true;
        run.fromLobby = true;
        run.acceptOffers = opt.acceptOffers;
        run.message = false;
        run.reseed = opt.seed;
    } else if (!opt.level.empty()) {
        if (!opt.scene.empty() && opt.scene != ToSceneName(EnumSceneNames::Ingame_LandScape)) {
            std::fprintf(stderr, "nestwell: --level plays on the board scene; it cannot open \"%s\"\n",
                         opt.scene.c_str());
            return 2;
        }
        scene = ToSceneName(EnumSceneNames::Ingame_LandScape);
        try {
            content = BlockContent::LoadShipped();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "nestwell: %s\n", e.what());
            return 1;
        }
        if (int code = PrepareLevel(opt, *content, run); code >= 0)
            return code;
    }
    RegisterScenes(run);
    if ((opt.level.empty() || levelNumber) && scene == ToSceneName(EnumSceneNames::Ingame_LandScape)) {
        std::fprintf(stderr, "nestwell: the board scene plays a level record: give it with --level FILE\n");
        return 2;
    }
    // The game's own start (first scene, login, lobby) runs against a game server.
    const bool gameStart = scene == kFirstScene || !opt.untilScene.empty() || !opt.decorate.empty() ||
                           !opt.buy.empty() || !opt.autotest.empty() || !opt.serviceRun.empty() ||
                           opt.league || !opt.outsideServices.empty() || opt.spin;
    GameStartup startup;
    if (gameStart && !startup.Prepare(opt))
        return 1;
#if NESTWELL_DEBUG_TOOLS
    // The testers' scenes, and the lobby the game has just registered with its test menu.
    DebugTools debugTools;
    DebugTools::RegisterScenes();
    AutoTestRange autotestRange;
    if (!opt.autotest.empty()) {
        if (std::string error = DebugTools::ParseRange(opt.autotest, autotestRange); !error.empty()) {
            std::fprintf(stderr, "nestwell: --autotest %s %s\n", opt.autotest.c_str(), error.c_str());
            return 2;
        }
        autotestRange.repeat = opt.repeat;
        autotestRange.seed = opt.seed;
    }
#endif
    if (!World::HasScene(scene)) {
        std::fprintf(stderr, "nestwell: no scene named \"%s\"\n", scene.c_str());
        return 2;
    }
    if (!opt.untilScene.empty() && !World::HasScene(opt.untilScene)) {
        std::fprintf(stderr, "nestwell: no scene named \"%s\"\n", opt.untilScene.c_str());
        return 2;
    }
    try {
        World world;
        // Errors, frame exceptions and a terminate go to the error log for the whole run.
        GameObject* crash = GameObject::Create("DoNotDestroyObjects_Init_CrashManager");
        crash->AddComponent<VexaFramework::CrashManager>();
        DontDestroyOnLoad(crash);
        // The board scene takes its level from the cross-scene level store, as from the lobby.
        if (!opt.level.empty())
            NestwellGlobalDataStorage::Instance()->loadLevelData = run.level;
        if (gameStart)
            startup.Install(world);
#if NESTWELL_DEBUG_TOOLS
        if (!debugTools.Install(world)) {
            std::fprintf(stderr, "nestwell: the test level service could not start\n");
            return 1;
        }
        if (!opt.autotest.empty()) {
            const int code = DebugTools::RunAutoTest(world, autotestRange, opt.frames.value_or(INT64_MAX));
            world.NotifyApplicationQuit();
            return code;
        }
#endif
        if (levelNumber) {
            const int code = LobbyLevelRun::Run(world, std::stoi(opt.level), opt.frames.value_or(2000000),
                                                opt.acceptOffers);
            world.NotifyApplicationQuit();
            return code;
        }
        if (opt.seasonPass) {
            const int code = SeasonPassRun::Run(world, opt.frames.value_or(72000));
            world.NotifyApplicationQuit();
            return code;
        }
        if (opt.league) {
            const int code = LeagueRun::Run(world, opt.frames.value_or(72000));
            world.NotifyApplicationQuit();
            return code;
        }
        if (!opt.outsideServices.empty()) {
            const int code = OutsideServicesRun::Run(world, opt.outsideServices, opt.frames.value_or(72000),
                                                     opt.windowWidth, opt.windowHeight);
            world.NotifyApplicationQuit();
            return code;
        }
        if (!opt.buy.empty()) {
            const int code = StoreBuyRun::Run(world, opt.buy, opt.frames.value_or(72000));
            world.NotifyApplicationQuit();
            return code;
        }
        if (!opt.serviceRun.empty()) {
            const int code = ServiceRun::Run(world, opt.serviceRun, opt.frames.value_or(72000),
                                             opt.screenshot, opt.windowWidth, opt.windowHeight);
            world.NotifyApplicationQuit();
            return code;
        }
        if (opt.spin) {
            const int code = LiveFeatureRun::Run(world, *opt.spin, opt.frames.value_or(72000));
            world.NotifyApplicationQuit();
            return code;
        }
        if (!opt.decorate.empty()) {
            const int code = LobbyDecorator::Run(world, opt.decorate, opt.frames.value_or(72000));
            world.NotifyApplicationQuit();
            return code;
        }
        if (!opt.untilScene.empty()) {
            GameStartup::SceneReached taps;
            if (!opt.leagueView.empty())
                taps = [&opt](World& reached, ScreenDriver& driver) {
                    return LeagueViewRun::RunOnScene(reached, driver, opt.leagueView, opt.screenshot);
                };
            else if (!opt.taps.empty() || !opt.screenshot.empty())
                taps = [&opt](World& reached, ScreenDriver& driver) {
                    return TapDriver::RunOnScene(reached, driver, opt.taps, opt.screenshot);
                };
            const int code = GameStartup::RunUntilScene(world, opt, taps);
            world.NotifyApplicationQuit();
            return code;
        }
        return opt.headless ? RunHeadless(world, opt, scene) : RunWindow(world, opt, scene);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "nestwell: %s\n", e.what());
        return 1;
    }
}
