/*
 * Turns the command line into a filled Options record, or into an exit code with its message
 * already printed. The work has two stages: CLI11 first stores each flag and applies the checks
 * that concern one flag or its needs, then the code after the parse handles text with its own
 * grammar and rules that tie a flag to --headless. ParseSwap, ParseWindowSize and
 * LobbyDecorator::Parse return an error phrase that is empty on success, and ParseOptions puts the
 * program and flag names in front of it. The first failed check ends the call, so the record can
 * be partly filled whenever the result is not -1.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "platform/store/StoreProduct.h"

namespace {
// A whole number of at least 1, with a plain message otherwise.
std::string AtLeastOne(std::string& text) {
    // 64 bits wide to match the frame counter that --frames fills.
    int64_t v = 0;
    // from_chars stops at the first character it cannot use and still reports success, so the end
    // pointer has to be compared too: "12x" reads 12 and stops at the x, which is refused. Empty
    // text and numbers too large for 64 bits come back through ec.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < 1)
        return "must be a whole number of 1 or more";
    // CLI11 takes the empty text from a validator as acceptance; other text becomes the error
    // shown to the user.
    return {};
}
// A whole number from text[begin, end), or none.
bool ReadInt(const std::string& text, size_t begin, size_t end, int& value) {
    // Catches a missing number: in "3,:4,4" the first row would start and end at index 2.
    if (begin >= end)
        return false;
    // The number is written before the trailing characters are checked, so value may have changed
    // even when the answer is false.
    auto [last, ec] = std::from_chars(text.data() + begin, text.data() + end, value);
    // A minus sign is accepted here, so callers have to check the range themselves.
    return ec == std::errc() && last == text.data() + end;
}
}  // namespace

// Finds the three separators first and then reads the four numbers between them. The numbers go
// straight into `out`, so after an error it may hold some or all of the refused values and should
// be dropped. Each error text starts with a verb because the caller prints it right after the flag
// and its value.
std::string ParseSwap(const std::string& text, SwapOption& out) {
    const size_t colon = text.find(':');
    const size_t comma1 = text.find(',');
    // The second comma is searched for only after the colon, so it belongs to the second cell. In
    // "3,4:4,4" the commas are at 1 and 5 and the colon at 3. A further comma ends up inside the
    // last number and makes ReadInt refuse it.
    const size_t comma2 = colon == std::string::npos ? std::string::npos : text.find(',', colon + 1);
    if (colon == std::string::npos || comma1 == std::string::npos || comma1 > colon ||
        comma2 == std::string::npos || !ReadInt(text, 0, comma1, out.c1) ||
        !ReadInt(text, comma1 + 1, colon, out.r1) || !ReadInt(text, colon + 1, comma2, out.c2) ||
        !ReadInt(text, comma2 + 1, text.size(), out.r2))
        return "is not of the form C1,R1:C2,R2 (column and row of two cells, for example 3,4:4,4)";
    // Both indices start at 0, so 8 is the last column and the last row.
    auto onBoard = [](int c, int r) { return c >= 0 && c <= 8 && r >= 0 && r <= 8; };
    if (!onBoard(out.c1, out.r1))
        return "names the cell " + std::to_string(out.c1) + "," + std::to_string(out.r1) +
               ", which is outside the board (columns and rows 0 to 8)";
    if (!onBoard(out.c2, out.r2))
        return "names the cell " + std::to_string(out.c2) + "," + std::to_string(out.r2) +
               ", which is outside the board (columns and rows 0 to 8)";
    // The column and row distances must add up to exactly 1: 3,4 to 4,4 gives 1 + 0, the same cell
    // twice gives 0, and a diagonal step gives 2. The board check comes first, so the differences
    // stay small.
    if (std::abs(out.c1 - out.c2) + std::abs(out.r1 - out.r2) != 1)
        return "names two cells that are not neighbours (a swap is between a cell and the cell to its left, "
               "right, above or below)";
    return {};
}

std::string ParseWindowSize(const std::string& text, int& width, int& height) {
    // Splits at the first x of either case; a second one, as in "1280x720x2", stays in the
    // height's text and is refused there.
    const size_t x = text.find_first_of("xX");
    // Read into locals so that the caller's width and height keep their values when the text is
    // refused.
    int w = 0, h = 0;
    if (x == std::string::npos || !ReadInt(text, 0, x, w) || !ReadInt(text, x + 1, text.size(), h))
        return "is not of the form WxH (width and height in pixels, for example 1280x720)";
    if (w < 64 || h < 64 || w > 8192 || h > 8192)
        return "is outside 64 to 8192 pixels per side";
    width = w;
    height = h;
    return {};
}

int ParseOptions(int argc, char** argv, Options& out) {
    CLI::App app{"Nestwell: a match-three board inside a home-decoration game."};
    app.add_flag("--headless", out.headless,
                 "Run without a window: free-running clock, silent audio, 60 frames unless --frames");
    app.add_option("--screenshot", out.screenshot,
                   "Write a PNG of the screen after the frames of --frames (60 by default), or once the "
                   "scene of --until-scene is reached")
        ->type_name("FILE");
    // Kept apart from out.frames, which must stay unset when the flag is absent: the fallback
    // differs by use, 60 frames for a screenshot and 36000 for the walk to a scene.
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
    // The returned pointer lets later flags declare that they need --level; giving one of them
    // without it is a parse error and ends with code 2.
    auto* levelOpt =
        app.add_option("--level", out.level,
                       "Play this level on the board: a level number from the level cache (through the "
                       "login, the lobby and the level's start and end), or a record file")
            ->type_name("N|FILE");
    app.add_flag("--autoplay", out.autoplay, "Automatic play makes every move")->needs(levelOpt);
    app.add_flag(
           "--accept-offers", out.acceptOffers,
           "Automatic play accepts the level's offers (five more moves for jewels) instead of declining")
        ->needs(levelOpt);
    // CLI11 keeps a reference to this list and fills it during the parse, so it has to live until
    // then. The texts are turned into choices afterwards.
    std::vector<std::string> decorate;
    app.add_option(
        "--decorate", decorate,
        "Headless: place this choice in the lobby's room as a player would (EPISODE:SLOT:VARIANT, "
        "repeat for more), then print each slot's variant and the episode's stars, coins and jewels");
    std::vector<std::string> swaps;
    // One value per flag, so that the list does not swallow the arguments that follow it.
    app.add_option("--swap", swaps,
                   "Play this swap after the first fill; repeat for more, played in turn (replay)")
        ->type_name("C1,R1:C2,R2")
        ->allow_extra_args(false)
        ->needs(levelOpt);
    app.add_flag("--dump", out.dump, "Print the board after the first fill and after every turn")
        ->needs(levelOpt);
    app.add_option("--server", out.server,
                   "The game server's base address (http://HOST:PORT); without it the game starts its own")
        ->type_name("URL");
    app.add_flag("--offline", out.offline, "The device reports no internet connection");
    auto* untilOpt =
        app.add_option(
               "--until-scene", out.untilScene,
               "Run until this scene is active and its entry has finished (presses the login screen's "
               "start button), then print the frames and seconds it took; in the window too")
            ->type_name("NAME");
    app.add_option("--tap", out.taps,
                   "Once the scene of --until-scene has settled, tap the object of this name (a button, or "
                   "slot:N for the room's slot N) through the event system and give what it opens 1 s; "
                   "repeat for more, tapped in turn, before the screenshot")
        ->type_name("NAME")
        ->allow_extra_args(false)
        ->needs(untilOpt);
    app.add_option("--league-view", out.leagueView,
                   "Once the lobby of --until-scene _2_Lobby has settled, ask the server for the league and "
                   "show its ranking popup (ranking) or claim the ended season's result and go through the "
                   "result popup and the reward box (result), printing what they show; --screenshot takes "
                   "the popup (and the opened box as FILE-box)")
        ->check(CLI::IsMember({"ranking", "result"}))
        ->needs(untilOpt);
    // Left empty when not given. GameStartup::Prepare then tries the environment variable and last
    // the file in the data folder, so this flag wins over both.
    app.add_option("--store-key-file", out.storeKeyFile,
                   "The key the platform store signs purchase records with, shared with the game server "
                   "(default: store_receipt.key in the data folder, made when missing; also "
                   "NESTWELL_STORE_RECEIPT_KEY_FILE)")
        ->type_name("FILE");
    // The list matters because InstallBilling falls back to success for a word it cannot parse; a
    // new outcome has to be added here as well as to that parser.
    app.add_option("--store-purchase", out.storePurchase,
                   "How the platform store ends a purchase: success (paid, with a signed record), cancel, "
                   "fail (with --store-fail-reason) or pending (paid at the next start); in the window "
                   "the confirm dialog asks first")
        ->check(CLI::IsMember({"success", "cancel", "fail", "pending"}));
    app.add_option("--store-fail-reason", out.storeFailReason,
                   "The reason of a failed purchase (PaymentDeclined, ProductUnavailable, SignatureInvalid, "
                   "DuplicateTransaction, Unknown, ...)");
    app.add_option("--store-init", out.storeInit,
                   "How the platform store's initialisation ends: ok, or fails with PurchasingUnavailable, "
                   "NoProductsAvailable or AppNotKnown")
        ->check(CLI::IsMember({"ok", "PurchasingUnavailable", "NoProductsAvailable", "AppNotKnown"}));
    app.add_flag(
        "--season-pass", out.seasonPass,
        "Headless: once the lobby has its season, print it, claim the first reached free step through "
        "the track popup, collect its reward box and print the balances");
    app.add_flag("--league", out.league,
                 "Headless: follow the league in the lobby (its state, the invitation, the ranking after a "
                 "press of its button) and print a line per step");
    app.add_option("--buy", out.buy,
                   "Headless: once the lobby has started, buy this store product id through the purchase "
                   "flow (repeat for more), then print each outcome and the balances")
        ->type_name("PRODUCT_ID")
        ->allow_extra_args(false);
    app.add_option("--offerwall-complete", out.offerwallComplete,
                   "Headless: the offers (0 to 2) the player completes each time the offer wall is shown "
                   "(default 0; -1 completes none)")
        ->type_name("INDEX")
        ->allow_extra_args(false);
    app.add_flag("--offerwall-fail-spend", out.offerwallFailSpend,
                 "The offer wall's provider fails every spend (its balance stays)");
    // Prepare treats every word but "cancel" as success, so a misspelt word has to be stopped
    // here.
    app.add_option("--social-login", out.socialLogin, "Headless: how the social login is answered")
        ->check(CLI::IsMember({"success", "cancel"}));
    app.add_option("--service-run", out.serviceRun,
                   "Headless: once the lobby has started, use an outside service as a player would and print "
                   "what the server paid or bound: offerwall (open the wall, complete the offers, close it), "
                   "video (the lobby's video jewel) or social (log in from the option popup, which restarts "
                   "the game)")
        ->check(CLI::IsMember({"offerwall", "video", "social"}));
    app.add_option("--outside-services", out.outsideServices,
                   "Headless: in the lobby, run the episode clear's review and share, the cross promotion "
                   "(and an unsafe link refused), the support page and the notification list in turn, "
                   "printing what each did and writing a picture of each into DIR")
        ->type_name("DIR");
    // Zero is allowed and differs from leaving the flag out, since the field is optional.
    app.add_option("--spin", out.spin,
                   "Headless: once the lobby has started, print the party-time and piggy-bank state, then "
                   "spin the lucky wheel N times (a battery each) and print each prize and the balances")
        ->type_name("N")
        ->check(CLI::Range(0, 1000));
#if NESTWELL_DEBUG_TOOLS
    // Only the flags depend on the debug build; the fields exist in both, so the check on
    // out.autotest below compiles either way.
    auto* autotestOpt =
        app.add_option("--autotest", out.autotest,
                       "Headless: through the lobby's test menu and the auto-test lobby, play levels FROM to "
                       "TO by automatic play (one line per level, then a summary; --seed S seeds the first "
                       "run, each next run one more)")
            ->type_name("FROM:TO");
    app.add_option("--repeat", out.repeat, "With --autotest: play the range N times")
        ->type_name("N")
        ->check(CLI::Validator(AtLeastOne, ""))
        ->needs(autotestOpt);
#endif
    std::string windowSize;
    app.add_option("--window-size", windowSize,
                   "The window's size (and the headless screen's), 1280x720 by default")
        ->type_name("WxH");
    // CLI11 reports --help by an exception as well as real errors. exit() prints the fitting text
    // and gives 0 for help, while the library's various error codes are all folded into 2.
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }
    if (framesOpt->count())
        out.frames = frames;
    // rfind with position 0 can match only at the start, so this is a prefix test. Trailing
    // slashes are accepted, because Prepare strips them.
    if (!out.server.empty() && out.server.rfind("http://", 0) != 0 && out.server.rfind("https://", 0) != 0) {
        std::fprintf(stderr, "nestwell: --server %s is not an http:// or https:// address\n",
                     out.server.c_str());
        return 2;
    }
    // Without the flag the defaults in Options, 1280 by 720, stay as they are.
    if (!windowSize.empty())
        if (std::string error = ParseWindowSize(windowSize, out.windowWidth, out.windowHeight);
            !error.empty()) {
            std::fprintf(stderr, "nestwell: --window-size %s %s\n", windowSize.c_str(), error.c_str());
            return 2;
        }
    // Tests whether the flag was given, not its value, so that --seed 0 counts as a seed.
    if (seedOpt->count())
        out.seed = seed;
    for (const std::string& text : decorate) {
        DecorateChoice choice;
        if (std::string error = LobbyDecorator::Parse(text, choice); !error.empty()) {
            std::fprintf(stderr, "nestwell: --decorate %s %s\n", text.c_str(), error.c_str());
            return 2;
        }
        out.decorate.push_back(choice);
    }
    // Runs on the default reason too. Without it, InstallBilling would quietly replace an unknown
    // reason with PaymentDeclined.
    if (!platform::ParsePurchaseFailureReason(out.storeFailReason)) {
        std::fprintf(stderr, "nestwell: --store-fail-reason %s is not a purchase failure reason\n",
                     out.storeFailReason.c_str());
        return 2;
    }
    // This and the similar checks below wait until the parse is over, so --headless may stand
    // before or after the flag that needs it.
    if (!out.serviceRun.empty() && !out.headless) {
        std::fprintf(stderr, "nestwell: --service-run runs headless: add --headless\n");
        return 2;
    }
    if (out.seasonPass && !out.headless) {
        std::fprintf(stderr, "nestwell: --season-pass runs headless: add --headless\n");
        return 2;
    }
    if (out.league && !out.headless) {
        std::fprintf(stderr, "nestwell: --league runs headless: add --headless\n");
        return 2;
    }
    if (!out.outsideServices.empty() && !out.headless) {
        std::fprintf(stderr, "nestwell: --outside-services runs headless: add --headless\n");
        return 2;
    }
    if (!out.buy.empty() && !out.headless) {
        std::fprintf(stderr, "nestwell: --buy runs headless: add --headless\n");
        return 2;
    }
    // Asks whether a count was given, so --spin 0 without --headless is refused as well.
    if (out.spin && !out.headless) {
        std::fprintf(stderr, "nestwell: --spin runs headless: add --headless\n");
        return 2;
    }
    if (!out.autotest.empty() && !out.headless) {
        std::fprintf(stderr, "nestwell: --autotest runs headless: add --headless\n");
        return 2;
    }
    // Looks at the converted choices, so it has to come after the loop that fills out.decorate.
    if (!out.decorate.empty() && !out.headless) {
        std::fprintf(stderr, "nestwell: --decorate runs headless: add --headless\n");
        return 2;
    }
    // Keeps the order of the command line, which is the order the swaps are played in. Each text
    // gets a fresh SwapOption, so nothing carries over from one to the next.
    for (const std::string& text : swaps) {
        SwapOption swap;
        if (std::string error = ParseSwap(text, swap); !error.empty()) {
            std::fprintf(stderr, "nestwell: --swap %s %s\n", text.c_str(), error.c_str());
            return 2;
        }
        out.swaps.push_back(swap);
    }
    // Cannot be mistaken for an exit code, since the early returns give only 0 or 2.
    return -1;
}
