// A cold start headless to the lobby against the embedded server, as `nestwell --headless
// --until-scene _2_Lobby` runs it in a fresh data folder: frames, simulated and wall seconds, the
// wall time of each step, and the time to save the six cache files and the must-send store when
// nothing in them changed.
//
//   nestwell_bench_startup [--repeat N] [--saves N]
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "app/GameStartup.h"
#include "data/DataManager.h"
#include "data/bundles/AssetBundleDataManager.h"
#include "data/scenes/LoginScene.h"
#include "data/scenes/SceneController.h"
#include "engine/core/World.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/io/Assets.h"
#include "engine/io/HttpClient.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "framework/services/CrashManager.h"
#include "net/NetworkClient.h"
#include "spdlog/spdlog.h"

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

// Times are in seconds, and -1 marks a step that was not seen. The fields data, version and lobby
// count from the start of the scene load; login, episodeInfo and bundle are the length of one
// step. With the login ready at 1.2, answered at 1.5, the career progress at 1.9 and the bundle at
// 2.0, they hold 0.3, 0.4 and 0.1.
struct StepTimes {
    double data = -1, server = 0, version = -1, login = -1, episodeInfo = -1, bundle = -1, lobby = -1;
    int64_t frames = 0;
    double simulated = 0;
};

StepTimes ColdStart(const std::filesystem::path& dataDir) {
    // An empty folder is what makes the start cold, so it is cleared before Assets gets the path
    // and before Prepare runs.
    std::filesystem::remove_all(dataDir);
    engine::Assets::SetPersistentDataPath(dataDir);
    StepTimes t;
    Options options;
    GameStartup startup;
    if (!startup.Prepare(options))
        std::exit(1);
    // GameStartup measures this itself during Prepare, before the clock below starts, so the wall
    // time to the lobby does not include it.
    t.server = startup.serverStartSeconds();
    {
        // The inner scope destroys the backend and then the world before startup.Shutdown() runs.
        engine::World world;
        startup.Install(world);
        engine::HeadlessOptions ho;
        ho.clock = engine::HeadlessClockMode::FreeRunning;
        ho.realFonts = false;
        engine::HeadlessBackend headless(world, ho);
        const auto start = Clock::now();
        world.LoadScene("_0_Init");
        auto http = world.GetService<engine::HttpClient>();
        bool pressed = false;
        double loginPressedAt = -1, careerAt = -1;
        // The frame cap ends a run that never reaches the lobby; its row is still printed, with -1
        // as wall time.
        while (t.frames < 36000) {
            headless.Step(1);
            ++t.frames;
            auto* login = world.FindObjectOfType<LoginScene>();
            if (login) {
                // Each "< 0" test keeps the first frame on which a step was seen done. The state
                // is polled after a Step, so a time is no finer than one pass of this loop.
                if (t.data < 0 && DataManager::Instance()->IsReady())
                    t.data = Since(start);
                if (t.version < 0 && (login->flags() & LoginScene::VersionChecked))
                    t.version = Since(start);
                // Once pressed is set the point stays empty, so the button is tapped a single
                // time, on the first frame that offers a tap point.
                if (std::optional<engine::Vector2> point =
                        pressed ? std::nullopt : login->startButtonTapPoint()) {
                    headless.Tap(*point);
                    pressed = true;
                }
                if (loginPressedAt < 0 && login->IsReadyToStartLogin())
                    loginPressedAt = Since(start);
                if (t.login < 0 && login->loginAnswered)
                    t.login = Since(start) - loginPressedAt;
                if (careerAt < 0 && login->careerProgressAnswered) {
                    careerAt = Since(start);
                    // Takes the login's share out of the time since the login was ready, so it
                    // needs t.login, which the test above sets first even when both answers show
                    // on the same frame.
                    t.episodeInfo = careerAt - loginPressedAt - t.login;
                }
                if (t.bundle < 0 && login->episodeBundleAnswered)
                    t.bundle = Since(start) - careerAt;
            }
            // The scene name alone is not enough: the run counts as finished when the switch has
            // ended too.
            if (world.activeSceneName() == "_2_Lobby" && !VexaFramework::SceneController::IsSwitching()) {
                t.lobby = Since(start);
                break;
            }
            http->WaitForActivity(1);
        }
        t.simulated = world.time().time;
        // Focus loss writes the caches and the store, and leaves the services usable for the next run.
        world.NotifyApplicationFocus(false);
    }
    startup.Shutdown();
    return t;
}

// Works on the folder a finished run left behind. The result is the mean of one pair of saves: 50
// pairs in 0.1 s give 0.002, printed as 2.000 ms.
double SaveSeconds(const std::filesystem::path& dataDir, int saves) {
    engine::Assets::SetPersistentDataPath(dataDir);
    engine::World world;
    DataManager::Instance()->InitAllData();
    auto* client = VexaFramework::Network::NetworkClient::Instance();
    // The first save of a run writes every file; the ones timed find nothing changed.
    DataManager::Instance()->WriteAllFiles();
    client->SaveUnsentMessagesToFile();
    const auto start = Clock::now();
    for (int i = 0; i < saves; ++i) {
        DataManager::Instance()->WriteAllFiles();
        client->SaveUnsentMessagesToFile();
    }
    return Since(start) / saves;
}

}  // namespace

int main(int argc, char** argv) {
    int repeat = 3, saves = 50;
    // Arguments are read in pairs. An unknown flag is skipped with its value, and a last flag
    // without a value is ignored, so "--repeat 5 --saves" keeps 50 saves.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--repeat"))
            repeat = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--saves"))
            saves = std::atoi(argv[i + 1]);
    }
    spdlog::set_level(spdlog::level::err);
    // The process id keeps two benches running at once out of each other's folders.
    const auto root =
        std::filesystem::temp_directory_path() / ("nestwell-bench-startup-" + std::to_string(::getpid()));
    std::printf("%-5s %7s %8s %8s | %8s %8s %8s %8s %8s %8s\n", "run", "frames", "sim s", "wall s", "data",
                "server", "version", "login", "episode", "bundle");
    // The run folders stay until the end because SaveSeconds needs run1 after the loop.
    for (int run = 1; run <= repeat; ++run) {
        const StepTimes t = ColdStart(root / ("run" + std::to_string(run)));
        std::printf("%-5d %7lld %8.3f %8.3f | %8.4f %8.4f %8.4f %8.4f %8.4f %8.4f\n", run,
                    static_cast<long long>(t.frames), t.simulated, t.lobby, t.data, t.server, t.version,
                    t.login, t.episodeInfo, t.bundle);
    }
    const double save = SaveSeconds(root / "run1", saves);
    std::printf("save of the unchanged six cache files and must-send store: %.3f ms (mean of %d)\n",
                save * 1000, saves);
    std::filesystem::remove_all(root);
    return 0;
}
