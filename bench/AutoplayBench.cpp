// Plays every shipped level headless by automatic play on the free-running clock, with nothing
// drawn, and prints how fast the board runs: simulated seconds per wall-clock second, turns per
// wall-clock second, and the mean cost of one fixed step and of one frame.
//
//   nestwell_bench_autoplay [--seed N] [--repeat N] [--level FILE]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "bench/BenchLevels.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/io/Assets.h"
#include "engine/render/RenderSystem.h"
#include "framework/services/TimeManager.h"
#include "level/flow/LevelResultChecker.h"
#include "spdlog/sinks/stdout_color_sinks.h"
#include "spdlog/spdlog.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

struct Figures {
    double simulated = 0;  // game seconds from the level's start to its result
    double wall = 0;       // wall-clock seconds of the frame loop
    double build = 0;      // wall-clock seconds of building the scene and starting the level
    double fixedWall = 0;  // wall-clock seconds inside fixed steps
    int64_t fixedSteps = 0;
    int64_t frames = 0;
    int64_t turns = 0;
    int successes = 0, failures = 0, stuck = 0;

    void Add(const Figures& o) {
        simulated += o.simulated;
        wall += o.wall;
        build += o.build;
        fixedWall += o.fixedWall;
        fixedSteps += o.fixedSteps;
        frames += o.frames;
        turns += o.turns;
        successes += o.successes;
        failures += o.failures;
        stuck += o.stuck;
    }
};

Figures PlayOnce(const std::filesystem::path& level, int32_t seed) {
    VexaFramework::TimeManager::RemoveAll();
    engine::Random::InitState(seed);
    engine::FreeRunningClock clock;
    engine::World world{&clock};
    world.MakeCurrent();
    world.GetService<engine::RenderSystem>()->SetEnabled(false);
    LevelRunSettings settings = bench::AutoplaySettings(level);

    Figures f;
    const Clock::time_point built0 = Clock::now();
    LevelRunner* runner = LevelRunner::Create(std::move(settings));
    f.build = Seconds(Clock::now() - built0);

    // The time between the start of a frame's fixed steps and the end of each one. Added last, so
    // that the services' own after-step work counts in the step.
    Clock::time_point last;
    const engine::HookId startHook =
        world.AddHook(engine::FramePhase::Input, [&last] { last = Clock::now(); });
    const engine::HookId stepHook = world.AddHook(engine::FramePhase::AfterFixedStep, [&] {
        const Clock::time_point now = Clock::now();
        f.fixedWall += Seconds(now - last);
        ++f.fixedSteps;
        last = now;
    });
    const Clock::time_point run0 = Clock::now();
    const int64_t maxFrames = 60 * 60 * 30;  // half an hour of game time
    while (!runner->done() && f.frames < maxFrames) {
        world.RunFrame();
        ++f.frames;
    }
    f.wall = Seconds(Clock::now() - run0);
    world.RemoveHook(startHook);
    world.RemoveHook(stepHook);
    f.simulated = runner->state() == LevelRunState::FINISHED ? runner->simulatedSeconds() : world.time().time;
    f.turns = runner->turns();
    if (runner->state() == LevelRunState::FINISHED)
        (runner->result() == CURRENT_LEVEL_RESULT::SUCCESS ? f.successes : f.failures) = 1;
    else
        f.stuck = 1;
    VexaFramework::TimeManager::RemoveAll();
    return f;
}

void PrintRow(const char* name, const Figures& f) {
    std::printf("%-16s %4lld %8.1f %8.4f %8.0fx %9.0f %8lld %8.2f %8.2f %8.2f\n", name,
                static_cast<long long>(f.turns), f.simulated, f.wall, f.wall > 0 ? f.simulated / f.wall : 0.0,
                f.wall > 0 ? static_cast<double>(f.turns) / f.wall : 0.0,
                static_cast<long long>(f.fixedSteps),
                f.fixedSteps ? 1e6 * f.fixedWall / static_cast<double>(f.fixedSteps) : 0.0,
                f.frames ? 1e6 * f.wall / static_cast<double>(f.frames) : 0.0, 1e3 * f.build);
}

}  // namespace

int main(int argc, char** argv) {
    spdlog::set_default_logger(spdlog::stderr_color_mt("bench"));
    int32_t seed = 1;
    int repeat = 3;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--seed") && i + 1 < argc)
            seed = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--repeat") && i + 1 < argc)
            repeat = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--level") && i + 1 < argc)
            only = argv[++i];
        else {
            std::fprintf(stderr, "usage: %s [--seed N] [--repeat N] [--level FILE]\n", argv[0]);
            return 2;
        }
    }
    // The runs keep what the game saves (the must-send reports of the level ends, the options)
    // in a folder of their own, so that what another run of the game left in the player's folder
    // cannot change the turns played.
    const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() /
        ("nestwell-bench-" + std::to_string(static_cast<long long>(getpid())));
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    engine::Assets::SetPersistentDataPath(dataDir);
    std::vector<std::filesystem::path> levels = bench::ShippedLevels();
    if (!only.empty())
        levels = {only};

    std::printf("automatic play, free-running clock, nothing drawn, seed %d, %d run(s) per level\n", seed,
                repeat);
    std::printf("%-16s %4s %8s %8s %9s %9s %8s %8s %8s %8s\n", "level", "turn", "sim s", "wall s", "speed",
                "turns/s", "steps", "step us", "frame us", "build ms");
    Figures total;
    for (const auto& level : levels) {
        Figures sum;
        for (int r = 0; r < repeat; ++r) sum.Add(PlayOnce(level, seed));
        PrintRow(level.stem().string().c_str(), sum);
        total.Add(sum);
    }
    PrintRow("all", total);
    std::printf("\nsimulated seconds per wall-clock second: %.0f\n", total.simulated / total.wall);
    std::printf("turns per wall-clock second:             %.0f\n",
                static_cast<double>(total.turns) / total.wall);
    std::printf("mean cost of one fixed step:             %.2f us (%lld steps)\n",
                1e6 * total.fixedWall / static_cast<double>(total.fixedSteps),
                static_cast<long long>(total.fixedSteps));
    std::printf("mean cost of one frame:                  %.2f us\n",
                1e6 * total.wall / static_cast<double>(total.frames));
    std::printf("levels won %d, lost %d, stopped %d\n", total.successes, total.failures, total.stuck);
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
    return 0;
}
