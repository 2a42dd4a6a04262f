// Memory and the slowest frames of the game's screens over a long headless run, drawn into the
// display list: the login screen, the engine's test scene and the lobby of a player past its
// tutorial. For each it prints the resident set after 3,000 and after all frames (30,000 by
// default), the heap in use at the same points, and the slowest frame with its number and how
// many frames took longer than 5 ms.
//
//   nestwell_bench_memory [--screen login|engine-test|lobby] [--frames N] [--list-slow MS]
//
// --list-slow prints every frame that took longer than MS milliseconds (its number and time), to
// tell a frame that is slow every so often from the machine being busy.
//
// Run one screen per process for a peak RSS of its own (`/usr/bin/time -f %M`). The measured
// frames, and only they, run inside MeasuredFrame, for instruction counts of the frames alone:
//
//   valgrind --tool=callgrind --toggle-collect='*MeasuredFrame*'
//       nestwell_bench_memory --screen lobby --frames 3000   (one command line)
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bench/BenchScreens.h"
#include "spdlog/spdlog.h"

namespace {

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double HeapMegabytes() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

[[gnu::noinline]] void MeasuredFrame(bench::ScreenWorld& world) {
    world.Frame();
}

void Run(bench::BenchScreen screen, long frames, double listSlowMs) {
    bench::ScreenWorld world(screen);
    using Clock = std::chrono::steady_clock;
    double slowestMs = 0, rss3000 = 0, heap3000 = 0;
    long slowestFrame = 0, over5ms = 0;
    for (long i = 1; i <= frames; ++i) {
        const auto start = Clock::now();
        MeasuredFrame(world);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (ms > slowestMs) {
            slowestMs = ms;
            slowestFrame = i;
        }
        if (ms > 5)
            ++over5ms;
        if (listSlowMs > 0 && ms > listSlowMs)
            std::printf("  slow frame %ld: %.2f ms\n", i, ms);
        if (i == 3000) {
            rss3000 = ResidentMegabytes();
            heap3000 = HeapMegabytes();
        }
    }
    std::printf("%-12s %8ld %10.1f %10.1f %10.1f %10.1f %10.2f %8ld %8ld\n", bench::BenchScreenName(screen),
                frames, rss3000, ResidentMegabytes(), heap3000, HeapMegabytes(), slowestMs, slowestFrame,
                over5ms);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<bench::BenchScreen> screens = {
        bench::BenchScreen::LOGIN, bench::BenchScreen::ENGINE_TEST_SCENE, bench::BenchScreen::LOBBY};
    long frames = 30000;
    double listSlowMs = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--frames")) {
            frames = std::atol(argv[i + 1]);
        } else if (!std::strcmp(argv[i], "--list-slow")) {
            listSlowMs = std::atof(argv[i + 1]);
        } else if (!std::strcmp(argv[i], "--screen")) {
            bench::BenchScreen s;
            if (!bench::ParseBenchScreen(argv[i + 1], s)) {
                std::fprintf(stderr, "unknown screen %s (login, engine-test, lobby)\n", argv[i + 1]);
                return 1;
            }
            screens = {s};
        }
    }
    if (frames < 3000)
        frames = 3000;
    spdlog::set_level(spdlog::level::err);
    std::printf("%-12s %8s %10s %10s %10s %10s %10s %8s %8s\n", "screen", "frames", "rss@3000", "rss@end",
                "heap@3000", "heap@end", "slowest", "at", ">5ms");
    std::printf("%-12s %8s %10s %10s %10s %10s %10s %8s %8s\n", "", "", "MB", "MB", "MB", "MB", "ms", "frame",
                "frames");
    for (bench::BenchScreen s : screens) Run(s, frames, listSlowMs);
    return 0;
}
