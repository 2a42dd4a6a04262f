// Level records come from the server, so a bad one must never bring the game down: the reader
// either rejects it with a DataError that names the field, or accepts it, and then the board
// builds from it and automatic play takes it to an end without a crash or a hang. The records
// here are the shipped levels with seeded faults written into them, and a table of hand-written
// bad records.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>
#include "NestwellPaths.h"

#include <nlohmann/json.hpp>

#include "DebugFixture.h"
#include "data/defines/DataError.h"
#include "data/defines/JsonReader.h"
#include "debug/LevelRunner.h"
#include "engine/render/RenderSystem.h"
#include "level/flow/LevelDataParser.h"

namespace debugtest {
namespace {

using nlohmann::json;

// Fields whose values are texts. Mutate picks evenly among them, and the name it picks goes into
// `touched`, so each must match what the reader puts in a DataError before any "[index]".
const char* const kLayers[] = {
    "tile",      "tile_cover_data", "block_data", "block_cover_data", "general_generator",
    "drop_rate", "drop_block_data", "goal_data"};
// Fields that MutateHeader removes or overwrites with a value from its own list; they never go
// through the text faults.
const char* const kHeader[] = {"move",         "game_mode",  "gid", "bringdown_max_count",
                               "star_point_1", "isHardLevel"};

// Reads every ".json" file directly in the levels folder; subfolders are not searched.
std::vector<json> ShippedRecords() {
    std::vector<std::filesystem::path> paths;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(NESTWELL_CONTENT_DIR) / "levels"))
        if (entry.path().extension() == ".json")
            paths.push_back(entry.path());
    // directory_iterator gives no fixed order. The seeded test picks records by index and the
    // others take the first and the eighth, so without the sort the same seed could mean other
    // cases.
    std::sort(paths.begin(), paths.end());
    std::vector<json> out;
    for (const auto& path : paths) out.push_back(JsonReader::ReadFile(path));
    return out;
}

// The seeded fault writer. Every choice goes through `rng`, so a seed gives the same records.
class Mutator {
public:
    // The whole sequence of faults follows from this one seed and the order of the Pick calls. An
    // extra draw anywhere changes every fault after it.
    explicit Mutator(uint32_t seed) : _rng(seed) {}

    // Gives 0 to n - 1. `n` must be at least 1, because the distribution needs its lower bound no
    // higher than its upper one; the callers pass sizes that are never 0.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(_rng); }

    // One fault in `record`; returns the field it touched.
    std::string Mutate(json& record) {
        // One fault in five goes to a header field, the rest to a layer.
        if (Pick(5) == 0) {
            const std::string field = kHeader[Pick(std::size(kHeader))];
            MutateHeader(record, field);
            return field;
        }
        const std::string field = kLayers[Pick(std::size(kLayers))];
        // One layer fault in twelve replaces the text with another JSON type. With the draw above
        // that is 4/5 * 1/12, or one fault in fifteen.
        if (Pick(12) == 0) {
            record[field] = WrongType();
            return field;
        }
        // An earlier fault in the same record may have left a number or an array here, and
        // get<std::string>() would throw on it. Such a field, or a missing one, is mutated from
        // the empty text instead.
        std::string text = record.contains(field) && record[field].is_string()
                               ? record[field].get<std::string>()
                               : std::string();
        MutateText(text);
        // Assigning through the key also creates the field when the record had none, so a fault
        // can add a layer.
        record[field] = text;
        return field;
    }

private:
    // Any JSON type but a string, so that the reader's type check is what meets it.
    json WrongType() {
        switch (Pick(6)) {
            case 0:
                return nullptr;
            case 1:
                return 7;
            case 2:
                return 2.5;
            case 3:
                return json::array({"b1", 2});
            case 4:
                return json::object({{"b1", 2}});
            default:
                return true;
        }
    }

    // One time in eight the field is removed, which does nothing if it is already absent.
    // Otherwise it gets a value that may even be valid for it, such as 3 moves, so header faults
    // feed the accepted side too.
    void MutateHeader(json& record, const std::string& field) {
        // Wrong types, fractions and numbers at and past the 32-bit limits. The lowest one is
        // written as -2147483647 - 1 because 2147483648 does not fit an int, so its negation would
        // be a wider type.
        const json values[] = {"20", 20.5, nullptr,    json::array({1}), json::object(),   false, -1,
                               0,    4,    2147483647, -2147483647 - 1,  int64_t{1} << 40, 1e12,  99,
                               1,    "",   3};
        if (Pick(8) == 0)
            record.erase(field);
        else
            record[field] = values[Pick(std::size(values))];
    }

    // Digit strings around the limits (2147483648 is one past the largest int32_t, the twenty
    // nines are past 64 bits) and forms that a lenient parser would take or read in part: a plus
    // sign, a leading space, an exponent, a hex prefix.
    std::string Number() {
        const char* numbers[] = {"9",  "10",         "99",        "-1",         "-0",
                                 "+3", "2147483648", "999999999", "1000000000", "99999999999999999999",
                                 "0",  "00",         "1e3",       " 1",         "0x10",
                                 "",   "\xc3\xa9"};
        return numbers[Pick(std::size(numbers))];
    }

    // Keeps empty parts, so "a//b" gives three parts and "" gives one. The result is therefore
    // never empty, which Pick relies on, and Join with the same separator restores the text
    // exactly.
    static std::vector<std::string> SplitKeep(const std::string& text, char sep) {
        std::vector<std::string> parts;
        std::size_t start = 0;
        while (true) {
            const std::size_t end = text.find(sep, start);
            parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos)
                return parts;
            start = end + 1;
        }
    }
    static std::string Join(const std::vector<std::string>& parts, char sep) {
        std::string out;
        // The separator goes before every part but the first; an empty list gives an empty text.
        for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? std::string(1, sep) : "") + parts[i];
        return out;
    }

    // A fault in one part of one entry: a number out of range, a wrong hit-point digit, a
    // non-digit, an empty part.
    void MutatePart(std::string& entry) {
        // An entry such as "0_0_tsp" splits into column, row and code, and just one of them is
        // changed. An entry without '_' is a single part.
        std::vector<std::string> parts = SplitKeep(entry, '_');
        std::string& part = parts[static_cast<std::size_t>(Pick(static_cast<int>(parts.size())))];
        switch (Pick(5)) {
            case 0:
                part = Number();
                break;
            case 1:
                // A last digit becomes 0, 9, 8 or 7, so "ot3" may turn into "ot9" or "ot0"; a part
                // with no final digit gets a number appended. The cast is needed because
                // std::isdigit is undefined for a negative char, which bytes of UTF-8 text can be.
                if (!part.empty() && std::isdigit(static_cast<unsigned char>(part.back())))
                    part.back() = "0987"[Pick(4)];
                else
                    part += Number();
                break;
            case 2:
                // Overwrites one byte. A separator written here splits the entry differently when
                // the reader parses it, and a byte inside a multi-byte character leaves invalid
                // UTF-8, which Text() later replaces.
                if (!part.empty())
                    part[static_cast<std::size_t>(Pick(static_cast<int>(part.size())))] =
                        "x_/|.-\x01"[Pick(7)];
                break;
            case 3:
                part.clear();
                break;
            default:
                // Doubles the part: "b1" becomes "b1b1" and "10" becomes "1010".
                part += part;
                break;
        }
        entry = Join(parts, '_');
    }

    void MutateText(std::string& text) {
        // Three draws in five split at '/'. A separator that does not occur in the text leaves it
        // as one entry, and then the fault hits the whole layer.
        const char seps[] = {'/', '/', '/', '|', '_'};
        const char sep = seps[Pick(std::size(seps))];
        std::vector<std::string> entries = SplitKeep(text, sep);
        // An index into the current entries. There is always at least one, since SplitKeep never
        // returns an empty list and each case adds or removes only after it has drawn.
        const auto any = [&] { return static_cast<std::size_t>(Pick(static_cast<int>(entries.size()))); };
        switch (Pick(10)) {
            case 0:
                // Removing the sole entry leaves an empty list, which Join turns into an empty
                // text.
                entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(any()));
                break;
            case 1: {
                const std::size_t i = any();
                // Duplicates an entry in front of itself. Passing an element of the same vector is
                // allowed for this form of insert, even when the storage moves.
                entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(i), entries[i]);
                break;
            }
            case 2:
                // Both draws may give the same index, so this fault can leave the record as it
                // was.
                std::swap(entries[any()], entries[any()]);
                break;
            case 3:
            case 4:
                MutatePart(entries[any()]);
                break;
            case 5:
                // Inserts an entry of zero to two separators, chosen apart from `sep`. With '/'
                // for both, inserting "//" between a and b gives "a////b": three empty entries,
                // which move every later cell of the block layer by three.
                entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(any()),
                               std::string(Pick(3), "/_|"[Pick(3)]));
                break;
            case 6:
                entries.assign(1, "");
                break;
            case 7: {
                // Very long: the text many times over, or one enormous entry.
                if (Pick(2) == 0) {
                    // The copy is needed because insert must not be given iterators into the
                    // vector it grows. Forty copies on top of the original turn 81 entries into
                    // 3321.
                    const std::vector<std::string> copy = entries;
                    for (int k = 0; k < 40; ++k) entries.insert(entries.end(), copy.begin(), copy.end());
                } else {
                    entries[any()] = std::string(20000, "b1x_"[Pick(4)]);
                }
                break;
            }
            case 8:
                // The two draws are independent, so the entry written to may be replaced by a
                // prefixed copy of another one. The prefixes are valid UTF-8 of two and three
                // bytes and reach the reader unchanged.
                entries[any()] = (Pick(2) ? "\xc3\xa9" : "\xe2\x80\x8f") + entries[any()];
                break;
            default:
                // Appends a copy of some entry with one more '_' part than it had.
                entries.push_back(entries[any()] + "_" + Number());
                break;
        }
        text = Join(entries, sep);
    }

    std::mt19937 _rng;
};

// `level` is to be used only when `accepted` is true: a record that parses but fails Validate
// leaves it filled. `error` and `field` are set only on rejection.
struct Outcome {
    bool accepted = false;
    std::string error;  // what() of the DataError
    std::string field;
    LevelData level;
};

// The record as the server's text: bytes that are no UTF-8 (a fault may cut a character) arrive
// replaced.
std::string Text(const json& record) {
    // ensure_ascii is false, so non-ASCII text stays as raw UTF-8. The default error handler would
    // throw on invalid bytes, and the test would then fail in the writer before the reader saw the
    // record.
    return record.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Reads and checks `record` from its text as the game does before it enters the board scene.
// Anything other than a DataError escaping here is a fault of the reader.
Outcome Read(const json& record) {
    Outcome out;
    try {
        // Parsing, conversion and validation share one try block, so a DataError from any of them
        // counts as a rejection. `accepted` is set last, after all three have passed.
        out.level = LevelData::FromJson(JsonReader::ParseText(Text(record), "server"), "server");
        LevelDataParser::Validate(out.level, Content());
        out.accepted = true;
    } catch (const DataError& e) {
        out.error = e.field() + ": " + e.reason();  // what() would end at a NUL of the record
        out.field = e.field();
    }
    return out;
}

// The field a DataError names, without the entry index ("tile[3]" -> "tile").
std::string FieldRoot(const std::string& field) {
    // Without a '[' find returns npos and substr keeps the whole name, so "goal_data" passes
    // through unchanged.
    return field.substr(0, field.find('['));
}

// `done` false means that the frame cap was reached; `state` is then just where the run stood.
struct PlayOutcome {
    bool done = false;
    LevelRunState state{};
    std::string error;
};

// Builds the board for an accepted record and lets automatic play make every move, in a world of
// its own, for at most `maxFrames` frames (a record may ask for more moves than that allows).
PlayOutcome Play(const LevelData& level, int32_t seed, int64_t maxFrames = 30000) {
    // A static call that belongs to no world, so it is made before the run and again after it to
    // keep one run's entries out of the next.
    VexaFramework::TimeManager::RemoveAll();
    // Seeded before the world and the runner exist, so that draws made while the board is built
    // repeat as well.
    engine::Random::InitState(seed);
    // Declared before the world, which is given its address, so the clock is destroyed after it.
    engine::FreeRunningClock clock;
    engine::World world{&clock};
    // LevelRunner::Create is given no world, so the current one has to be set first.
    world.MakeCurrent();
    world.GetService<engine::RenderSystem>()->SetEnabled(false);
    LevelRunSettings settings;
    settings.level = level;
    settings.content = &Content();
    settings.autoplay = true;
    settings.message = false;
    settings.appear = false;
    settings.turnTimeout = 60;
    settings.output = [](const std::string&) {};
    LevelRunner* runner = LevelRunner::Create(std::move(settings));
    for (int64_t i = 0; i < maxFrames && !runner->done(); ++i) world.RunFrame();
    // The state and the error text are copied out while the world still exists; nothing that
    // points into it leaves this function.
    PlayOutcome out{runner->done(), runner->state(), runner->error()};
    VexaFramework::TimeManager::RemoveAll();
    return out;
}

// A finished level, or automatic play that stopped and said why; never idle under automatic play.
void ExpectEnded(const PlayOutcome& run, const std::string& what) {
    // ASSERT leaves only this helper, so the calling loop goes on with its next record after a run
    // that did not end.
    ASSERT_TRUE(run.done) << what << ": no end within the frame cap";
    EXPECT_TRUE(run.state == LevelRunState::FINISHED || run.state == LevelRunState::STUCK) << what;
    if (run.state == LevelRunState::STUCK) {
        EXPECT_FALSE(run.error.empty()) << what;
    }
}

// Sets the block layer's entry of one cell (column-major, 81 entries).
void SetCell(json& record, int col, int row, const std::string& code) {
    std::vector<std::string> cells;
    const std::string text = record["block_data"].get<std::string>();
    std::size_t start = 0;
    for (int k = 0; k < 81; ++k) {
        const std::size_t end = text.find('/', start);
        cells.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        // After the last entry `start` stays at text.size(), where substr still returns an empty
        // string; one further and it would throw.
        start = end == std::string::npos ? text.size() : end + 1;
    }
    // Column 2, row 3 is entry 2 * 9 + 3 = 21, which is why the bad-record table expects
    // "block_data[21]" for that cell.
    cells[static_cast<std::size_t>(col * 9 + row)] = code;
    std::string out;
    for (std::size_t k = 0; k < cells.size(); ++k) out += (k ? "/" : "") + cells[k];
    record["block_data"] = out;
}

void FillCells(json& record, const std::string& code) {
    // The inverse of SetCell's index: k = 21 gives column 2, row 3.
    for (int k = 0; k < 81; ++k) SetCell(record, k / 9, k % 9, code);
}

TEST(LevelRecordMutationTest, SeededFaultsInShippedRecordsAreRejectedByFieldOrPlayToAnEnd) {
    const std::vector<json> shipped = ShippedRecords();
    ASSERT_FALSE(shipped.empty());
    // One writer serves all 600 cases, so a case depends on the draws of those before it and
    // cannot be repeated alone from the seed.
    Mutator mutator(20261227u);
    int rejected = 0, accepted = 0, played = 0;
    for (int i = 0; i < 600; ++i) {
        json record = shipped[static_cast<std::size_t>(i) % shipped.size()];
        std::set<std::string> touched;
        // One to three faults, which may fall on the same field; the set then holds its name once.
        const int faults = 1 + mutator.Pick(3);
        for (int k = 0; k < faults; ++k) touched.insert(mutator.Mutate(record));
        // `gid` may have been removed or given another type, so it is fetched as json and dumped
        // rather than read as a number. The record is cut to 600 bytes because some faults make it
        // enormous.
        const std::string what = "case " + std::to_string(i) + " (" + record.value("gid", json()).dump() +
                                 "): " + Text(record).substr(0, 600);
        Outcome read;
        try {
            read = Read(record);
        } catch (const std::exception& e) {
            ADD_FAILURE() << what << ": not a DataError: " << e.what();
            continue;
        }
        if (!read.accepted) {
            ++rejected;
            // The error names a field, and one the faults could have broken: a changed block
            // layer may leave a cover without its cell.
            const std::string root = FieldRoot(read.field);
            // Checks only that some fault touched the named field, not which of several was
            // reported.
            const bool named =
                touched.count(root) > 0 || (root == "block_cover_data" && touched.count("block_data") > 0);
            EXPECT_TRUE(named) << what << "\n  error: " << read.error;
            EXPECT_FALSE(read.field.empty()) << read.error;
            continue;
        }
        ++accepted;
        // Playing is slow next to reading: every eighth accepted record is played.
        if (accepted % 8 != 1)
            continue;
        ++played;
        LevelData level = read.level;
        level.move = std::min(level.move, 10);  // bounds the time; the reader allows any count
        const PlayOutcome run = Play(level, i);
        ExpectEnded(run, what);
    }
    // The faults must exercise both ways out.
    EXPECT_GT(rejected, 100);
    // The eleventh game is played at accepted record 81, so this also demands at least 81 accepted
    // records.
    EXPECT_GT(played, 10);
}

TEST(LevelRecordMutationTest, HandWrittenBadRecordsAreRejectedWithTheFieldNamed) {
    const json base = ShippedRecords().front();
    // `field` must equal the reported field exactly, index included, while `words` need only occur
    // somewhere in the error text.
    struct Case {
        const char* what;
        std::function<void(json&)> edit;
        const char* field;
        const char* words;
    };
    std::string longBlocks;
    // Exactly 81 entries, so the record passes the count check and is rejected for the code in
    // entry 0.
    for (int k = 0; k < 81; ++k) longBlocks += (k ? "/" : "") + std::string(5000, 'b');
    // The lambda for the enormous codes holds `longBlocks` by reference, so the string must
    // outlive the table. The NUL case gives its length explicitly, or the string would end at
    // "b1"; its 80 slashes make up the 81 entries. In the drop rates, nine bars put the weight in
    // the tenth column, index 9.
    const Case cases[] = {
        {"moves as text", [](json& r) { r["move"] = "20"; }, "move", "integer"},
        {"moves as a fraction", [](json& r) { r["move"] = 20.5; }, "move", "integer"},
        {"moves past 32 bits", [](json& r) { r["move"] = int64_t{1} << 33; }, "move", "out of range"},
        {"no moves", [](json& r) { r["move"] = 0; }, "move", "at least one move"},
        {"negative moves", [](json& r) { r["move"] = -2147483647 - 1; }, "move", "at least one move"},
        {"game mode null", [](json& r) { r["game_mode"] = nullptr; }, "game_mode", "integer"},
        {"game mode 4", [](json& r) { r["game_mode"] = 4; }, "game_mode", "not a game mode"},
        {"game mode negative", [](json& r) { r["game_mode"] = -1; }, "game_mode", "not a game mode"},
        {"negative bring-down limit", [](json& r) { r["bringdown_max_count"] = -3; }, "bringdown_max_count",
         "negative"},
        {"hard flag 2", [](json& r) { r["isHardLevel"] = 2; }, "isHardLevel", "0 or 1"},
        {"layer as a number", [](json& r) { r["tile"] = 5; }, "tile", "expected a text"},
        {"layer as an array", [](json& r) { r["block_data"] = json::array({"b1"}); }, "block_data",
         "expected a text"},
        {"empty block layer", [](json& r) { r["block_data"] = ""; }, "block_data", "81"},
        {"enormous block codes", [&](json& r) { r["block_data"] = longBlocks; }, "block_data[0]", "no piece"},
        {"block code with a NUL",
         [](json& r) { r["block_data"] = std::string("b1\0", 3) + std::string(80, '/'); }, "block_data[0]",
         "no piece"},
        {"row past 32 bits", [](json& r) { r["tile"] = "0_4294967296_tsp"; }, "tile[0]", "not a decimal"},
        {"signed column", [](json& r) { r["tile"] = "+1_0_tsp"; }, "tile[0]", "not a decimal"},
        {"tile code empty", [](json& r) { r["tile"] = "0_0_"; }, "tile[0]", "code is empty"},
        {"stray separators in tiles", [](json& r) { r["tile"] = "0_0_tsp/_/"; }, "tile[1]",
         "column_row_code"},
        {"generator off the board", [](json& r) { r["general_generator"] = "0_9"; }, "general_generator[0]",
         "row 9"},
        {"generator of huge numbers", [](json& r) { r["general_generator"] = "999999999_999999999"; },
         "general_generator[0]", "outside the board"},
        {"huge ice hit points", [](json& r) { r["tile_cover_data"] = "0_0_th99999999999"; },
         "tile_cover_data[0]", "not a tile cover"},
        {"negative hit points", [](json& r) { SetCell(r, 2, 3, "ot-1"); }, "block_data[21]", "one digit"},
        {"two-digit hit points", [](json& r) { SetCell(r, 2, 3, "obr12"); }, "block_data[21]", "one digit"},
        {"huge hit points", [](json& r) { SetCell(r, 2, 3, "obr99999999999"); }, "block_data[21]",
         "one digit"},
        {"cover of 0 hit points", [](json& r) { r["block_cover_data"] = "0_0_oro0"; }, "block_cover_data[0]",
         "outside"},
        {"goal count negative", [](json& r) { r["goal_data"] = "b1_-5"; }, "goal_data", "not a decimal"},
        {"goal count past 32 bits", [](json& r) { r["goal_data"] = "b1_99999999999"; }, "goal_data",
         "not a decimal"},
        {"goal of nothing", [](json& r) { r["goal_data"] = "zz_5"; }, "goal_data", "no piece or tile"},
        {"drop weight not a number", [](json& r) { r["drop_rate"] = "b1_x"; }, "drop_rate", "not a decimal"},
        {"drop weights overflow", [](json& r) { r["drop_rate"] = "b1_999999999|b2_999999999|b3_999999999"; },
         "drop_rate", "32-bit"},
        {"drop rate for a tenth column", [](json& r) { r["drop_rate"] = "|||||||||b1_5"; }, "drop_rate",
         "column 9"},
        {"drop code of nothing", [](json& r) { r["drop_rate"] = "zz_5"; }, "drop_rate", "no piece"},
        {"drop blocks for a tenth column",
         [](json& r) { r["drop_block_data"] = "b1_b1_b1_b1_b1_b1_b1_b1_b1_b1"; }, "drop_block_data",
         "column 9"},
        {"overlapping sofas", [](json& r) { r["tile"] = "1_7_tsf1x22/2_7_tsf2x21"; }, "tile[1]",
         "cell (2, 7) is already under another sofa"},
        {"drop block a cover", [](json& r) { r["drop_block_data"] = "oro2"; }, "drop_block_data", "cover"},
    };
    for (const Case& c : cases) {
        json record = base;
        c.edit(record);
        Outcome read;
        try {
            read = Read(record);
        } catch (const std::exception& e) {
            ADD_FAILURE() << c.what << ": not a DataError: " << e.what();
            continue;
        }
        // An accepted bad record ends the whole test here, unlike a wrong exception type, which is
        // noted before the loop goes on.
        ASSERT_FALSE(read.accepted) << c.what << ": accepted";
        EXPECT_EQ(read.field, c.field) << c.what << ": " << read.error;
        EXPECT_NE(read.error.find(c.words), std::string::npos) << c.what << ": " << read.error;
    }
}

TEST(LevelRecordMutationTest, OddButValidRecordsPlayToAnEnd) {
    json base = ShippedRecords().front();
    // Few moves keep each game short; a case that is about the move count sets its own.
    base["move"] = 6;
    std::string noCells;
    // A layer of the right length in which every entry is "0", the code these cases use for a
    // missing cell.
    for (int k = 0; k < 81; ++k) noCells += k ? "/0" : "0";
    struct Case {
        const char* what;
        std::function<void(json&)> edit;
    };
    const Case cases[] = {
        {"one move", [](json& r) { r["move"] = 1; }},
        {"no goals", [](json& r) { r["goal_data"] = ""; }},
        {"goals of 0", [](json& r) { r["goal_data"] = "b1_0/b2_0"; }},
        {"a goal no level reaches", [](json& r) { r["goal_data"] = "b1_999999999"; }},
        {"every goal at once",
         [](json& r) {
             r["goal_data"] =
                 "b1_1/b2_1/b3_1/b4_1/b5_1/b6_1/b7_1/brf_1/oac_1/obu_1/och_1/ocu_1/opo_1/oro_1/ot_1/"
                 "oto_1/tsf1_1/tsf2_1/tsp_1/B_b1_1";
         }},
        {"drop weights all 0", [](json& r) { r["drop_rate"] = "b1_0/b2_0|b3_0"; }},
        {"no drop rate", [](json& r) { r["drop_rate"] = ""; }},
        {"no spawners", [](json& r) { r["general_generator"] = ""; }},
        {"no cells", [&](json& r) { r["block_data"] = noCells; }},
        {"bring-down mode without items", [](json& r) { r["game_mode"] = GameDefine::BRING_DOWN_MODE; }},
        {"tile mode without tiles", [](json& r) { r["game_mode"] = GameDefine::TILE_MODE; }},
        {"splash mode without paint", [](json& r) { r["game_mode"] = GameDefine::SPLASH_MODE; }},
        {"huge bring-down limit",
         [](json& r) {
             r["game_mode"] = GameDefine::BRING_DOWN_MODE;
             r["bringdown_max_count"] = 2147483647;
         }},
    };
    for (const Case& c : cases) {
        json record = base;
        c.edit(record);
        // No catch here: an exception other than a DataError ends the test as a failure.
        const Outcome read = Read(record);
        ASSERT_TRUE(read.accepted) << c.what << ": " << read.error;
        ExpectEnded(Play(read.level, 9), c.what);
    }

    // Layers that meet in odd ways: each entry is good on its own.
    json sofas = ShippedRecords()[7];  // tile mode with sofas and ice
    sofas["move"] = 6;
    // These cases change only the layers they name and keep the rest of the sofa level, so the
    // edited entries also meet its own tiles, covers and goals.
    const Case layered[] = {
        {"sofa over missing cells",
         [](json& r) {
             for (int c = 1; c <= 2; ++c)
                 for (int w = 6; w <= 7; ++w) SetCell(r, c, w, "0");
         }},
        {"tile, ice and spawner on a missing cell",
         [](json& r) {
             SetCell(r, 4, 8, "0");
             SetCell(r, 4, 4, "0");
             r["tile"] = "4_4_tsp/4_8_tsp";
             r["tile_cover_data"] = "4_4_th2/4_8_th1";
         }},
        {"spawners on the bottom row", [](json& r) { r["general_generator"] = "0_0/4_0/8_0"; }},
        {"water at the top in bring-down mode",
         [](json& r) {
             r["game_mode"] = GameDefine::BRING_DOWN_MODE;
             r["tile"] = "4_8_twa/0_8_tpi/8_0_tpi";
             r["bringdown_max_count"] = 3;
         }},
        {"covers on locked and empty cells",
         [](json& r) {
             SetCell(r, 4, 4, "bla");
             SetCell(r, 5, 5, "");
             r["block_cover_data"] = "4_4_oro2/5_5_oac1";
         }},
        {"obstacles and specials from the spawners",
         [](json& r) {
             r["drop_block_data"] = "ot3/UFO_ocu2/brf";
             r["drop_rate"] = "ot3_50/b1_10|obr5_5/b2_5|R1_b1_20/b3_1";
         }},
        {"a board of UFOs", [](json& r) { FillCells(r, "UFO"); }},
        {"a board of locked cells", [](json& r) { FillCells(r, "bla"); }},
        {"a board of wood", [](json& r) { FillCells(r, "ot3"); }},
        {"a board of specials", [](json& r) { FillCells(r, "T_b1"); }},
    };
    for (const Case& c : layered) {
        json record = sofas;
        c.edit(record);
        const Outcome read = Read(record);
        ASSERT_TRUE(read.accepted) << c.what << ": " << read.error;
        const PlayOutcome run = Play(read.level, 9);
        ExpectEnded(run, c.what);
    }

    // Moves past any level's length: the board plays on without overflowing until the cap.
    json record = base;
    // The largest int32_t, so any step that adds to the count of moves would overflow.
    record["move"] = 2147483647;
    const Outcome read = Read(record);
    ASSERT_TRUE(read.accepted) << read.error;
    const PlayOutcome run = Play(read.level, 9, 3000);
    // Reaching the cap is fine here. Only a run that reports itself done in some other state, such
    // as idle, fails.
    EXPECT_TRUE(!run.done || run.state == LevelRunState::FINISHED || run.state == LevelRunState::STUCK);
}

}  // namespace
}  // namespace debugtest
