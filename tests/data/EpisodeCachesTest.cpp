// The level cache's window over the levels, the decoration slot overrides, and the episode
// progress queries that the cached records answer.
#include <gtest/gtest.h>

#include "data/episodes/AlteredDecorationItemSlotInfoContainer.h"
#include "data/episodes/EpisodeProgressContainer.h"
#include "data/records/GameLevelDataContainer.h"

namespace {

// Both ends are included, so Levels(10, 310) gives 301 records. Only gid is set, which leaves
// every other field at its default, and the move check on level 5 further down relies on that.
std::vector<LevelData> Levels(int32_t from, int32_t to) {
    std::vector<LevelData> levels;
    for (int32_t gid = from; gid <= to; ++gid) {
        LevelData level;
        level.gid = gid;
        levels.push_back(level);
    }
    return levels;
}

using Range = GameLevelDataContainer::LevelRange;

TEST(LevelCacheTest, WindowAsksForWhatIsMissingFromTheCurrentLevelOn) {
    GameLevelDataContainer cache;
    // The arguments are the server's data version, the player's level and the last level there is.
    // From an empty cache the request starts at the player's own level and reaches 300 past it: 10
    // + 300 = 310.
    auto range = cache.CheckLevelData(1, 10, 1000);
    ASSERT_TRUE(range);
    EXPECT_EQ(range->from, 10);
    EXPECT_EQ(range->to, 310);
    cache.OnCompleteLoadNewLevels(Levels(10, 310), 1);

    // Moving on to level 12 drops the records below it and asks only for the tail. The request
    // begins at 310, the highest level already held, so that level arrives a second time.
    range = cache.CheckLevelData(1, 12, 1000);
    ASSERT_TRUE(range);
    EXPECT_EQ(range->from, 310);
    EXPECT_EQ(range->to, 311);
    EXPECT_EQ(cache.minLevelStored(), 12);
    cache.OnCompleteLoadNewLevels(Levels(310, 311), 1);
    // Levels 12 to 311 are exactly 300 records. If the level 310 that was delivered twice had been
    // appended instead of merged, the count would be 301.
    EXPECT_EQ(cache.levelDataList.size(), 300u);
    EXPECT_EQ(cache.maxLevelStored(), 311);
    // With the whole window held, the check answers an empty optional, which means there is
    // nothing to download.
    EXPECT_FALSE(cache.CheckLevelData(1, 12, 1000));
}

TEST(LevelCacheTest, NewerServerVersionAndTheLastLevel) {
    GameLevelDataContainer cache;
    cache.OnCompleteLoadNewLevels(Levels(5, 20), 1);
    // The stored records carry version 1, so a server version of 2 empties the cache inside the
    // check itself, before any new data arrives. The range then covers everything from the
    // player's level, cut off at the last level, 20.
    auto range = cache.CheckLevelData(2, 5, 20);
    EXPECT_TRUE(cache.levelDataList.empty());
    ASSERT_TRUE(range);
    EXPECT_EQ(range->from, 5);
    EXPECT_EQ(range->to, 20);

    cache.OnCompleteLoadNewLevels(Levels(5, 20), 2);
    // Standing on the last level still produces a request although 5 to 20 were just stored, and
    // its lower end is 0 rather than the player's level.
    range = cache.CheckLevelData(2, 20, 20);
    ASSERT_TRUE(range);
    EXPECT_EQ(range->from, 0);
    EXPECT_EQ(range->to, 20);
}

TEST(LevelCacheTest, FailedDownloadKeepsTheVersionAndALevelFetchedAloneWins) {
    GameLevelDataContainer cache;
    cache.currentLevelDataVersion = 3;
    int completions = 0;
    // The download callback reports failure by calling done with an empty list. The completion
    // must still run once, or a caller waiting on it would never continue. The empty cache then
    // answers -1 as its lowest level and null for a lookup.
    cache.CheckAndUpdateLevelData(
        3, 1, 18,
        [](Range range, int32_t version, auto done) {
            EXPECT_EQ(range.from, 1);
            EXPECT_EQ(version, 3);
            done({}, version);
        },
        [&] { ++completions; });
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(cache.GetCurrentLevelDataVersion(), 3);
    EXPECT_EQ(cache.minLevelStored(), -1);
    EXPECT_EQ(cache.GetLevelData(4), nullptr);

    cache.OnCompleteLoadNewLevels(Levels(1, 18), 3);
    LevelData fresh;
    fresh.gid = 4;
    fresh.move = 99;
    // A level stored through UpdateLevelData takes precedence over the record with the same gid
    // from the bulk download, and its neighbours are untouched. It is also left out of the saved
    // text: no gid from 1 to 18 contains "99", so finding those digits would mean the single level
    // had leaked into the file.
    cache.UpdateLevelData(fresh);
    ASSERT_NE(cache.GetLevelData(4), nullptr);
    EXPECT_EQ(cache.GetLevelData(4)->move, 99);
    EXPECT_EQ(cache.GetLevelData(5)->move, 0);
    EXPECT_EQ(cache.ToJsonText().find("99"), std::string::npos);
}

AlteredDecorationItemSlotInfo Slot(int32_t slotID, uint32_t version, int32_t price) {
    AlteredDecorationItemSlotInfo slot;
    slot.slotID = slotID;
    slot.version = version;
    slot.price = price;
    return slot;
}

TEST(AlteredSlotsTest, TheServersLastOverrideWinsWhileTheHighestVersionIsKept) {
    AlteredDecorationItemSlotInfoContainer slots;
    slots.InitData();
    slots.UpdateAlteredSlotList({Slot(1001101, 7, 100), Slot(1001102, 2, 50)});
    // Overrides are matched by slotID. The second batch brings 1001101 with the lower version 4,
    // and it still replaces the price 100 with 80. The highest version seen stays at 7, although
    // this batch reaches only 4.
    slots.UpdateAlteredSlotList({Slot(1001101, 4, 80), Slot(1002101, 3, 10)});
    ASSERT_EQ(slots.listAlteredSlots.size(), 3u);
    EXPECT_EQ(slots.listAlteredSlots[0].price, 80);  // replaced in place
    EXPECT_EQ(slots.GetLastestSlotVersion(), 7u);
    // A slot belongs to the episode given by its id without the last two digits: 1001101 / 100 =
    // 10011. Slots 1001101 and 1001102 therefore match in list order, while 1002101 belongs to
    // 10021.
    const auto first = slots.GetNewerVersionSlotList(10011);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[1].slotID, 1001102);
    EXPECT_TRUE(slots.GetNewerVersionSlotList(10031).empty());

    // A file holding one slot twice loads as one override, the later one.
    AlteredDecorationItemSlotInfoContainer loaded;
    ASSERT_TRUE(loaded.LoadFromJsonText(
        R"({"listAlteredSlots":[{"slotID":1001105,"version":1,"price":1},{"slotID":1001105,"version":2,"price":2}]})"));
    loaded.InitData();
    ASSERT_EQ(loaded.listAlteredSlots.size(), 1u);
    EXPECT_EQ(loaded.listAlteredSlots[0].price, 2);
}

TEST(AlteredSlotsTest, AnOverrideWithoutASlotNumberIsSkipped) {
    // Slot number 0 would be slot index -1; an id below 100 names no episode.
    AlteredDecorationItemSlotInfoContainer slots;
    slots.InitData();
    slots.UpdateAlteredSlotList({Slot(1001100, 9, 1), Slot(5, 8, 1), Slot(1001101, 2, 30)});
    ASSERT_EQ(slots.listAlteredSlots.size(), 1u);
    EXPECT_EQ(slots.listAlteredSlots[0].slotID, 1001101);
    // The skipped entries carry versions 9 and 8. Neither may raise the known version, so the
    // answer comes from the one accepted override.
    EXPECT_EQ(slots.GetLastestSlotVersion(), 2u);
    AlteredDecorationItemSlotInfoContainer loaded;
    ASSERT_TRUE(loaded.LoadFromJsonText(R"({"listAlteredSlots":[{"slotID":2001200,"version":6}]})"));
    loaded.InitData();
    EXPECT_TRUE(loaded.listAlteredSlots.empty());
    // Version 6 came with a skipped slot (2001200 ends in 00) and does not count. With no override
    // held, the answer is 1, not 0.
    EXPECT_EQ(loaded.GetLastestSlotVersion(), 1u);
}

TEST(EpisodeProgressTest, RecordQueries) {
    EpisodeProgressInfo record;
    // An entry of -1 is a slot with nothing placed in it, so this record has one placed slot out
    // of three.
    record.selectedSlotItems = {-1, -1, 2};
    EXPECT_EQ(record.GetPlacedSlotCount(), 1);
    EXPECT_FALSE(record.IsClear());
    EXPECT_FALSE(record.HaveToPlayPrologueCutscene());
    EXPECT_FALSE(record.IsAbleToPlayEpilogueCutscene());
    record.selectedSlotItems = {1, 3, 2};
    // The epilogue needs every slot filled and must not have been played yet. Marking it as played
    // turns the same full record back to false.
    EXPECT_TRUE(record.IsAbleToPlayEpilogueCutscene());
    record.SetAsPlayedEpilogueCutscene();
    EXPECT_FALSE(record.IsAbleToPlayEpilogueCutscene());
    EXPECT_TRUE(EpisodeProgressInfo().IsClear());

    record.UpdateBoughtSlotID(100110112);
    record.UpdateBoughtSlotID(100110111);
    // Buying the same item again adds no second entry, so three calls leave two ids.
    record.UpdateBoughtSlotID(100110112);
    EXPECT_EQ(record.boughtSlotItems.size(), 2u);
    // A bought id is the slot's number followed by one more digit: 100110112 / 10 and 100110111 /
    // 10 both give 10011011, hence two items for that slot.
    EXPECT_EQ(record.GetHowManyPropInThisSlot(10011011), 2);
    EXPECT_EQ(record.GetHowManyPropInThisSlot(10011012), 0);
}

TEST(EpisodeProgressTest, ContainerLookupsAndNextEpisodes) {
    EpisodeProgressContainer career;
    career.episodeProgressInfo.resize(3);
    career.episodeProgressInfo[0].episodeCode = 10011;
    career.episodeProgressInfo[1].episodeCode = 10012;
    career.episodeProgressInfo[2].episodeCode = 10021;
    career.currentEpisodeCode = 10012;
    career.lastEpisodeCode = 10021;
    // The next episode is the following record in the list, not the code plus one. The last record
    // has no successor and gives -1.
    EXPECT_EQ(career.GetNextEpisodeCode(10011), 10012);
    EXPECT_EQ(career.GetNextEpisodeCode(10021), -1);
    // A code without a record searches from before the first record.
    EXPECT_EQ(career.GetNextEpisodeCode(99999), 10011);
    EXPECT_EQ(career.GetCurrentEpisodeIndex(), 1);
    EXPECT_EQ(career.GetLastEpisodeIndex(), 2);
    EXPECT_EQ(career.GetEpisodeInfo(10031), nullptr);
    ASSERT_NE(career.CurrentEpisodeProgressInfo(), nullptr);
    EXPECT_EQ(career.CurrentEpisodeProgressInfo()->episodeNo(), 1);
    EXPECT_EQ(career.CurrentEpisodeProgressInfo()->episodeTitleKey(), "EP10012_Title");
}

}  // namespace
