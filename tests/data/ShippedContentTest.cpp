// The shipped start-up content: the six default cache files agree with the game data and level
// files they are made from, the options agree with what ships, and the text table covers every
// language for every key.
#include <gtest/gtest.h>
#include "NestwellPaths.h"

#include <filesystem>
#include <set>

#include <nlohmann/json.hpp>

#include "data/defines/JsonReader.h"
#include "data/episodes/AlteredDecorationItemSlotInfoContainer.h"
#include "data/episodes/EpisodeProgressContainer.h"
#include "data/episodes/SpecialEpisodeProgressContainer.h"
#include "data/records/GameInfoContainer.h"
#include "data/records/GameLevelDataContainer.h"
#include "data/records/UserInfoContainer.h"
#include "engine/io/Assets.h"
#include "engine/io/LocalizationTable.h"

namespace fs = std::filesystem;

namespace {

const fs::path kContent = NESTWELL_CONTENT_DIR;
// Begins with a semicolon because it is streamed onto the end of a failure message that already
// says what differs.
const char* const kRemake = "; run scripts/make-cache-files and commit content/Plumvane/";

// EXPECT does not leave the function, so a failed read is recorded with its path and error, and
// the caller goes on with an empty string.
std::string ReadText(const fs::path& path) {
    auto text = engine::Assets::ReadText(path);
    EXPECT_TRUE(text) << path << ": " << (text ? "" : text.error());
    return text ? text.value() : std::string();
}

// Reads a container from a file, failing the test with the file named when it cannot.
template <class T>
T Load(const fs::path& path) {
    // T needs a default constructor and LoadFromJsonText. After a failed read the container is
    // still returned as it stands, so later expectations in the same test may fail as a
    // consequence; the first failure names the cause.
    T container;
    auto read = container.LoadFromJsonText(ReadText(path));
    EXPECT_TRUE(read) << path << ": " << (read ? "" : read.error());
    return container;
}

// A shipped cache agrees with its source when both read into the same container.
template <class T>
void ExpectSameRecord(const char* cache, const fs::path& source) {
    const T shipped = Load<T>(kContent / "Plumvane" / cache);
    const T expected = Load<T>(source);
    // Both sides are written out again by the same container, so spacing and key order in the
    // files do not count. A field the container does not keep is not compared.
    EXPECT_EQ(shipped.ToJsonText(), expected.ToJsonText())
        << "content/Plumvane/" << cache << " differs from " << source.lexically_relative(kContent) << kRemake;
}

// Option values are stored as text and converted here. The first row with the id wins; a missing
// id fails the test and yields -1, which also fails the callers' checks for a positive value.
int32_t Option(const GameInfoContainer& info, int32_t oid) {
    for (const auto& row : info.optionList)
        if (row.oid == oid)
            return std::stoi(row.option_value);
    ADD_FAILURE() << "game_info.json has no option " << oid;
    return -1;
}

}  // namespace

// Covers five of the caches; the level cache is made from many files and has its own test below.
TEST(ShippedContentTest, CacheFilesAgreeWithTheirSources) {
    const fs::path data = kContent / "gamedata";
    ExpectSameRecord<UserInfoContainer>("cacheUserInfo.dat", data / "new_user.json");
    ExpectSameRecord<GameInfoContainer>("cacheGameInfo.dat", data / "game_info.json");
    ExpectSameRecord<EpisodeProgressContainer>("cacheEpisodeProgress.dat", data / "episode_progress.json");
    ExpectSameRecord<SpecialEpisodeProgressContainer>("cacheSpecialEpisodeProgress.dat",
                                                      data / "special_episode_progress.json");
    ExpectSameRecord<AlteredDecorationItemSlotInfoContainer>("cacheAlteredDecorationSlotInfo.dat",
                                                             data / "altered_decoration_slots.json");
}

TEST(ShippedContentTest, LevelCacheHoldsEveryShippedLevelAsItsFileHasIt) {
    const auto cache = Load<GameLevelDataContainer>(kContent / "Plumvane" / "cacheLevelData.dat");
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(kContent / "levels"))
        if (entry.path().extension() == ".json")
            files.push_back(entry.path());
    // Directory order is unspecified, while the comparison below goes by index, so the cache must
    // hold its levels in sorted path order. That order is textual: 10.json comes before 2.json.
    std::sort(files.begin(), files.end());
    // Has to be an ASSERT: the loop indexes both lists with the same i, and a shorter cache would
    // be read past its end.
    ASSERT_EQ(cache.levelDataList.size(), files.size())
        << "the level cache does not hold every level" << kRemake;
    for (size_t i = 0; i < files.size(); ++i) {
        const LevelData level = LevelData::LoadFromFile(files[i]);
        EXPECT_EQ(cache.levelDataList[i].ToJson(), level.ToJson())
            << files[i].filename() << " differs from its copy in content/Plumvane/cacheLevelData.dat"
            << kRemake;
    }
    const auto info = Load<GameInfoContainer>(kContent / "gamedata" / "game_info.json");
    // Ties the cache to the game data: raising option 5 without remaking the cache fails here.
    EXPECT_EQ(cache.currentLevelDataVersion, Option(info, 5))
        << "the level cache's version is not GameLevelVersion" << kRemake;
}

TEST(ShippedContentTest, OptionsAgreeWithWhatShips) {
    const auto info = Load<GameInfoContainer>(kContent / "gamedata" / "game_info.json");
    const auto levels = Load<GameLevelDataContainer>(kContent / "Plumvane" / "cacheLevelData.dat");
    const auto career = Load<EpisodeProgressContainer>(kContent / "gamedata" / "episode_progress.json");
    EXPECT_EQ(Option(info, 1), static_cast<int32_t>(levels.levelDataList.size())) << "MaxLevel";
    int32_t lastCareer = 0;
    // The highest code is searched for, so the list need not be in order; an empty list leaves 0.
    for (const auto& e : career.episodeProgressInfo) lastCareer = std::max(lastCareer, e.episodeCode);
    // The option may lie beyond the last episode listed, but not before it.
    EXPECT_GE(Option(info, 4), lastCareer) << "FinalEpisodeCode";
    EXPECT_GT(Option(info, 11), 0) << "Language_ver";
    EXPECT_GT(Option(info, 12), 0) << "Episode_thumb_ver";
    // Every difficulty of a shipped level has its basic clear coins.
    for (const auto& level : levels.levelDataList)
        EXPECT_LT(level.difficulty, static_cast<int32_t>(info.gameResultCalcTable.basicClearCoin.size()))
            << level.Name();
    EXPECT_EQ(info.gameResultCalcTable.remainSpecialBlocks.size(), 4u);
    // Ids 2 to 8 are the same ones a new player's item list must hold, so each needs both a
    // description and a shop entry.
    for (int32_t iid = 2; iid <= 8; ++iid) {
        EXPECT_NE(info.GetItemInfoDesc(iid), nullptr) << "item " << iid;
        EXPECT_NE(info.shopInfo.GetShopItemInfo(iid), nullptr) << "item " << iid;
    }
}

TEST(ShippedContentTest, NewPlayerStartsWithFullLivesAndOneEntryPerItem) {
    const auto user = Load<UserInfoContainer>(kContent / "gamedata" / "new_user.json");
    EXPECT_EQ(user.lifeData.life_count, 5);
    std::set<int32_t> ids;
    for (const auto& item : user.myInfo.myItemList)
        EXPECT_TRUE(ids.insert(item.iid).second) << "item " << item.iid << " twice";
    // insert has already reported duplicates, which a set would hide; this comparison finds
    // missing and unexpected ids.
    EXPECT_EQ(ids, (std::set<int32_t>{2, 3, 4, 5, 6, 7, 8}));
    EXPECT_GT(user.myInfo.coin, 0);
    EXPECT_GT(user.myInfo.cash, 0);
    EXPECT_GT(user.rent_income_remain_time, 0);
    EXPECT_EQ(user.myInfo.tv_uid, "");
    EXPECT_EQ(user.myInfo.current_game_level, 1);
}

TEST(ShippedContentTest, TextTableHasEveryKeyInEveryLanguage) {
    engine::LocalizationTable table;
    const std::string csv = ReadText(kContent / "texts" / "Localization.csv");
    auto imported = table.ImportCsv(csv);
    ASSERT_TRUE(imported) << imported.error();
    // Vectors compare in order, so swapping the two languages fails too.
    EXPECT_EQ(table.languages(), (std::vector<std::string>{"English", "Korean"}));
    const auto doc = engine::Assets::ReadText(kContent / "texts" / "Localization.csv").value();
    size_t keys = 0;
    // Starts after the header line and walks the raw text separately from the importer, so that
    // rows lost by the import can be noticed.
    for (size_t start = doc.find('\n') + 1; start < doc.size();) {
        const size_t end = doc.find('\n', start);
        // The key is the text before the row's first comma: for a row "ok,Yes" starting at 20 the
        // comma is at 22, giving two characters, "ok".
        const std::string key = doc.substr(start, doc.find(',', start) - start);
        for (const std::string& language : table.languages())
            EXPECT_TRUE(table.FindText(key, language).has_value())
                << key << " has no " << language << " text";
        ++keys;
        // A last row without a newline ends the loop through doc.size(); with one, end + 1 equals
        // doc.size() and no empty row is counted.
        start = end == std::string::npos ? doc.size() : end + 1;
    }
    // The lookups above cannot show a key that occurs twice, as both rows would find a text; the
    // counts differ if the table holds it once.
    EXPECT_EQ(keys, table.size());
}
