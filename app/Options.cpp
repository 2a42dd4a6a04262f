#include "app/Options.h"

#include <CLI/CLI.hpp>

#include <charconv>

namespace {
// A whole number of at least 1, with a plain message otherwise.
std::string AtLeastOne(std::string& text) {
    int64_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < 1)
        return "must be a whole number of 1 or more";
    return {};
}
}  // namespace

int ParseOptions(int argc, char** argv, Options& out) {
    CLI::App app{"Nestwell: a match-three board inside a home-decoration game."};
    app.add_flag("--headless", out.headless,
                 "Run without a window: free-running clock, silent audio, 60 frames unless --frames");
    app.add_option("--screenshot", out.screenshot,
                   "Write a PNG of the screen after the frames of --frames (60 by default)")
        ->type_name("FILE");
    int64_t frames = 0;
    auto* framesOpt = app.add_option("--frames", frames, "Run N frames, then exit")
                          ->type_name("N")
                          ->check(CLI::Validator(AtLeastOne, ""));
    uint32_t seed = 0;
    auto* seedOpt = app.add_option("--seed", seed, "Seed of the random source, so that a run can be replayed")
                        ->type_name("N");
    app.add_option("--data-dir", out.dataDir, "Folder for the player's data (cache files, preferences)")
        ->type_name("DIR");
    app.add_option("--scene", out.scene, "Open a registered scene by name (for example engine-test)")
        ->type_name("NAME");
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
