// The content server's paths: the files of content/ that they name, and nothing else.
#include "ServerFixture.h"

#include <fstream>

namespace nestwell::server::test {
namespace {

// Puts small files into the content folder, asks for them by URL, and checks that the named ones
// come back byte for byte while other paths get a 404 with a JSON error body. URL and folder
// layout differ: the Real part of a URL has no folder on disk, so the tests write to one path and
// ask for another.
class ContentFilesTest : public ServerFixture {
protected:
    void Write(const std::filesystem::path& relative, const std::string& text) {
        std::filesystem::create_directories((_content / relative).parent_path());
        std::ofstream(_content / relative, std::ios::binary) << text;
    }
};

TEST_F(ContentFilesTest, ServesBundlesImagesAndTexts) {
    Write("AssetBundleFiles/android/Android", "manifest bytes");
    Write("EpisodeSelectImages/3/Img_episode_10011.jpg", "jpeg v3");
    Write("EpisodeSelectImages/Img_episode_10012.jpg", "jpeg any");
    Write("Language/7/10011.csv", "Key,English\nEP10011_Title,Room\n");
    struct Case {
        const char* path;
        const char* body;
    };
    // The version in the URL is treated differently by each kind. Bundles ignore it: 4 is asked
    // for, but the file lies directly under android. Images try the version's folder first, so
    // 10011 comes from folder 3, while 10012 is found beside the folders. Texts are read from
    // folder 7 itself.
    const Case cases[] = {
        {"/Plumvane_A/episode_data/AssetBundleFiles/Real/android/4/Android", "manifest bytes"},
        {"/Plumvane_A/episode_data/EpisodeSelectImages/Real/3/Img_episode_10011.jpg", "jpeg v3"},
        {"/Plumvane_A/episode_data/EpisodeSelectImages/Real/3/Img_episode_10012.jpg", "jpeg any"},
        {"/Plumvane_A/episode_data/Language/Real/7/10011.csv", "Key,English\nEP10011_Title,Room\n"},
    };
    for (const Case& c : cases) {
        HttpReply reply = Get(c.path);
        EXPECT_EQ(reply.status, 200) << c.path;
        EXPECT_EQ(reply.text, c.body) << c.path;
    }
}

TEST_F(ContentFilesTest, NothingOutsideTheNamedFoldersIsServed) {
    // Real files are in place, so several of the paths below differ from a served one only in
    // their form.
    Write("AssetBundleFiles/android/Android", "manifest bytes");
    Write("Language/1/10011.csv", "Key,English\n");
    // The link leads from Language back to the content folder, so following it would make
    // loop/settings.json a file of the content root.
    std::filesystem::create_directory_symlink(_content, _content / "Language" / "loop");
    std::ofstream(_dir / "secret.txt") << "outside";
    std::filesystem::create_symlink(_dir / "secret.txt", _content / "AssetBundleFiles" / "android" / "leak");
    // Covers parent folders written plainly and percent-encoded (%2F is a slash, %2e a dot, %5c a
    // backslash), a hidden name, both links, a bundle path without its version, and a doubled
    // slash in a path that is otherwise served.
    const char* paths[] = {
        "/Plumvane_A/episode_data/Language/Real/1/..%2F..%2Fsettings.json",
        "/Plumvane_A/episode_data/Language/Real/1/../../settings.json",
        "/Plumvane_A/episode_data/Language/Real/loop/settings.json",
        "/Plumvane_A/episode_data/AssetBundleFiles/Real/android/1/..",
        "/Plumvane_A/episode_data/AssetBundleFiles/Real/android/1/.hidden",
        "/Plumvane_A/episode_data/AssetBundleFiles/Real/android/1/leak",
        "/Plumvane_A/episode_data/AssetBundleFiles/Real/android/Android",
        "/Plumvane_A/settings.json",
        "/settings.json",
        "/Plumvane_A/episode_data/EpisodeSelectImages/Real/1/%2e%2e",
        "/Plumvane_A/episode_data/Language/Real/1/a%5c..%5c..%5csettings.json",
        "/Plumvane_A//episode_data/AssetBundleFiles/Real/android/1/Android",
    };
    for (const char* path : paths) {
        HttpReply reply = Get(path);
        EXPECT_EQ(reply.status, 404) << path;
        EXPECT_EQ(reply.text.find("cipher"), std::string::npos) << path;
        // The word is the content of secret.txt, so finding it would mean that the leak link was
        // followed.
        EXPECT_EQ(reply.text.find("outside"), std::string::npos) << path;
        EXPECT_TRUE(reply.body.is_object()) << path;
        EXPECT_EQ(reply.body["result"], false) << path;
    }
}

}  // namespace
}  // namespace nestwell::server::test
