// The data manager: the six caches from the persistent folder, the shipped copies or new records
// (never a missing container), the saves and the scenes that skip them, and the server merges
// that keep what only the device knows.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "DataTestFolders.h"
#include "data/DataManager.h"
#include "data/defines/DefineValues.h"
#include "data/records/GameOptionInfo.h"
#include "engine/core/World.h"
#include "framework/services/SharedLog.h"

namespace fs = std::filesystem;

namespace {

// The six cache file names, which the save tests loop over to require that each file exists, is
// absent or was replaced. A cache left out of this list would go unchecked in those loops.
const char* const kFiles[] = {"cacheUserInfo.dat",
                              "cacheLevelData.dat",
                              "cacheGameInfo.dat",
                              "cacheEpisodeProgress.dat",
                              "cacheSpecialEpisodeProgress.dat",
                              "cacheAlteredDecorationSlotInfo.dat"};

// Each test gets its own persistent folder and World, while the manager is reached through a
// static Instance(). Settings that outlive a test are therefore put back in SetUp. Tests load data
// with InitAllData, change the containers through the manager's static accessors, and then judge
// the files on disk or the collected error messages.
class DataManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The scenes have empty builders because the tests use them only by name: a save in
        // _0_Init or _1_Login writes nothing, while one in _2_Lobby writes all six files.
        engine::World::RegisterScene("_0_Init", [](engine::World&) {});
        engine::World::RegisterScene("_1_Login", [](engine::World&) {});
        engine::World::RegisterScene("_2_Lobby", [](engine::World&) {});
        // The handler captures this fixture, so its id is kept for TearDown to remove it. A
        // handler left registered would push later messages into a destroyed vector.
        errorHook = VexaFramework::SharedLog::AddMessageHandler(
            [this](const std::string& message, const std::string&, VexaFramework::LogType type) {
                if (type == VexaFramework::LogType::Error)
                    errors.push_back(message);
            });
        // Both calls are static and act on state shared by the tests of one process. The quit test
        // ends with an application quit, which must not carry over into the next test.
        GameOptionInfo::ResetToDefaults();
        DataManager::ClearQuittingForNewRun();
    }
    void TearDown() override { VexaFramework::SharedLog::RemoveMessageHandler(errorHook); }

    DataManager& Manager() { return *DataManager::Instance(); }
    // Searches everything collected since SetUp or the last errors.clear(). A test that loops over
    // cases must clear the list each time, or a message from an earlier case would satisfy a later
    // one.
    bool Logged(const std::string& part) const {
        for (const auto& e : errors)
            if (e.find(part) != std::string::npos)
                return true;
        return false;
    }

    // Members are destroyed in reverse order, so the World goes first, while the test's folder and
    // paths are still in place.
    DataTestFolders folders;
    engine::World world;
    std::vector<std::string> errors;
    VexaFramework::SharedLog::HandlerId errorHook = 0;
};

TEST_F(DataManagerTest, FirstStartTakesEveryContainerFromTheShippedCopies) {
    Manager().InitAllData();
    EXPECT_TRUE(Manager().IsReady());
    // 63 is 1+2+4+8+16+32: six ready bits are set, as many as there are caches.
    EXPECT_EQ(Manager().readyBits(), 63);
    EXPECT_EQ(DataManager::UserInfo().lifeData.life_count, 5);
    EXPECT_EQ(DataManager::MyInfo().myItemList.size(), 7u);
    EXPECT_FALSE(DataManager::LevelData().levelDataList.empty());
    EXPECT_FALSE(DataManager::GameInfo().optionList.empty());
    EXPECT_EQ(DataManager::EpisodeProgress().currentEpisodeCode, 10011);
    EXPECT_EQ(DataManager::SpecialEpisodeProgress().currentEpisodeCode, 20011);
    EXPECT_EQ(DataManager::AlteredDecorationItemSlotInfo().GetLastestSlotVersion(), 1u);
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    // InitReady takes the ready state back even though the containers were loaded just before.
    Manager().InitReady();
    EXPECT_FALSE(Manager().IsReady());
}

TEST_F(DataManagerTest, ABrokenCacheFileFallsBackToTheShippedCopyAndIsKeptAside) {
    struct Case {
        const char* content;
        const char* reason;
    };
    // A file with no bytes or only whitespace is reported as empty. Cut-off JSON, a coin count of
    // the wrong type and an array at the top level are reported as unusable.
    for (const Case& c :
         {Case{"", "empty"}, Case{"  \n", "empty"}, Case{"{\"myInfo\":", "cannot be used"},
          Case{"{\"myInfo\":{\"coin\":\"many\"}}", "cannot be used"}, Case{"[]", "cannot be used"}}) {
        errors.clear();
        DataTestFolders::Write(folders.data / "cacheUserInfo.dat", c.content);
        Manager().InitAllData();
        EXPECT_EQ(DataManager::UserInfo().lifeData.life_count, 5) << c.content;
        EXPECT_EQ(DataManager::MyInfo().coin, 500) << c.content;
        EXPECT_TRUE(Logged("cacheUserInfo.dat")) << c.content;
        EXPECT_TRUE(Logged(c.reason)) << c.content;
        // The rejected bytes are kept unchanged under the .bad name. Every case uses that same
        // name, so a later broken file has to replace the one set aside before it.
        EXPECT_EQ(DataTestFolders::Read(folders.data / "cacheUserInfo.dat.bad"), c.content);
        EXPECT_TRUE(Manager().IsReady());
    }
}

TEST_F(DataManagerTest, WithoutAUsableShippedCopyEachContainerIsANewRecord) {
    // The new content folder holds no shipped caches, so the broken game-info file written next is
    // the only one to be found there.
    const fs::path content = folders.OwnContent();
    DataTestFolders::Write(content / "Plumvane" / "cacheGameInfo.dat", "{not json");
    // These two bytes are no JSON text, and there is no shipped level file behind them, so the
    // level data falls through both sources to a new record.
    DataTestFolders::Write(folders.data / "cacheLevelData.dat", "\x01\x02");
    Manager().InitAllData();
    EXPECT_TRUE(Manager().IsReady());
    EXPECT_TRUE(DataManager::GameInfo().optionList.empty());
    EXPECT_TRUE(DataManager::LevelData().levelDataList.empty());
    EXPECT_EQ(DataManager::GetTVUID(), "");
    EXPECT_TRUE(Logged("File not found"));
    EXPECT_TRUE(Logged("cacheGameInfo.dat"));
    // The new records are real containers: playing on and saving works.
    DataManager::MyInfo().EarnCoin(10);
    // The lobby has to be loaded first, because a save in the first or login scene would write
    // nothing.
    world.LoadScene("_2_Lobby");
    Manager().SaveAllDataToFile();
    for (const char* name : kFiles) EXPECT_TRUE(fs::exists(folders.data / name)) << name;
}

TEST_F(DataManagerTest, SavesSkipTheFirstAndLoginScenesAndWriteAllSixInTheLobby) {
    Manager().InitAllData();
    for (const char* scene : {"_0_Init", "_1_Login"}) {
        world.LoadScene(scene);
        // Losing focus is what triggers the save here, with no direct call to a save method.
        world.NotifyApplicationFocus(false);
        for (const char* name : kFiles) EXPECT_FALSE(fs::exists(folders.data / name)) << scene << " " << name;
    }
    world.LoadScene("_2_Lobby");
    // The level starts give the session count something to lose; otherwise the later check for 0
    // in the saved file would prove little.
    DataManager::StatisticInfo().LevelStart();
    DataManager::StatisticInfo().LevelStart();
    DataManager::MyInfo().EarnCoin(25);
    world.NotifyApplicationFocus(false);
    for (const char* name : kFiles) EXPECT_TRUE(fs::exists(folders.data / name)) << name;

    // The next start reads what was saved, with the run's level count zeroed.
    UserInfoContainer saved;
    ASSERT_TRUE(saved.LoadFromJsonText(DataTestFolders::Read(folders.data / "cacheUserInfo.dat")));
    // The shipped copy starts with 500 coins, and the 25 earned above make 525.
    EXPECT_EQ(saved.myInfo.coin, 525);
    EXPECT_EQ(saved.statisticInfo.level_try_all_count_this_session, 0);
    Manager().InitAllData();
    EXPECT_EQ(DataManager::MyInfo().coin, 525);
}

TEST_F(DataManagerTest, ASaveReplacesOnlyTheFilesWhoseContainersChangedOrWhoseFilesAreNotTheirs) {
    Manager().InitAllData();
    ASSERT_FALSE(DataManager::LevelData().levelDataList.empty());
    // This first write brings the files in line with the containers, so the case with no change
    // can expect no replacement.
    Manager().WriteAllFiles();
    // A replaced file is a new file (the save writes a copy and renames it over the old one); a
    // deleted one counts as 0.
    auto identities = [&] {
        std::map<std::string, ino_t> ids;
        for (const char* name : kFiles) {
            struct stat info {};
            ids[name] = ::stat((folders.data / name).c_str(), &info) == 0 ? info.st_ino : 0;
        }
        return ids;
    };
    struct Case {
        const char* name;
        std::function<void()> change;
        std::set<std::string> replaced;
    };
    // The cases run in order on the same manager, each starting from the state the previous save
    // left, so each set names only the files its own change affects. The level, sound and episode
    // changes edit fields directly, with no call that announces them, and the save must still
    // notice them.
    const Case cases[] = {
        {"nothing changed", [] {}, {}},
        {"coins earned", [] { DataManager::MyInfo().EarnCoin(5); }, {"cacheUserInfo.dat"}},
        {"a level record changed",
         [] { ++DataManager::LevelData().levelDataList.back().move; },
         {"cacheLevelData.dat"}},
        {"a sound switch changed in place",
         [] { DataManager::LocalOption().Option_SFX ^= true; },
         {"cacheGameInfo.dat"}},
        {"the level file deleted",
         [&] { fs::remove(folders.data / "cacheLevelData.dat"); },
         {"cacheLevelData.dat"}},
        {"the game-info file overwritten by someone else",
         [&] { DataTestFolders::Write(folders.data / "cacheGameInfo.dat", "{}"); },
         {"cacheGameInfo.dat"}},
        {"a career progress changed",
         [] { ++DataManager::EpisodeProgress().currentEpisodeCode; },
         {"cacheEpisodeProgress.dat"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        // Taken after the change and before the save, so only the save's own work is measured. The
        // deleted level file goes from 0 to a real inode. The overwritten game-info file keeps its
        // inode under the plain write, so a different one afterwards shows that the save replaced
        // it.
        const auto before = identities();
        Manager().WriteAllFiles();
        const auto after = identities();
        for (const char* name : kFiles) {
            EXPECT_NE(after.at(name), 0u) << name;
            // Comparing the two truth values catches both mistakes: a changed container whose file
            // was left alone, and an unchanged one whose file was rewritten.
            EXPECT_EQ(after.at(name) != before.at(name), c.replaced.contains(name)) << name;
        }
        // Whatever was skipped or written, every file holds its container.
        EXPECT_EQ(DataTestFolders::Read(folders.data / "cacheLevelData.dat"),
                  DataManager::LevelData().ToJsonText());
        EXPECT_EQ(DataTestFolders::Read(folders.data / "cacheGameInfo.dat"),
                  DataManager::GameInfo().ToJsonText());
    }
}

TEST_F(DataManagerTest, QuitSavesThroughTheLivesCatchUpAndTheAfterSaveHook) {
    Manager().InitAllData();
    world.LoadScene("_2_Lobby");
    int catchUps = 0;
    int afterSaves = 0;
    // The shipped record has 5 lives and the updater sets 4, so finding 4 in the saved file shows
    // that the catch-up ran before the player file was written.
    Manager().SetLifeInfoUpdater([&](LifeInfo& life) {
        ++catchUps;
        life.life_count = 4;
    });
    Manager().SetAfterSave([&] { ++afterSaves; });
    world.NotifyApplicationQuit();
    EXPECT_EQ(catchUps, 1);
    EXPECT_EQ(afterSaves, 1);
    UserInfoContainer saved;
    ASSERT_TRUE(saved.LoadFromJsonText(DataTestFolders::Read(folders.data / "cacheUserInfo.dat")));
    EXPECT_EQ(saved.lifeData.life_count, 4);
}

TEST_F(DataManagerTest, LoginReplyReplacesTheAccountButKeepsLivesStatisticsAndSoundSwitches) {
    Manager().InitAllData();
    // The device values are chosen to differ from the replies: 2 lives against 5, 3 fails against
    // 0, and music off against on. A value taken from the server by mistake would show.
    DataManager::UserInfo().lifeData.life_count = 2;
    DataManager::StatisticInfo().current_level_fail_count = 3;
    DataManager::LocalOption().Option_BGM = false;
    int unlimitedSeconds = -1;
    // The start value of -1 cannot be mistaken for a result. The 600 seconds expected later come
    // from the life item in the reply's myLifeList.
    Manager().SetUnlimitedLifeFromServer([&](LifeInfo&, int32_t seconds) { unlimitedSeconds = seconds; });

    UserInfoContainer reply;
    ASSERT_TRUE(reply.LoadFromJsonText(
        R"({"myInfo":{"tv_uid":"p-9","coin":900,"myLifeList":[{"iid":19,"expire_remain_time":600}]},
            "lifeData":{"life_count":5},"statisticInfo":{"current_level_fail_count":0}})"));
    Manager().SetUserDataFromServer(&reply);
    GameInfoContainer spec;
    spec.localOption.Option_BGM = true;
    spec.optionList.push_back({1, "40"});
    Manager().SetGameDataFromServer(&spec);

    EXPECT_EQ(DataManager::MyInfo().coin, 900);
    EXPECT_EQ(DataManager::GetTVUID(), "p-9");
    EXPECT_EQ(DataManager::UserInfo().lifeData.life_count, 2);
    EXPECT_EQ(DataManager::StatisticInfo().current_level_fail_count, 3);
    EXPECT_EQ(unlimitedSeconds, 600);
    EXPECT_FALSE(DataManager::LocalOption().Option_BGM);
    EXPECT_EQ(DataManager::GameInfo().optionList.size(), 1u);
    // Spends after the merge count into the kept statistics.
    DataManager::MyInfo().SpendCoin(100);
    // The account was replaced while the statistics were kept, so a spend on the new account still
    // has to reach the old statistics record.
    EXPECT_EQ(DataManager::StatisticInfo().total_used_gold_in_local, 100);
}

TEST_F(DataManagerTest, FailedRepliesKeepTheCachedContainers) {
    Manager().InitAllData();
    const int32_t coins = DataManager::MyInfo().coin;
    // A null pointer stands for a failed reply. Each setter must then leave the container loaded
    // by InitAllData as it was.
    Manager().SetUserDataFromServer(nullptr);
    Manager().SetGameDataFromServer(nullptr);
    Manager().SetEpisodeDataFromServer(nullptr);
    Manager().SetSpecialEpisodeDataFromServer(nullptr);
    EXPECT_EQ(DataManager::MyInfo().coin, coins);
    EXPECT_EQ(DataManager::EpisodeProgress().currentEpisodeCode, 10011);
    EXPECT_TRUE(
        Logged("Failed to get EpisodeProgressContainer from the server, set with the cached file data"));
}

TEST_F(DataManagerTest, EpisodeRepliesSetTheCareerKindAndTheDefaultSpecialEpisode) {
    Manager().InitAllData();
    EpisodeProgressContainer career;
    // The reply carries the wrong kind on purpose: the career setter must store CAREER whatever
    // the reply says.
    career.episodeType = EPISODE_TYPE::SPECIAL;
    career.currentEpisodeCode = 10021;
    Manager().SetEpisodeDataFromServer(&career);
    // This reply is passed on untouched, and the special progress must still end up at episode
    // 20011.
    SpecialEpisodeProgressContainer special;
    Manager().SetSpecialEpisodeDataFromServer(&special);
    EXPECT_EQ(DataManager::EpisodeProgress().episodeType, EPISODE_TYPE::CAREER);
    EXPECT_EQ(DataManager::CurrentEpisodeCode(), 10021);
    EXPECT_EQ(DataManager::SpecialEpisodeProgress().currentEpisodeCode, 20011);
    // CurrentEpisodeCode follows the entered kind: it gives 10021 from the career progress before
    // this call and 20011 from the special progress after it.
    DataManager::SetCurrentEnteredEpisodeType(EPISODE_TYPE::SPECIAL);
    EXPECT_EQ(DataManager::CurrentEpisodeCode(), 20011);
}

TEST_F(DataManagerTest, ResetUserInfoDeletesThePlayerFileSoTheNextStartReadsTheShippedOne) {
    Manager().InitAllData();
    world.LoadScene("_2_Lobby");
    DataManager::MyInfo().tv_uid = "p-1";
    Manager().SaveAllDataToFile();
    ASSERT_TRUE(fs::exists(folders.data / "cacheUserInfo.dat"));
    // The reset has to act on both the record in memory and the file. If the file stayed, the next
    // InitAllData would bring the old player back.
    DataManager::ResetUserInfo();
    EXPECT_EQ(DataManager::GetTVUID(), "");
    EXPECT_FALSE(fs::exists(folders.data / "cacheUserInfo.dat"));
    Manager().InitAllData();
    EXPECT_EQ(DataManager::MyInfo().coin, 500);
}

TEST_F(DataManagerTest, StarterPackOfferFollowsTheFullDateLevelAndPayments) {
    Manager().InitAllData();
    auto& user = DataManager::UserInfo();
    user.myInfo.current_game_level = 24;
    // The day is a single number with year, month and day in that order. Comparing only its last
    // two digits would take the two days used here for the same one.
    user.statisticInfo.starter_back_last_close_day = 20261127;
    EXPECT_TRUE(Manager().IsAbleToOpenStarterPack(20261227));  // same day of the month, a month later
    EXPECT_FALSE(Manager().IsAbleToOpenStarterPack(20261127));
    // Level 24 was accepted above and 23 is refused, which fixes the lower limit.
    user.myInfo.current_game_level = 23;
    EXPECT_FALSE(Manager().IsAbleToOpenStarterPack(20261227));
    // Level 30 is well above the limit, so the payment is the only reason left for the refusal.
    user.myInfo.current_game_level = 30;
    user.myInfo.AddPayCount();
    EXPECT_FALSE(Manager().IsAbleToOpenStarterPack(20261227));
}

}  // namespace
