#pragma once
// The command line of `nestwell`. Add a field here and its flag in Options.cpp; nothing else
// needs to change to carry a new option to the game.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "debug/LobbyDecorator.h"

// One --swap C1,R1:C2,R2: two orthogonally neighbouring cells of the 9 by 9 board.
struct SwapOption {
    int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
};

struct Options {
    bool headless = false;
    std::string screenshot;                // PNG written after the run's frames
    std::optional<int64_t> frames;         // run this many frames, then exit
    std::optional<uint32_t> seed;          // the seeded random source
    std::string dataDir;                   // the persistent data folder
    std::string scene;                     // a registered scene to open instead of the first one
    std::string level;                     // a level record to play on the board scene
    bool autoplay = false;                 // automatic play makes every move
    bool acceptOffers = false;             // automatic play accepts the level's offers (more moves)
    std::vector<SwapOption> swaps;         // played in turn after the first fill (replay)
    bool dump = false;                     // print the board after the first fill and after every turn
    std::string server;                    // the game server's base address; empty: the embedded one
    bool offline = false;                  // the device reports no internet
    std::string untilScene;                // run until this scene is active and has started
    std::vector<std::string> taps;         // with untilScene: objects tapped in turn once it settled
    std::vector<DecorateChoice> decorate;  // headless: choices placed in the lobby's room
    // The platform store stand-in: the key file it signs purchase records with (shared with the
    // game server; default "store_receipt.key" in the data folder, made when missing), how its
    // purchases and its initialisation end headless (in the window the dialog asks), and
    // products bought headless once the lobby has started.
    std::string storeKeyFile;
    std::string storePurchase = "success";  // success, cancel, fail, pending
    std::string storeFailReason = "PaymentDeclined";
    std::string storeInit = "ok";  // ok, PurchasingUnavailable, NoProductsAvailable, AppNotKnown
    std::vector<std::string> buy;
    // The outside services' stand-ins headless: the offers completed at each show of the offer
    // wall (indices), spends of the offer wall that fail, how the social login is answered, and
    // a scripted run of one service through the lobby (offerwall, video or social).
    std::vector<int> offerwallComplete{0};
    bool offerwallFailSpend = false;
    std::string socialLogin = "success";  // success, cancel
    std::string serviceRun;
    // Headless: the season pass walked from the lobby (its season printed, the first reached free
    // step claimed through the track popup and its reward box collected).
    bool seasonPass = false;
    bool league = false;
    std::string leagueView;  // with untilScene: the league view a tester looks at (ranking, result)
    // Headless: the outside services shown in turn, pictures into this folder.
    std::string outsideServices;
    std::optional<int32_t> spin;
    std::string autotest;    // debug builds, headless: FROM:TO played through the lobby
    int repeat = 1;          // with autotest: times the range is played
    int windowWidth = 1280;  // the window's size (and the headless screen's), in pixels
    int windowHeight = 720;

    // Frames before the screenshot: --frames, else 60.
    int64_t screenshotFrame() const { return frames.value_or(60); }
};

// Reads "C1,R1:C2,R2". Answers the empty text, or what is wrong with it.
std::string ParseSwap(const std::string& text, SwapOption& out);

// Reads "WxH" (for example 1280x720): whole numbers of 64 to 8192 pixels each. Answers the empty
// text, or what is wrong with it.
std::string ParseWindowSize(const std::string& text, int& width, int& height);

// Fills `out` from the command line. Returns -1 to go on, or the exit code when the program should
// stop at once (0 after --help, 2 after a usage error, whose message is already printed).
int ParseOptions(int argc, char** argv, Options& out);
