// The bundle pipeline and the game's bundle manager: what the packer refuses, the episode bundle
// names, and where the manifest and the common atlases come from when the server cannot be reached
// or the manifest is missing altogether.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "data/bundles/AssetBundleDataManager.h"
#include "data/bundles/BundlePacker.h"
#include "data/bundles/EpisodeAssetManager.h"
#include "engine/core/World.h"
#include "engine/io/Assets.h"
#include "engine/io/Reachability.h"

using namespace engine;
using AssetBundleManager::AssetBundleDataManager;
using AssetBundleManager::BundlePtr;
using AssetBundleManager::EpisodeAssetManager;

namespace {

// Packs small source folders into bundles and follows them through the game's bundle manager with
// the server switched off. Every fixture test has its own root with up to four parts: src for
// sources, out for packer results, content for shipped copies and data for persistent files. Ship
// fills content, and must run before the manager starts if the test wants shipped bundles. Loading
// advances with the World's frames, so tests call InitAssetBundleLoader, step frames and then look
// at the manager or at what a callback received.
class BundleFolders : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name together keep tests that run at the same time out of
        // each other's folders.
        root = std::filesystem::temp_directory_path() /
               ("nestwell-bundles-" + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "data");
        Assets::SetPersistentDataPath(root / "data");
        // The content folder is named here but not created, which is how a test that never calls
        // Ship gets a game with nothing shipped.
        Assets::SetContentPath(root / "content");
    }
    void TearDown() override {
        // Reachability is shared by the whole process, so leaving it off would put later tests
        // offline too.
        Reachability::SetReachable(true);
        Assets::ResetPaths();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    void Write(const std::filesystem::path& path, const std::string& text) {
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before the packer reads it. It does not create folders, hence the line above.
        std::ofstream(path, std::ios::binary) << text;
    }
    // The shipped bundles of a content folder, packed from the given sources.
    BundleManifest Ship(const std::vector<std::string>& bundles) {
        for (const std::string& name : bundles)
            Write(root / "src" / name / "record.json", "{\"name\":\"" + name + "\"}");
        auto packed = BundlePacker::PackFolders(root / "src", root / "content/AssetBundleFiles/android");
        // An ASSERT would not compile here because the function returns a value. After a failed
        // pack the caller gets an empty manifest and a recorded test failure.
        EXPECT_TRUE(packed) << (packed ? "" : packed.error());
        return packed ? packed.value() : BundleManifest{};
    }
    void Frames(World& world, int n) {
        for (int i = 0; i < n; ++i) world.StepFrame(1.0 / 60);
    }
    std::filesystem::path root;
};

TEST(EpisodeBundleNames, CareerAndSpecialNamesAndCodes) {
    // A career code is 10000 + number * 10 + sub, so 12 and 3 give 10123. A special code leaves
    // out the 10000, so 2003 and 1 give 20031. Names pad the number to three digits.
    struct Case {
        int number, sub;
        std::string name;
        int code;
    } cases[] = {
        {1, 2, "episodedata001-2", 10012},
        {12, 3, "episodedata012-3", 10123},
        {2000, 1, "episodedata2000-1", 30001},  // 2000 is still a career number: only those above are special
        {2003, 1, "episodedata2003-1", 20031},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EpisodeAssetManager::BundleNameFor(c.number, c.sub), c.name);
        EXPECT_EQ(EpisodeAssetManager::EpisodeCodeFor(c.number, c.sub), c.code) << c.name;
    }
    const std::vector<int32_t> codes{10011, 10012, 10021};
    EXPECT_EQ(EpisodeAssetManager::GetNextEpisodeCode(10011, codes), 10012);
    // The last code has no successor and an unlisted code has no place in the list, so both give
    // nothing.
    EXPECT_EQ(EpisodeAssetManager::GetNextEpisodeCode(10021, codes), std::nullopt);
    EXPECT_EQ(EpisodeAssetManager::GetNextEpisodeCode(99999, codes), std::nullopt);
}

TEST_F(BundleFolders, ThePackerTakesDataOnlyAndTheManifestCarriesEachBundlesHash) {
    // A known extension is not enough: the JSON must parse and the PNG must start with its
    // signature. The ELF literal is split because a hex escape would otherwise swallow the E as
    // another digit.
    struct Case {
        std::string file, content;
        bool packs;
    } cases[] = {
        {"room.json", "{\"slots\": []}", true},
        {"texts.csv", "Key,English\nhello,Hello\n", true},
        {"atlas.png", std::string("\x89PNG\r\n\x1a\n", 8) + "rest", true},
        {"room.json", "{not json", false},
        {"atlas.png", "GIF89a", false},
        {"run.sh", "#!/bin/sh\nrm -rf /\n", false},
        {"plugin.so",
         "\x7f"
         "ELF",
         false},
    };
    for (const Case& c : cases) {
        // Sources of the previous case are cleared so that a refusal can come only from this file.
        // The out folder is kept, but it is read only after a successful pack.
        std::filesystem::remove_all(root / "src");
        Write(root / "src/episodedata001-1" / c.file, c.content);
        auto packed = BundlePacker::PackFolders(root / "src", root / "out");
        EXPECT_EQ(static_cast<bool>(packed), c.packs) << c.file;
        if (!packed) {
            EXPECT_NE(packed.error().find(c.file), std::string::npos) << packed.error();
            continue;
        }
        // Reading with the hash from the returned manifest ties the file on disk to what the
        // packer reported.
        auto bundle =
            AssetBundle::ReadFile(root / "out/episodedata001-1", *packed.value().Find("episodedata001-1"));
        ASSERT_TRUE(bundle) << c.file;
        EXPECT_TRUE(bundle.value().Contains(c.file));
        auto manifestBundle = AssetBundle::ReadFile(root / "out/Android");
        ASSERT_TRUE(manifestBundle);
        auto listed = BundleManifest::Parse(*manifestBundle.value().GetText("assetbundlemanifest"));
        ASSERT_TRUE(listed);
        // The manifest written to disk must list the same hash as the one handed back in memory.
        EXPECT_EQ(listed.value().Find("episodedata001-1"), packed.value().Find("episodedata001-1"));
    }
}

TEST_F(BundleFolders, OfflineTheManifestAndBothAtlasesComeFromTheShippedCopies) {
    const BundleManifest shipped =
        Ship({"episodeslotatlas", "cutscenecharacteratlas", "episodedata001-1", "episodedata002-1"});
    Reachability::SetReachable(false);
    World world;
    auto* manager = AssetBundleDataManager::Instance();
    manager->InitAssetBundleLoader();
    // Starting the loader answers nothing by itself, even with local copies; the frames below do
    // the work.
    EXPECT_FALSE(manager->IsReady());
    Frames(world, 10);
    ASSERT_TRUE(manager->IsReady());
    EXPECT_EQ(manager->fileNames().size(), 4u);
    EXPECT_NE(manager->LoadedBundle("episodeslotatlas"), nullptr);
    EXPECT_NE(manager->LoadedBundle("cutscenecharacteratlas"), nullptr);  // after its server road failed

    BundlePtr episode;
    bool answered = false;
    EpisodeAssetManager::StartDownloadEpisodeData(
        1, 1, nullptr,
        [&](BundlePtr b) {
            answered = true;
            episode = b;
        },
        false);
    Frames(world, 5);
    ASSERT_TRUE(answered);
    ASSERT_NE(episode, nullptr);
    EXPECT_EQ(episode->hash(), *shipped.Find("episodedata001-1"));

    // A bundle already loaded answers at once, from the loaded set.
    answered = false;
    // No frame is stepped before the check, and the pointers are compared, so the same loaded
    // object must come back within the call.
    manager->GetAssetBundle(
        "episodedata001-1", nullptr, [&](BundlePtr b) { answered = b == episode; }, 10011);
    EXPECT_TRUE(answered);

    // Listed, but neither cached nor one of the shipped five, and the server is out of reach.
    answered = false;
    // A non-null bundle is put in first, so the null seen later must have come from the callback.
    episode = std::make_shared<const AssetBundle>();
    EpisodeAssetManager::StartDownloadEpisodeData(
        2, 1, nullptr,
        [&](BundlePtr b) {
            answered = true;
            episode = b;
        },
        false);
    Frames(world, 5);
    EXPECT_TRUE(answered);
    EXPECT_EQ(episode, nullptr);
}

TEST_F(BundleFolders, AMissingManifestIsLoggedAndTheLoginDoesNotWaitForIt) {
    Reachability::SetReachable(false);  // and nothing shipped at all
    World world;
    auto* manager = AssetBundleDataManager::Instance();
    manager->InitAssetBundleLoader();
    Frames(world, 10);
    // Ready means the start-up has finished, not that a manifest was found: the name list below is
    // empty.
    EXPECT_TRUE(manager->IsReady());
    EXPECT_TRUE(manager->fileNames().empty());
    bool answered = false;
    BundlePtr got = std::make_shared<const AssetBundle>();
    // An unknown bundle returns false and still calls back with null during the call, so a caller
    // waiting on the callback is not left hanging.
    EXPECT_FALSE(manager->GetAssetBundle(
        "episodedata001-1", nullptr,
        [&](BundlePtr b) {
            answered = true;
            got = b;
        },
        10011));
    EXPECT_TRUE(answered);
    EXPECT_EQ(got, nullptr);
}

TEST_F(BundleFolders, ClearAllForgetsEverythingAndLoadsStartedBeforeItFillNothing) {
    Ship({"episodeslotatlas", "cutscenecharacteratlas"});
    Reachability::SetReachable(false);
    World world;
    auto* manager = AssetBundleDataManager::Instance();
    manager->InitAssetBundleLoader();
    manager->ClearAll();
    // Ten frames are enough for the loader to become ready in the offline test, so work left over
    // from before ClearAll would have shown by now.
    Frames(world, 10);
    EXPECT_FALSE(manager->IsReady());
    EXPECT_TRUE(manager->loadedBundles().empty());
    EXPECT_TRUE(manager->fileNames().empty());
}

}  // namespace
