// Downloaded episode pictures and text tables: versioned cache folders, the shipped copies, one
// download per component, safe cache file names, and the episode tables merged into the texts.
#include <gtest/gtest.h>

#include <filesystem>

#include "DataTestFolders.h"
#include "TestContentServer.h"
#include "data/DataManager.h"
#include "data/bundles/DownloadLanguageText.h"
#include "data/bundles/DownloadTexture.h"
#include "data/bundles/DownloadTexture_Sale.h"
#include "data/bundles/DownloadTexture_SeasonPass.h"
#include "data/bundles/LocalizationText.h"
#include "data/defines/DefineValues.h"
#include "data/records/GameOptionInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/HttpClient.h"
#include "engine/ui/Image.h"
#include "framework/services/Settings.h"

namespace fs = std::filesystem;

namespace {

// The text begins with the JPEG start marker FF D8 FF, and that is enough for the loaders to
// accept it although the rest is plain words. The HTML answer used further down lacks the marker
// and is refused.
const std::string kJpeg = std::string("\xFF\xD8\xFF\xE0", 4) + "picture bytes";

// Runs the loaders against a content server of the test's own. A test serves some paths, starts a
// load, steps frames with RunUntil until it ends, and then compares the shown picture or text, the
// cache folder and the server's hit counts. The World is declared last and so destroyed first,
// while the server and folders still exist.
class DownloadsTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameOptionInfo::ResetToDefaults();
        // The download address is static, so it is set before any loader exists and cleared again
        // in TearDown, where this test's server is about to go away.
        DefineValues::SetS3URL(server.Base());
        DownloadLanguageText::ClearQuittingForNewRun();
    }
    void TearDown() override {
        DefineValues::SetS3URL("");
        GameOptionInfo::ResetToDefaults();
    }
    // Runs frames until `done` holds (or a generous frame budget ends).
    template <class F>
    bool RunUntil(F done) {
        // Runs at most 600 frames of 1/60 second, ten seconds of game time, so a download that
        // never ends fails the test instead of hanging it. The condition is checked once more at
        // the end, so success in the last frame still counts.
        auto http = world.GetService<engine::HttpClient>();
        for (int frame = 0; frame < 600 && !done(); ++frame) {
            // Waiting for the client before each step gives a reply time to arrive; without it the
            // frame budget could be used up before the server had answered.
            http->WaitForActivity(20);
            world.StepFrame(1.0 / 60.0);
        }
        return done();
    }
    template <class T>
    T* MakeLoader() {
        return engine::GameObject::Create("thumbnail")->AddComponent<T>();
    }
    // Uses the thumbnail version at the moment of the call, so a test must set the version first.
    // With version 4, code 10011 gives a path ending in Real/4/Img_episode_10011.jpg.
    static std::string ImagePath(int code) {
        return "/Plumvane_A/episode_data/EpisodeSelectImages/Real/" +
               std::to_string(GameOptionInfo::Episode_thumb_ver()) + "/Img_episode_" + std::to_string(code) +
               ".jpg";
    }

    DataTestFolders folders;
    TestContentServer server;
    engine::World world;
};

TEST_F(DownloadsTest, CacheFileNamesAreTheLastSegmentAndNeverLeaveTheFolder) {
    struct Case {
        const char* uri;
        const char* name;  // nullptr: no cache file
    };
    // The query and fragment are cut off and percent codes are decoded before the name is judged.
    // That is why %2e%2e is refused just like two plain dots, and ..%2F..%2Fsecret for the slashes
    // it decodes to. A backslash, a colon, a zero byte or an empty last segment also gives no
    // name.
    for (const Case& c :
         {Case{"https://h/a/Img_episode_10011.jpg", "Img_episode_10011.jpg"},
          Case{"https://h/a/b.png?v=2#top", "b.png"}, Case{"https://h/a/my%20pic.png", "my pic.png"},
          Case{"https://h/a/..", nullptr}, Case{"https://h/a/%2e%2e", nullptr},
          Case{"https://h/a/..%2F..%2Fsecret", nullptr}, Case{"https://h/a/x%5Cy.png", nullptr},
          Case{"https://h/a/", nullptr}, Case{"https://h/a/.", nullptr},
          Case{"https://h/a/nul%00.png", nullptr}, Case{"https://h/a/c%3A.png", nullptr}}) {
        const auto name = DownloadTextureBase::CacheFileName(c.uri);
        if (c.name == nullptr)
            EXPECT_FALSE(name) << c.uri << " gave " << name.value_or("");
        else
            EXPECT_EQ(name.value_or("<none>"), c.name) << c.uri;
    }
}

TEST_F(DownloadsTest, ANewThumbnailVersionDropsOlderFoldersAndDownloadsEachPictureOnce) {
    // Folders 2 and 3 are older than the version set next and must go, while the name that is not
    // a number must be left alone.
    for (const char* old : {"2", "3", "latest"})
        fs::create_directories(folders.data / "EpisodeTexture" / old);
    GameOptionInfo::Episode_thumb_ver() = 4;
    server.Serve(ImagePath(10011), kJpeg);

    // Adding the component already removes the old folders, before any picture is requested, so
    // the version has to be set by then.
    auto* first = MakeLoader<DownloadTexture>();
    EXPECT_FALSE(fs::exists(folders.data / "EpisodeTexture" / "3"));
    EXPECT_FALSE(fs::exists(folders.data / "EpisodeTexture" / "2"));
    EXPECT_TRUE(fs::exists(folders.data / "EpisodeTexture" / "latest"));

    first->SetImage(DownloadTexture::GetEpisodeImageURI(10011));
    ASSERT_TRUE(RunUntil([&] { return !first->downloading(); }));
    const fs::path cached = folders.data / "EpisodeTexture" / "4" / "Img_episode_10011.jpg";
    EXPECT_EQ(DataTestFolders::Read(cached), kJpeg);
    EXPECT_EQ(first->shownPicture(), cached.string());
    // The sprite is named by a short form with the file name only, while shownPicture gives the
    // full path of the cached file.
    EXPECT_EQ(first->gameObject()->GetComponent<engine::Image>()->sprite, "downloaded/Img_episode_10011.jpg");

    auto* second = MakeLoader<DownloadTexture>();
    // The second loader finds the cached file and finishes inside this call, with no frame run, so
    // the hit count stays at 1.
    second->SetImage(DownloadTexture::GetEpisodeImageURI(10011));
    EXPECT_FALSE(second->downloading());
    EXPECT_EQ(second->shownPicture(), cached.string());
    EXPECT_EQ(server.Hits(ImagePath(10011)), 1);
}

TEST_F(DownloadsTest, AShippedThumbnailIsShownWithoutDownloadAndNotCopied) {
    const fs::path content = folders.OwnContent();
    // The shipped picture lies directly in the content folder and is found by its file name, the
    // same name a download would be cached under.
    DataTestFolders::Write(content / "Img_episode_10021.jpg", kJpeg);
    auto* loader = MakeLoader<DownloadTexture>();
    loader->SetImage(DownloadTexture::GetEpisodeImageURI(10021));
    EXPECT_FALSE(loader->downloading());
    EXPECT_EQ(loader->shownPicture(), (content / "Img_episode_10021.jpg").string());
    EXPECT_FALSE(fs::exists(fs::path(loader->TextureLocalPath) / "Img_episode_10021.jpg"));
    EXPECT_EQ(server.Hits(ImagePath(10021)), 0);
}

TEST_F(DownloadsTest, ASecondSetImageReplacesTheRunningDownload) {
    // Both pictures can be downloaded, so the missing file for picture 1 at the end shows that its
    // download was dropped and did not merely fail.
    server.Serve(ImagePath(1), kJpeg);
    server.Serve(ImagePath(2), kJpeg);
    auto* loader = MakeLoader<DownloadTexture>();
    loader->SetImage(DownloadTexture::GetEpisodeImageURI(1));
    loader->SetImage(DownloadTexture::GetEpisodeImageURI(2));
    ASSERT_TRUE(RunUntil([&] { return !loader->downloading(); }));
    EXPECT_NE(loader->shownPicture().find("Img_episode_2.jpg"), std::string::npos);
    EXPECT_FALSE(fs::exists(fs::path(loader->TextureLocalPath) / "Img_episode_1.jpg"));
}

TEST_F(DownloadsTest, FailedOrNonPictureDownloadsShowAndWriteNothing) {
    server.Serve(ImagePath(7), "<html>not found</html>");
    // Code 7 is answered with a page that is no picture, and code 8 is not served at all. Both
    // downloads must still end, or RunUntil would use up its frames.
    for (int code : {7, 8}) {
        auto* loader = MakeLoader<DownloadTexture>();
        loader->SetImage(DownloadTexture::GetEpisodeImageURI(code));
        ASSERT_TRUE(RunUntil([&] { return !loader->downloading(); }));
        EXPECT_EQ(loader->shownPicture(), "") << code;
        EXPECT_FALSE(fs::exists(fs::path(loader->TextureLocalPath) /
                                ("Img_episode_" + std::to_string(code) + ".jpg")));
    }
}

TEST_F(DownloadsTest, SeasonAndSaleFoldersKeepTheirOwnVersions) {
    for (const char* old : {"3", "4", "5"}) fs::create_directories(folders.data / "SeasonPassTexture" / old);
    fs::create_directories(folders.data / "SaleTexture" / "1");
    auto* season = MakeLoader<DownloadTexture_SeasonPass>();
    // The season version comes in through Init, so folders 3 and 4 are dropped and 5 stays. The
    // sale folder numbered 1 must survive, since a season version has no say over it.
    season->Init(5);
    MakeLoader<DownloadTexture_Sale>();
    EXPECT_FALSE(fs::exists(folders.data / "SeasonPassTexture" / "3"));
    EXPECT_FALSE(fs::exists(folders.data / "SeasonPassTexture" / "4"));
    EXPECT_TRUE(fs::exists(folders.data / "SeasonPassTexture" / "5"));
    EXPECT_TRUE(fs::exists(folders.data / "SaleTexture" / "1"));
    EXPECT_EQ(DownloadTexture_SeasonPass::GetSeasonPassImageURI(5),
              server.Base() + "seasonpass_data/Image/Real/Img_SeasonPass_5.png");
}

TEST_F(DownloadsTest, ACachedEpisodeTableIsMergedAtOnceWithPlainLineEnds) {
    // The version is part of the cache path, so it must be 3 before the table is looked up in
    // Language/3.
    GameOptionInfo::Language_ver() = 3;
    LocalizationText::Init();
    // The quoted value spans two lines with carriage returns, which must be gone from the merged
    // text while the line break inside the quotes stays.
    DataTestFolders::Write(folders.data / "Language" / "3" / "10011.csv",
                           "Key,English\r\nEP10011_Title,\"Two\r\nlines\"\r\n");
    EXPECT_TRUE(LocalizationText::IsCachedEpisodeScriptTextFile(10011));
    EXPECT_FALSE(LocalizationText::IsCachedEpisodeScriptTextFile(10012));
    bool called = false;
    // A cached table is merged inside this call and the callback is not used, so a caller must not
    // wait for it when the table is already on disk.
    DownloadLanguageText::Instance()->LoadTextData(10011, [&](bool) { called = true; });
    EXPECT_EQ(LocalizationText::GetText("EP10011_Title"), "Two\nlines");
    EXPECT_FALSE(called);
    // Merged once per run: a second check does nothing and never calls back.
    DownloadLanguageText::Instance()->CheckAndUpdateEpisodeText(10011, [&](bool) { called = true; });
    EXPECT_FALSE(called);
    EXPECT_EQ(server.Hits("/Plumvane_A/episode_data/Language/Real/3/10011.csv"), 0);
}

TEST_F(DownloadsTest, ANewTextVersionDropsTheOldFolderAndDownloadsIntoTheNewOne) {
    LocalizationText::Init();
    DataTestFolders::Write(folders.data / "Language" / "7" / "10021.csv", "Key,English\nEP10021_Title,Old\n");
    GameOptionInfo::Language_ver() = 8;
    // Only the folder of the current version counts: the table for version 7 exists, but version 8
    // has none yet.
    EXPECT_FALSE(LocalizationText::IsCachedEpisodeScriptTextFile(10021));
    server.Serve("/Plumvane_A/episode_data/Language/Real/8/10021.csv", "Key,English\nEP10021_Title,New\n");
    // An optional tells a callback that has not come yet from one that reported false.
    std::optional<bool> result;
    DownloadLanguageText::Instance()->CheckAndUpdateEpisodeText(10021, [&](bool ok) { result = ok; });
    // The old folder is gone as soon as the call returns, before a frame has run, so its removal
    // does not depend on the download succeeding.
    EXPECT_FALSE(fs::exists(folders.data / "Language" / "7"));
    ASSERT_TRUE(RunUntil([&] { return result.has_value(); }));
    EXPECT_TRUE(*result);
    EXPECT_EQ(LocalizationText::GetText("EP10021_Title"), "New");
    EXPECT_TRUE(LocalizationText::IsCachedEpisodeScriptTextFile(10021));
}

TEST_F(DownloadsTest, AFailedTableDownloadReportsFalseAndIsTriedAgainLater) {
    GameOptionInfo::Language_ver() = 2;
    LocalizationText::Init();
    std::optional<bool> result;
    DownloadLanguageText::Instance()->CheckAndUpdateEpisodeText(10031, [&](bool ok) { result = ok; });
    ASSERT_TRUE(RunUntil([&] { return result.has_value(); }));
    EXPECT_FALSE(*result);
    // A failed table is neither marked as loaded nor written to disk; either one would keep the
    // next check from downloading it.
    EXPECT_FALSE(DownloadLanguageText::Instance()->IsLoaded(10031));
    EXPECT_FALSE(LocalizationText::IsCachedEpisodeScriptTextFile(10031));

    server.Serve("/Plumvane_A/episode_data/Language/Real/2/10031.csv", "Key,English\nEP10031_Title,Later\n");
    // Without this reset the earlier false would still count as a result, and RunUntil would
    // return before the second download had finished.
    result.reset();
    DownloadLanguageText::Instance()->CheckAndUpdateEpisodeText(10031, [&](bool ok) { result = ok; });
    ASSERT_TRUE(RunUntil([&] { return result.has_value(); }));
    EXPECT_TRUE(*result);
    EXPECT_EQ(LocalizationText::GetText("EP10031_Title"), "Later");
}

TEST_F(DownloadsTest, ProfilePicturesAreKeptUnderSafeNamesAndFetchedAgainWhenTooShort) {
    std::string base = server.Base();
    // Base() ends in a slash while the picture paths begin with one, so the last character is
    // dropped to avoid a double slash.
    base.pop_back();
    setenv("NESTWELL_PICTURE_URL", base.c_str(), 1);
    // The variable is set while the process is running, so the settings are reloaded for it to
    // take effect.
    VexaFramework::Settings::Reload();
    // The marker text has 17 bytes and the filler 200, so this picture of 217 bytes is long enough
    // to be kept, unlike the 100 bytes stored for p2 below.
    const std::string picture = kJpeg + std::string(200, 'x');
    server.Serve("/Plumvane_A/p1/picture", picture);
    server.Serve("/Plumvane_A/p2/picture", picture);
    // The odd id is served both encoded and plain, so its download succeeds whichever form is
    // requested and the test can judge the file name alone.
    server.Serve("/Plumvane_A/..%2Fescape/picture", picture);
    server.Serve("/Plumvane_A/../escape/picture", picture);
    // Another player's id names no file itself: the picture is kept under a hash of it.
    const fs::path p1 = folders.data / DataManager::PictureFileName("p1");
    const fs::path p2 = folders.data / DataManager::PictureFileName("p2");
    DataTestFolders::Write(p2, std::string(100, 'y'));  // too short to be a picture

    DataManager::ClearQuittingForNewRun();
    DataManager* manager = DataManager::Instance();
    for (const char* uid : {"p1", "p2", "../escape"}) {
        std::vector<uint8_t> got;
        manager->GetImage(uid, [&](const std::vector<uint8_t>& image) { got = image; });
        ASSERT_TRUE(RunUntil([&] { return !got.empty(); })) << uid;
        EXPECT_EQ(std::string(got.begin(), got.end()), picture) << uid;
    }
    EXPECT_EQ(DataTestFolders::Read(p1), picture);
    EXPECT_EQ(DataTestFolders::Read(p2), picture);
    EXPECT_FALSE(fs::exists(folders.data / "p1"));
    // Used directly as a file name, this id would lead out of the data folder to this very path.
    EXPECT_FALSE(fs::exists(folders.root / "escape"));
    EXPECT_EQ(DataTestFolders::Read(folders.data / DataManager::PictureFileName("../escape")), picture);
    // The single request shows that the short cached file was not accepted as the picture.
    EXPECT_EQ(server.Hits("/Plumvane_A/p2/picture"), 1);

    // A new run reads the kept file without asking.
    manager->InitAllData();
    std::vector<uint8_t> again;
    // No frame is run after this call, so the kept file has to be delivered before it returns.
    manager->GetImage("p1", [&](const std::vector<uint8_t>& image) { again = image; });
    EXPECT_FALSE(again.empty());
    EXPECT_EQ(server.Hits("/Plumvane_A/p1/picture"), 1);
    // The variable and the settings belong to the whole process, so both are put back for the
    // tests that follow.
    unsetenv("NESTWELL_PICTURE_URL");
    VexaFramework::Settings::Reload();
}

TEST_F(DownloadsTest, TheMainTableAnswersTheStartUpTexts) {
    LocalizationText::Init();
    EXPECT_EQ(LocalizationText::GetText("UI_Title_Start"), "Tap to Start");
    // The switch takes effect on the next lookup, without another Init.
    LocalizationText::SetLanguage("Korean");
    EXPECT_EQ(LocalizationText::GetText("UI_Common_OK"), "확인");
    // An unknown key gives an empty text, not the key itself.
    EXPECT_EQ(LocalizationText::GetText("no such key"), "");
}

}  // namespace
