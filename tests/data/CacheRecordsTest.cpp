// The cache files' records: member names and order as the server and the files share them, absent
// members keeping defaults, unknown members ignored, wrong types refused without touching the
// container, and the fields that are never stored.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "data/episodes/AlteredDecorationItemSlotInfoContainer.h"
#include "data/episodes/EpisodeProgressContainer.h"
#include "data/episodes/SpecialEpisodeProgressContainer.h"
#include "data/records/GameInfoContainer.h"
#include "data/records/GameLevelDataContainer.h"
#include "data/records/UserInfoContainer.h"

namespace {

// Pins down the JSON form of the cached containers by writing them with ToJsonText, reading them
// with LoadFromJsonText and looking at the results. Keys lists an object's member names in text
// order, so comparing its list catches a missing, extra or moved member at once. Nested records
// are dumped to text again before they go through it. The reading tests give partial or wrong
// texts and check which fields changed, and a few go on to methods that depend on the loaded data.
std::vector<std::string> Keys(const std::string& text) {
    std::vector<std::string> keys;
    // The ordered type keeps members as they stand in the text; the plain json type would sort
    // them by name and hide a change of order.
    const auto doc = nlohmann::ordered_json::parse(text);
    for (auto it = doc.begin(); it != doc.end(); ++it) keys.push_back(it.key());
    return keys;
}

}  // namespace

TEST(CacheRecordsTest, EachFileHoldsExactlyItsStoredMembersInOrder) {
    struct Case {
        std::string text;
        std::vector<std::string> keys;
    };
    // Containers with default values still write out all their members, so no data has to be set
    // up here.
    const Case cases[] = {
        {UserInfoContainer().ToJsonText(),
         {"is_new", "myInfo", "statisticInfo", "lifeData", "regDate", "tutorialProgressList",
          "tutorialIngameProgressList", "ev_saleInfo", "rent_income_remain_time", "ev_starterPackInfo",
          "ev_blackFridayInfo"}},
        {GameInfoContainer().ToJsonText(),
         {"localOption", "optionList", "shopInfo", "itemInfoDesc", "gameResultCalcTable",
          "tutorialIngameList", "gameMoveFail", "gameMoveSuccess", "adList", "SpinRewardInfos",
          "SpinInfoContainer"}},
        {GameLevelDataContainer().ToJsonText(), {"currentLevelDataVersion", "levelDataList"}},
        {EpisodeProgressContainer().ToJsonText(),
         {"episodeType", "currentEpisodeCode", "lastEpisodeCode", "finalEpisodeCode", "rent_income",
          "rent_income_double_cash", "episodeProgressInfo"}},
        {SpecialEpisodeProgressContainer().ToJsonText(),
         {"currentEpisodeCode", "lastEpisodeCode", "finalEpisodeCode", "episodeProgressInfo"}},
        {AlteredDecorationItemSlotInfoContainer().ToJsonText(), {"listAlteredSlots"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Keys(c.text), c.keys) << c.text;
}

TEST(CacheRecordsTest, PlayerRecordKeepsBaseFieldsFirstAndLeavesRunTimeFieldsOut) {
    UserInfoContainer user;
    user.myInfo.tv_uid = "u1";
    // The run-time fields get values that differ from their defaults, so their absence below
    // cannot be explained by a writer that skips defaults.
    user.myInfo.LastEarnCoin = 40;
    user.myInfo.fb_user_name = "someone";
    user.statisticInfo.spinOpenedCountThisSession = 3;
    user.myInfo.myItemList.emplace_back(2, 4);
    const auto doc = nlohmann::ordered_json::parse(user.ToJsonText());
    const auto myInfo = Keys(doc["myInfo"].dump());
    // Stops the test before the range of eight below could run past the end.
    ASSERT_GE(myInfo.size(), 8u);
    EXPECT_EQ(std::vector<std::string>(myInfo.begin(), myInfo.begin() + 8),
              (std::vector<std::string>{"tv_uid", "current_game_level", "coin", "cash", "battery",
                                        "avgPayPrice", "spoRemainTime", "myItemList"}));
    EXPECT_FALSE(doc["myInfo"].contains("LastEarnCoin"));
    EXPECT_FALSE(doc["myInfo"].contains("fb_user_name"));
    EXPECT_FALSE(doc["myInfo"].contains("statistic"));
    EXPECT_FALSE(doc["statisticInfo"].contains("spinOpenedCountThisSession"));
    // Comparing the raw text fixes the order of the item's members as well, and shows that the
    // unset remaining time is written as 0.
    EXPECT_EQ(doc["myInfo"]["myItemList"][0].dump(), R"({"iid":2,"item_cnt":4,"expire_remain_time":0})");
    // The price is stored as text with two decimals, not as a number.
    EXPECT_EQ(doc["myInfo"]["avgPayPrice"], "0.00");
}

TEST(CacheRecordsTest, ReadingKeepsDefaultsForAbsentMembersAndIgnoresUnknownOnes) {
    UserInfoContainer user;
    // The item leaves out its remaining time, and one unknown member sits inside myInfo and
    // another at the top, so both rules are tried at both depths.
    ASSERT_TRUE(user.LoadFromJsonText(
        R"({"myInfo":{"coin":120,"myItemList":[{"iid":3,"item_cnt":2}],"futureField":1},"rent_income_remain_time":600,
            "tutorialIngameProgressList":[16,22],"somethingNew":{"a":1}})"));
    EXPECT_EQ(user.myInfo.coin, 120);
    EXPECT_EQ(user.myInfo.avgPayPrice, "0.00");
    EXPECT_EQ(user.rent_income_remain_time, 600);
    ASSERT_EQ(user.tutorialIngameProgressList.size(), 2u);
    // Tutorial codes travel as plain numbers: the second entry, 22, must come back as the Bomb
    // value.
    EXPECT_EQ(user.tutorialIngameProgressList[1], Enum_Ingame_TutorialCode::Bomb);
    // The observable count of a read item starts at the read count.
    ASSERT_NE(user.myInfo.GetMyItemInfo(3), nullptr);
    EXPECT_EQ(user.myInfo.GetMyItemInfo(3)->itemCountObserver.Value(), 2);
}

TEST(CacheRecordsTest, AWrongTypeAnywhereLeavesTheContainerAsItWas) {
    struct Case {
        const char* text;
    };
    // The texts fail at different depths: a member, a whole section, the root, an item inside a
    // list, a text that breaks off and an empty one. A refusal has to come before anything is
    // copied into the container.
    for (const Case& c :
         {Case{R"({"myInfo":{"coin":"lots"}})"}, Case{R"({"myInfo":[]})"}, Case{R"([1,2])"},
          Case{R"({"myInfo":{"myItemList":[{"iid":"two"}]}})"}, Case{"{\"is_new\":"}, Case{""}}) {
        // A new container per text keeps one failed read from hiding the effect of another.
        UserInfoContainer user;
        user.myInfo.coin = 7;
        EXPECT_FALSE(user.LoadFromJsonText(c.text)) << c.text;
        EXPECT_EQ(user.myInfo.coin, 7) << c.text;
    }
}

TEST(CacheRecordsTest, SpendsCountIntoTheStatisticsOfTheRecordThatHoldsThem) {
    UserInfoContainer original;
    original.myInfo.coin = 100;
    // The player record counts spending into the statistics beside it. After a copy that link must
    // lead to the copy's own statistics, or the 30 would land in the original.
    UserInfoContainer copy = original;
    copy.myInfo.SpendCoin(30);
    EXPECT_EQ(copy.statisticInfo.total_used_gold_in_local, 30);
    EXPECT_EQ(original.statisticInfo.total_used_gold_in_local, 0);

    UserInfoContainer read;
    // Loading replaces the player record's contents, so the link to the statistics has to hold
    // after a read as well.
    ASSERT_TRUE(read.LoadFromJsonText(R"({"myInfo":{"cash":50}})"));
    read.myInfo.SpendCash(20);
    EXPECT_EQ(read.statisticInfo.total_used_jewel_in_local, 20);
}

TEST(CacheRecordsTest, LevelCacheReadsServerFlagsAndRefusesBadRecords) {
    GameLevelDataContainer cache;
    ASSERT_TRUE(cache.LoadFromJsonText(
        R"({"currentLevelDataVersion":4,"levelDataList":[{"gid":1,"move":20,"isHardLevel":1},{"gid":2}]})"));
    ASSERT_EQ(cache.levelDataList.size(), 2u);
    // The server sends the flag as the number 1, which must be read as true.
    EXPECT_TRUE(cache.levelDataList[0].isHardLevel);
    EXPECT_EQ(cache.levelDataList[1].last_update_date, "2020-03-19 07:27:56");
    EXPECT_FALSE(cache.LoadFromJsonText(R"({"levelDataList":[{"gid":"x"}]})"));
    // The failed read must leave the two levels from the first one in place, not an empty or
    // half-filled list.
    EXPECT_EQ(cache.levelDataList.size(), 2u);
    EXPECT_EQ(Keys(nlohmann::ordered_json::parse(cache.ToJsonText())["levelDataList"][0].dump()).front(),
              "gid");
}

TEST(CacheRecordsTest, EpisodeRecordsKeepPrivateFlagsAndDropRunTimeTimes) {
    EpisodeProgressContainer career;
    ASSERT_TRUE(career.LoadFromJsonText(
        R"({"episodeType":0,"currentEpisodeCode":10011,"episodeProgressInfo":[{"episodeCode":10011,
            "selectedSlotItems":[-1,2],"isProloguePlayed":true,"unlockRemainTime":60}]})"));
    const auto doc = nlohmann::ordered_json::parse(career.ToJsonText());
    const auto& record = doc["episodeProgressInfo"][0];
    EXPECT_EQ(record["isProloguePlayed"], true);
    EXPECT_FALSE(record.contains("unlockRemainTimeRegisterDate"));
    // The first and last names mark both ends of the stored order, so a member added outside them
    // would show here.
    EXPECT_EQ(Keys(record.dump()).front(), "selectedSlotItems");
    EXPECT_EQ(Keys(record.dump()).back(), "isLock");
}

TEST(CacheRecordsTest, AlteredSlotVersionIsWorkedOutFromTheListAndNeverStored) {
    AlteredDecorationItemSlotInfoContainer slots;
    ASSERT_TRUE(slots.LoadFromJsonText(
        R"({"listAlteredSlots":[{"slotID":1001101,"version":3},{"slotID":1001102,"version":7}]})"));
    // The version is worked out here from the loaded list, so this comes after the load. The
    // highest entry wins, 7 over 3, and an empty list gives 1.
    slots.InitData();
    EXPECT_EQ(slots.GetLastestSlotVersion(), 7u);
    AlteredDecorationItemSlotInfoContainer empty;
    ASSERT_TRUE(empty.LoadFromJsonText("{}"));
    empty.InitData();
    EXPECT_EQ(empty.GetLastestSlotVersion(), 1u);
    const auto keys = Keys(nlohmann::ordered_json::parse(slots.ToJsonText())["listAlteredSlots"][0].dump());
    // The text that was read named two members per slot; the other thirteen are written with their
    // defaults.
    EXPECT_EQ(keys.size(), 15u);
    EXPECT_EQ(keys.back(), "version");
}
