#include "app/Options.h"

#include <CLI/CLI.hpp>

int ParseOptions(int argc, char** argv, Options& out) {
    CLI::App app{"Nestwell: a match-three board inside a home-decoration game."};
    app.add_flag("--headless", out.headless, "Run without a window (manual display list, silent audio)");
    app.add_option("--screenshot", out.screenshot,
                   "Write a PNG of the screen after the frames of --frames (60 by default)");
    int64_t frames = 0;
    auto* framesOpt =
        app.add_option("--frames", frames, "Run N frames, then exit")->check(CLI::PositiveNumber);
    uint32_t seed = 0;
    auto* seedOpt =
        app.add_option("--seed", seed, "Seed of the random source, so that a run can be replayed");
    app.add_option("--data-dir", out.dataDir, "Folder for the player's data (cache files, preferences)");
    app.add_option("--scene", out.scene, "Open a registered scene by name (for example engine-test)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }
    if (framesOpt->count())
        out.frames = frames;
    if (seedOpt->count())
        out.seed = seed;
    return -1;
}
