// Preferences and the atomic file writes they rely on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/io/Assets.h"
#include "engine/io/Preferences.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Drives a key-value store that saves itself on each change, and the file helpers below it. The
// fixture gives each test an empty folder named after the test, points the data path there and
// only then resets the shared store, so the first Shared() call loads from that folder. A restart
// is imitated by resetting the shared store or by building a second Preferences on the same file.
// TearDown also clears the write interrupt, which is global and would otherwise reach later tests.
class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("nestwell-prefs-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        Assets::SetPersistentDataPath(dir);
        Preferences::ResetShared();
    }
    void TearDown() override {
        Assets::SetAtomicWriteInterruptForTesting(nullptr);
        Preferences::ResetShared();
        Assets::ResetPaths();
        fs::remove_all(dir);
    }
    std::string FileText() { return Assets::ReadText(dir / Preferences::kFileName).value_or("<none>"); }
    fs::path dir;
};

}  // namespace

TEST_F(PreferencesTest, ValuesSurviveAReloadByKind) {
    {
        // The block ends this reference before ResetShared drops the store; afterwards a new one
        // is fetched.
        auto& prefs = Preferences::Shared();
        EXPECT_FALSE(prefs.HasKey("BonusLifeKey"));
        EXPECT_EQ(prefs.GetInt("BonusLifeKey", -1), -1);
        prefs.SetInt("BonusLifeKey", 1);
        prefs.SetFloat("volume", 0.35f);
        prefs.SetString("GFPAgeGradeRegDate", "2026-12-27 보상");
        prefs.SetInt("AssetBundleVersion", 2147483647);
        prefs.SetInt("gone", 3);
        prefs.DeleteKey("gone");
        // Each change has already been written, so nothing is pending even though Save was not
        // called.
        EXPECT_FALSE(prefs.dirty());
    }
    Preferences::ResetShared();
    auto& prefs = Preferences::Shared();
    EXPECT_EQ(prefs.path(), dir / Preferences::kFileName);
    EXPECT_EQ(prefs.GetInt("BonusLifeKey"), 1);
    // The comparison is exact. 0.35 has no exact binary form, so the stored text needs enough
    // digits to give back the same float.
    EXPECT_EQ(prefs.GetFloat("volume"), 0.35f);
    EXPECT_EQ(prefs.GetString("GFPAgeGradeRegDate"), "2026-12-27 보상");
    EXPECT_EQ(prefs.GetInt("AssetBundleVersion"), 2147483647);
    EXPECT_FALSE(prefs.HasKey("gone"));
    // A key read as another kind gives the default; setting it with another kind replaces it.
    EXPECT_EQ(prefs.GetInt("volume", 9), 9);
    EXPECT_EQ(prefs.GetString("BonusLifeKey", "none"), "none");
    prefs.SetString("BonusLifeKey", "x");
    EXPECT_EQ(prefs.GetInt("BonusLifeKey"), 0);

    prefs.DeleteAll();
    // A second store on the same file shows that the deletion reached the disk and not just
    // memory.
    Preferences reread(dir / Preferences::kFileName);
    EXPECT_FALSE(reread.HasKey("volume"));
}

TEST_F(PreferencesTest, AnInterruptedWriteLeavesTheOldFileIntact) {
    Preferences::Shared().SetInt("PartyTimePopUp", 1);
    const std::string before = FileText();

    for (auto stage : {AtomicWriteStage::HalfWritten, AtomicWriteStage::BeforeRename}) {
        // The hook is asked at each stage, and answering true stops the write there as a crash
        // would.
        Assets::SetAtomicWriteInterruptForTesting([stage](AtomicWriteStage at) { return at == stage; });
        Preferences::Shared().SetString("lastConnectedDay", std::string(4000, 'x'));
        // The new value is in memory but not in the file, so the store has to stay dirty.
        EXPECT_TRUE(Preferences::Shared().dirty());
        EXPECT_TRUE(fs::exists(Assets::TempPathFor(dir / Preferences::kFileName)));  // the crash's leftover
        EXPECT_EQ(FileText(), before);

        // After the "crash", the next start reads the old file and ignores the leftover.
        Assets::SetAtomicWriteInterruptForTesting(nullptr);
        Preferences reread(dir / Preferences::kFileName);
        EXPECT_TRUE(reread.loadError().empty());
        EXPECT_EQ(reread.GetInt("PartyTimePopUp"), 1);
        EXPECT_FALSE(reread.HasKey("lastConnectedDay"));
    }

    // A later save goes through and replaces the leftover.
    ASSERT_TRUE(Preferences::Shared().Save());
    EXPECT_FALSE(fs::exists(Assets::TempPathFor(dir / Preferences::kFileName)));
    Preferences reread(dir / Preferences::kFileName);
    // The value was not set again: the store kept it through both failed writes, and Save wrote it
    // out.
    EXPECT_EQ(reread.GetString("lastConnectedDay").size(), 4000u);
}

TEST_F(PreferencesTest, AnUnreadableFileIsKeptAsideAndTheStoreStartsEmpty) {
    // Three braces open and one closes, so the text cannot parse. The unnamed stream is destroyed
    // at the end of the statement, which flushes the file before it is read.
    std::ofstream(dir / Preferences::kFileName) << "{\"values\": {\"a\": {\"int\": 1}";  // torn by hand
    Preferences prefs(dir / Preferences::kFileName);
    EXPECT_FALSE(prefs.loadError().empty());
    EXPECT_FALSE(prefs.HasKey("a"));
    // The damaged text moves to a neighbouring name, so the save that follows does not overwrite
    // it.
    EXPECT_TRUE(fs::exists(dir / (std::string(Preferences::kFileName) + ".bad")));
    prefs.SetInt("b", 2);
    EXPECT_EQ(Preferences(dir / Preferences::kFileName).GetInt("b"), 2);
}

TEST(AssetsTest, ResolveKeepsOutsideNamesInsideTheirFolder) {
    const fs::path root = "/data/root";
    EXPECT_EQ(Assets::Resolve(root, "Plumvane/cacheUserInfo.dat"), root / "Plumvane/cacheUserInfo.dat");
    // The list type is spelled out so that the last entry keeps its length of 3; read as a C
    // string, it would end at the zero byte and look like a plain "a".
    for (std::string_view bad :
         std::initializer_list<std::string_view>{"", "/etc/passwd", "../x", "a/../../x", "a//b", "a/./b",
                                                 "a\\b", "a/", "..", std::string_view("a\0b", 3)})
        EXPECT_FALSE(Assets::Resolve(root, bad)) << bad;
}

TEST(AssetsTest, FoldersFollowOverridesAndTheTestDefaultStaysOutOfHome) {
    Assets::ResetPaths();
    // The test runner sets NESTWELL_TESTING: defaults must not be the player's folders.
    const char* home = std::getenv("HOME");
    // HOME may be unset, and a null pointer must not reach the string search.
    if (std::getenv("NESTWELL_TESTING") && home) {
        // Searching from position 0 matches only at the start, so npos means that the path does
        // not begin with the home folder.
        EXPECT_EQ(Assets::PersistentDataPath().string().rfind(home, 0), std::string::npos);
    }
    Assets::SetContentPath("/some/content");
    EXPECT_EQ(Assets::ContentPath(), fs::path("/some/content"));
    EXPECT_FALSE(Assets::ReadContentText("../secret"));
    Assets::ResetPaths();
    // The test creates no folder itself, so the one returned must already exist.
    EXPECT_TRUE(fs::is_directory(Assets::TemporaryCachePath()));
}
