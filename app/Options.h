#pragma once
// The command line of `nestwell`. Add a field here and its flag in Options.cpp; nothing else
// needs to change to carry a new option to the game.
#include <cstdint>
#include <optional>
#include <string>

struct Options {
    bool headless = false;
    std::string screenshot;         // PNG written after the run's frames
    std::optional<int64_t> frames;  // run this many frames, then exit
    std::optional<uint32_t> seed;   // the seeded random source
    std::string dataDir;            // the persistent data folder
    std::string scene;              // a registered scene to open instead of the first one

    // Frames before the screenshot: --frames, else 60.
    int64_t screenshotFrame() const { return frames.value_or(60); }
};

// Fills `out` from the command line. Returns -1 to go on, or the exit code when the program should
// stop at once (0 after --help, 2 after a usage error, whose message is already printed).
int ParseOptions(int argc, char** argv, Options& out);
