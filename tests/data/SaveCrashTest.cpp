// Saves that are cut short: a process killed at any moment of its saves, and a write stopped at
// each stage, leave every cache file whole (the old content or the new one) and readable.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "DataTestFolders.h"
#include "data/DataManager.h"
#include "engine/core/World.h"
#include "engine/io/Assets.h"

namespace {

const char* const kFiles[] = {"cacheUserInfo.dat",
                              "cacheLevelData.dat",
                              "cacheGameInfo.dat",
                              "cacheEpisodeProgress.dat",
                              "cacheSpecialEpisodeProgress.dat",
                              "cacheAlteredDecorationSlotInfo.dat"};

template <class T>
bool Readable(const std::filesystem::path& path, std::string& why) {
    auto text = engine::Assets::ReadText(path);
    if (!text) {
        why = text.error();
        return false;
    }
    T container;
    auto read = container.LoadFromJsonText(text.value());
    if (!read)
        why = read.error();
    return static_cast<bool>(read);
}

void ExpectAllReadable(const std::filesystem::path& folder, const std::string& when) {
    std::string why;
    EXPECT_TRUE(Readable<UserInfoContainer>(folder / kFiles[0], why)) << when << ": " << why;
    EXPECT_TRUE(Readable<GameLevelDataContainer>(folder / kFiles[1], why)) << when << ": " << why;
    EXPECT_TRUE(Readable<GameInfoContainer>(folder / kFiles[2], why)) << when << ": " << why;
    EXPECT_TRUE(Readable<EpisodeProgressContainer>(folder / kFiles[3], why)) << when << ": " << why;
    EXPECT_TRUE(Readable<SpecialEpisodeProgressContainer>(folder / kFiles[4], why)) << when << ": " << why;
    EXPECT_TRUE(Readable<AlteredDecorationItemSlotInfoContainer>(folder / kFiles[5], why))
        << when << ": " << why;
}

// The child: loads the caches and saves all six over and over, one byte down the pipe per save.
[[noreturn]] void SaveForever(int pipeOut) {
    engine::World world;
    DataManager* manager = DataManager::Instance();
    manager->InitAllData();
    for (int32_t round = 1;; ++round) {
        DataManager::MyInfo().coin = round;
        DataManager::LevelData().currentLevelDataVersion = round;
        manager->WriteAllFiles();
        const char tick = 1;
        if (write(pipeOut, &tick, 1) != 1)
            _exit(0);
    }
}

TEST(SaveCrashTest, KillingTheProcessDuringSavesLeavesEveryCacheFileReadable) {
    DataTestFolders folders;
    std::mt19937 random(20261227);
    for (int run = 0; run < 40; ++run) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            SaveForever(pipeFds[1]);
        }
        close(pipeFds[1]);
        // Let it finish a few saves (the first run needs one so that every file exists), then kill
        // it at whatever point of the next save it has reached.
        const int saves = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < saves; ++i) {
            char tick = 0;
            ASSERT_EQ(read(pipeFds[0], &tick, 1), 1) << "the saving process ended early";
        }
        for (int spin = static_cast<int>(random() % 20000); spin > 0; --spin) asm volatile("" ::: "memory");
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(pipeFds[0]);
        ExpectAllReadable(folders.data, "after kill " + std::to_string(run));
        if (::testing::Test::HasFailure())
            return;
    }
}

TEST(SaveCrashTest, AWriteStoppedAtAnyStageKeepsTheOldFile) {
    DataTestFolders folders;
    engine::World world;
    DataManager* manager = DataManager::Instance();
    manager->InitAllData();
    DataManager::MyInfo().coin = 111;
    manager->WriteAllFiles();
    for (auto stage : {engine::AtomicWriteStage::HalfWritten, engine::AtomicWriteStage::BeforeRename}) {
        engine::Assets::SetAtomicWriteInterruptForTesting(
            [stage](engine::AtomicWriteStage at) { return at == stage; });
        DataManager::MyInfo().coin = 222;
        manager->WriteAllFiles();
        engine::Assets::SetAtomicWriteInterruptForTesting(nullptr);
        ExpectAllReadable(folders.data, "stopped writes");
        manager->InitAllData();
        EXPECT_EQ(DataManager::MyInfo().coin, 111);
    }
}

}  // namespace
