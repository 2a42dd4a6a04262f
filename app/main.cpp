// `nestwell`: the game in a window, or headless. With --level it opens the board scene with that
// record; until the game's own first scenes exist it opens the engine test scene otherwise.
#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "app/GameStartup.h"
#include "app/Options.h"
#include "blocks/BlockPlaceholderArt.h"
#include "board/BlockContent.h"
#include "data/DataManager.h"
#include "data/EnumSceneNames.h"
#include "data/LevelData.h"
#include "data/LoginScene.h"
#include "data/SceneController.h"
#include "debug/EngineTestScene.h"
#include "debug/FrameworkTestScene.h"
#include "debug/LevelRunner.h"
#include "debug/LobbyDecorator.h"
#include "economy/LifeSystem.h"
#include "engine/Assets.h"
#include "engine/Button.h"
#include "engine/Clock.h"
#include "engine/HttpClient.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/RenderSystem.h"
#include "engine/World.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/sdl/SdlBackend.h"
#include "framework/CrashManager.h"
#include "framework/PopupManager.h"
#include "level/IAutoAnswerPopup.h"
#include "level/IngameScene.h"
#include "level/LevelDataParser.h"
#include "level/LevelStartPopup.h"
#include "level/NestwellGlobalDataStorage.h"
#include "meta/LobbyPlaceholderArt.h"
#include "spdlog/sinks/stdout_color_sinks.h"
#include "spdlog/spdlog.h"

using namespace engine;

namespace {

// Every scene, registered by the folder that owns it; the board scene gets the level runner as its
// tool, with the settings of this run. The pieces' and the rooms' placeholder looks come first,
// for every scene.
void RegisterScenes(const LevelRunSettings& run) {
    BlockPlaceholderArt::Register();
    LobbyPlaceholderArt::Register();
    EngineTestScene::Register();
    FrameworkTestScene::Register();
    IngameScene::Register({LevelRunner::Tool(run)});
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

// Headless: through the login to the lobby, then level `gid` from the level cache started as
// the lobby's start button does (a life, the start report, the board scene with its tools),
// played until the level's result has been reported and the lobby is back. 0, or 1 when the
// record is missing, no life can be spent, the level got stuck or the budget ran out.
int RunLevelFromLobby(engine::World& world, int32_t gid, int64_t frameBudget, bool acceptOffers) {
    engine::HeadlessOptions headlessOptions;
    headlessOptions.clock = engine::HeadlessClockMode::FreeRunning;
    headlessOptions.realFonts = false;
    engine::HeadlessBackend headless(world, headlessOptions);
    world.GetService<engine::RenderSystem>()->SetEnabled(false);
    world.LoadScene(ToSceneName(EnumSceneNames::_0_Init));
    auto http = world.GetService<engine::HttpClient>();
    // Every reply lands in the frame after its request, so that a seed replays the level.
    http->SetSettleEachPump(10.0);
    const std::string lobby = ToSceneName(EnumSceneNames::_2_Lobby);
    bool pressed = false;
    bool started = false;
    bool onBoard = false;
    for (int64_t frames = 0; frames < frameBudget && !world.quitRequested(); ++frames) {
        headless.Step(1);
        if (auto* login = pressed ? nullptr : world.FindObjectOfType<LoginScene>())
            if (std::optional<engine::Vector2> point = login->startButtonTapPoint()) {
                headless.Tap(*point);
                pressed = true;
            }
        const bool inLobby = world.activeSceneName() == lobby && !world.sceneLoading() &&
                             !VexaFramework::SceneController::IsSwitching();
        if (inLobby && !started) {
            const LevelData* record = DataManager::LevelData().GetLevelData(gid);
            if (!record) {
                std::fprintf(stderr, "nestwell: level %d is not in the level cache\n", gid);
                return 1;
            }
            LifeSystem* lives = LifeSystem::Instance();
            if (lives && !lives->IsInitialised())
                lives->Init(DataManager::UserInfo().lifeData);
            if (!lives || !lives->IsAbleToStartGame()) {
                std::fprintf(stderr, "nestwell: no life left to start level %d\n", gid);
                return 1;
            }
            // The start popup as the lobby's start button opens it; automatic play answers it
            // below. Without a popup library the level starts at once.
            if (!LevelStartPopup::Open(*record) && !LevelStartPopup::StartLevel(*record)) {
                std::fprintf(stderr, "nestwell: no life left to start level %d\n", gid);
                return 1;
            }
            started = true;
            continue;
        }
        if (started && !onBoard)
            if (auto* popup = dynamic_cast<IAutoAnswerPopup*>(
                    VexaFramework::Popup::PopupManager::Instance()->currentPopup());
                popup && popup->IsAnswerable() && !popup->EndsLevel())
                popup->Answer(acceptOffers);
        if (LevelRunner* runner = world.FindObjectOfType<LevelRunner>()) {
            onBoard = true;
            if (runner->state() == LevelRunState::STUCK) {
                std::fprintf(stderr, "nestwell: %s (after %d turns)\n", runner->error().c_str(),
                             runner->turns());
                return 1;
            }
            if (runner->state() == LevelRunState::IDLE)
                return 0;
        }
        if (onBoard && inLobby)
            return 0;
        http->WaitForActivity(1);
    }
    std::fprintf(stderr,
                 "nestwell: level %d did not come back to the lobby within %lld frames (now in \"%s\")\n",
                 gid, static_cast<long long>(frameBudget), world.activeSceneName().c_str());
    return 1;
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
    const bool gameStart = scene == kFirstScene || !opt.untilScene.empty() || !opt.decorate.empty();
    GameStartup startup;
    if (gameStart && !startup.Prepare(opt))
        return 1;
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
        if (levelNumber) {
            const int code = RunLevelFromLobby(world, std::stoi(opt.level), opt.frames.value_or(2000000),
                                               opt.acceptOffers);
            world.NotifyApplicationQuit();
            return code;
        }
        if (!opt.decorate.empty()) {
            const int code = LobbyDecorator::Run(world, opt.decorate, opt.frames.value_or(72000));
            world.NotifyApplicationQuit();
            return code;
        }
        if (!opt.untilScene.empty()) {
            const int code = GameStartup::RunUntilScene(world, opt);
            world.NotifyApplicationQuit();
            return code;
        }
        return opt.headless ? RunHeadless(world, opt, scene) : RunWindow(world, opt, scene);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "nestwell: %s\n", e.what());
        return 1;
    }
}
