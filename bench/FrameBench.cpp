// The cost of one frame of the board scene drawn into the headless display list (the renderer
// and the UI pass, as in the window, without the pixels): with the board at rest, and during
// automatic play. For comparison, the same automatic play with nothing drawn. Also one drawn
// frame of the lobby of a player past its tutorial.
//
//   nestwell_bench_frame [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/BenchLevels.h"
#include "bench/BenchScreens.h"
#include "board/turn/TurnCompleteController.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/render/RenderSystem.h"
#include "framework/services/TimeManager.h"
#include "spdlog/sinks/stdout_color_sinks.h"
#include "spdlog/spdlog.h"

namespace {

// One level by automatic play in a world of its own; started again whenever it ends.
class BoardWorld {
public:
    BoardWorld(bool draw, bool autoplay) : _draw(draw), _autoplay(autoplay) { Restart(); }
    ~BoardWorld() { Stop(); }

    void Frame() {
        _headless->Step(1);
        ++_frames;
    }
    bool LevelDone() const { return _runner->done(); }
    bool AtRest() const { return _runner->state() == LevelRunState::PLAYING && _runner->TurnSettled(); }
    const engine::DisplayList& List() const { return _headless->displayList(); }

    void Restart() {
        Stop();
        VexaFramework::TimeManager::RemoveAll();
        engine::Random::InitState(1);
        _world = std::make_unique<engine::World>();
        _world->MakeCurrent();
        engine::HeadlessOptions options;
        options.clock = engine::HeadlessClockMode::FreeRunning;
        _headless = std::make_unique<engine::HeadlessBackend>(*_world, options);
        _world->GetService<engine::RenderSystem>()->SetEnabled(_draw);
        // A level with obstacles, covers and specials on the board.
        const auto levels = bench::ShippedLevels();
        LevelRunSettings settings =
            bench::AutoplaySettings(levels[levels.size() > 13 ? 13 : levels.size() - 1]);
        settings.autoplay = _autoplay;
        settings.interactive = true;  // at rest the run waits instead of going idle
        _runner = LevelRunner::Create(std::move(settings));
        // Warm up: the first fill, so that pools and lists have their working size.
        for (int i = 0; i < 2000 && !AtRest(); ++i) Frame();
    }

private:
    void Stop() {
        _runner = nullptr;
        _headless.reset();
        _world.reset();
        VexaFramework::TimeManager::RemoveAll();
    }

    bool _draw, _autoplay;
    std::unique_ptr<engine::World> _world;
    std::unique_ptr<engine::HeadlessBackend> _headless;
    LevelRunner* _runner = nullptr;
    int64_t _frames = 0;
};

void RunFrames(benchmark::State& state, BoardWorld& board) {
    for (auto _ : state) {
        board.Frame();
        if (board.LevelDone()) {
            state.PauseTiming();
            board.Restart();
            state.ResumeTiming();
        }
    }
    state.counters["commands"] = static_cast<double>(board.List().commands.size());
}

void BM_FrameDrawnBoardAtRest(benchmark::State& state) {
    BoardWorld board(true, false);
    RunFrames(state, board);
}

void BM_FrameDrawnDuringAutoplay(benchmark::State& state) {
    BoardWorld board(true, true);
    RunFrames(state, board);
}

void BM_FrameNotDrawnDuringAutoplay(benchmark::State& state) {
    BoardWorld board(false, true);
    RunFrames(state, board);
}

void BM_FrameDrawnLobby(benchmark::State& state) {
    bench::ScreenWorld lobby(bench::BenchScreen::LOBBY);
    for (auto _ : state) lobby.Frame();
    state.counters["commands"] = static_cast<double>(lobby.headless().displayList().commands.size());
}

BENCHMARK(BM_FrameDrawnBoardAtRest)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameDrawnDuringAutoplay)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameNotDrawnDuringAutoplay)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameDrawnLobby)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    spdlog::set_default_logger(spdlog::stderr_color_mt("bench"));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
