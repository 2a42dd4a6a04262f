// Bundle archives, the manifest of bundles, the cache and loading by download.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include <httplib.h>

#include "engine/core/World.h"
#include "engine/io/AssetBundle.h"
#include "engine/io/Assets.h"
#include "engine/io/BundleCache.h"
#include "engine/io/BundleLoader.h"
#include "engine/io/BundleManifest.h"
#include "engine/io/Reachability.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> Bytes(std::string_view s) {
    return {s.begin(), s.end()};
}

// One entry each for JSON, binary data and text with a byte order mark. Their order is part of the
// content hash. The 2000 filler bytes make the data long enough that a byte 100 from the archive's
// end lies in an entry and not in the manifest.
const std::vector<BundleEntry> kRoom = {
    {"episode.json", Bytes(R"({"number":1,"sub":1,"slots":[101,102]})")},
    {"art/bg.png", Bytes(std::string("\x89PNG\r\n\x1a\n", 8) + std::string(2000, '\x01'))},
    {"texts/ko.txt", Bytes("\xEF\xBB\xBF첫 번째 방")},
};

// With the default arguments this is the archive whose hash equals ContentHash("episodedata001-1",
// kRoom), which several tests rely on as the expected value.
std::vector<uint8_t> Archive(std::string_view name = "episodedata001-1",
                             const std::vector<BundleEntry>& entries = kRoom) {
    auto packed = AssetBundle::Pack(name, entries);
    EXPECT_TRUE(packed) << packed.error();
    return packed.value();
}

// An archive whose manifest is written by hand, for what Pack refuses to make.
std::vector<uint8_t> HandMade(const std::string& manifest, const std::string& data) {
    // The layout is an eight-byte mark, the manifest's size in four bytes, the manifest, then the
    // entries' data back to back.
    std::vector<uint8_t> out = Bytes("NWBUNDL1");
    // Low byte first: a manifest of 300 bytes (0x12C) is written as 2C 01 00 00.
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(manifest.size() >> (8 * i)));
    out.insert(out.end(), manifest.begin(), manifest.end());
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// Deletes whatever an earlier run left under this name, since checks for cached or leftover files
// need an empty start. Each caller uses a leaf of its own, so that one does not wipe another's
// folder.
fs::path FreshDir(const std::string& leaf) {
    fs::path dir = Assets::TemporaryCachePath() / leaf;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

}  // namespace

TEST(AssetBundleTest, PackedBundleReadsBackWithItsEntriesAndHash) {
    auto archive = Archive();
    // The expected hash is computed from the plain entries, without the archive, so this also
    // checks that packing keeps name, order and bytes as ContentHash sees them.
    auto bundle = AssetBundle::Read(archive, AssetBundle::ContentHash("episodedata001-1", kRoom));
    ASSERT_TRUE(bundle) << bundle.error();
    const auto& b = bundle.value();
    EXPECT_EQ(b.name(), "episodedata001-1");
    EXPECT_EQ(b.paths(), (std::vector<std::string>{"episode.json", "art/bg.png", "texts/ko.txt"}));
    EXPECT_EQ(*b.Find("art/bg.png"), kRoom[1].bytes);
    // GetText drops the byte order mark that the stored entry begins with; Find gives the bytes as
    // they were packed.
    EXPECT_EQ(b.GetText("texts/ko.txt").value(), "첫 번째 방");
    auto json = b.GetJson("episode.json");
    ASSERT_TRUE(json);
    EXPECT_EQ(json.value()["slots"][1], 102);
    EXPECT_EQ(b.Find("missing"), nullptr);
    // Bytes that are no JSON give a failed result, not an exception.
    EXPECT_FALSE(b.GetJson("art/bg.png"));
    // The hash depends on the name and every entry.
    EXPECT_NE(AssetBundle::ContentHash("episodedata001-2", kRoom), b.hash());
    auto swapped = kRoom;
    // Same name and same contents in another order: the hash must still differ.
    std::swap(swapped[0], swapped[2]);
    EXPECT_NE(AssetBundle::ContentHash("episodedata001-1", swapped), b.hash());
}

TEST(AssetBundleTest, BytesThatDoNotMatchTheHashAreRefused) {
    const auto good = Archive();
    const auto expected = AssetBundle::ContentHash("episodedata001-1", kRoom);

    auto flipped = good;
    flipped[flipped.size() - 100] ^= 1;  // inside an entry
    // Refused even with no expected hash, because the archive carries its own hash in the manifest
    // and the data no longer agrees with it.
    EXPECT_FALSE(AssetBundle::Read(flipped));
    EXPECT_FALSE(AssetBundle::Read(flipped, expected));

    // A consistent bundle that is not the one the manifest names.
    auto other = Archive("episodedata001-1", {{"episode.json", Bytes("{}")}});
    EXPECT_TRUE(AssetBundle::Read(other));
    auto refused = AssetBundle::Read(other, expected);
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().find("expected"), std::string::npos) << refused.error();

    // The cuts leave nothing, one byte less than the 12-byte header, a part of the manifest, and
    // all but the last data byte.
    for (size_t cut : {size_t(0), size_t(11), size_t(40), good.size() - 1})
        EXPECT_FALSE(AssetBundle::Read(std::span(good).first(cut)));
    auto longer = good;
    // A surplus byte is refused as well, so the sizes in the manifest must account for the whole
    // archive.
    longer.push_back(0);
    EXPECT_FALSE(AssetBundle::Read(longer));
}

TEST(AssetBundleTest, NamesAndPathsThatWouldLeaveAFolderAreRefused) {
    for (std::string_view bad : {"../x", "/abs", "a/../../b", "a//b", "a\\b", ""})
        EXPECT_FALSE(AssetBundle::Pack("ok", {{std::string(bad), Bytes("x")}})) << bad;
    // Bundle names are held to stricter rules than entry paths: a slash is allowed within a path
    // but not in a name, which has to be a single path component.
    for (std::string_view bad : {"..", ".hidden", "a/b", "a b", ""})
        EXPECT_FALSE(AssetBundle::Pack(bad, {})) << bad;
    // Entries are looked up by path, so two with the same path would leave it open which one Find
    // returns.
    EXPECT_FALSE(AssetBundle::Pack("ok", {{"a", Bytes("1")}, {"a", Bytes("2")}}));

    // Hand-made archives with an escaping path or name: refused even with the right hash.
    Hash128Builder h;
    // Lengths are given because the literals contain zero bytes, at which a plain conversion to
    // string_view would stop.
    h.Add(std::string_view("ok\0", 3));
    // The 17 bytes are the path (7), a zero, the entry's size as eight bytes with the low one
    // first, and the single data byte.
    h.Add(std::string_view("../evil\0\x01\0\0\0\0\0\0\0x", 17));
    std::string manifest =
        R"({"name":"ok","hash":")" + h.Finish().ToString() + R"(","entries":[{"path":"../evil","size":1}]})";
    EXPECT_FALSE(AssetBundle::Read(HandMade(manifest, "x")));
    EXPECT_FALSE(AssetBundle::Read(
        HandMade(R"({"name":"../up","hash":"00000000000000000000000000000000","entries":[]})", "")));
    EXPECT_FALSE(AssetBundle::Read(HandMade("not json", "")));
}

TEST(BundleManifestTest, ParsesAndWritesNamesWithHashes) {
    BundleManifest m;
    // Any valid hash would do here; the manifest only stores it next to the name and never sees
    // the bundle.
    auto h1 = AssetBundle::ContentHash("a", {});
    m.Set("episodeslotatlas", h1);
    auto back = BundleManifest::Parse(m.ToJson());
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(back.value().Find("episodeslotatlas"), h1);
    EXPECT_FALSE(back.value().Find("episodedata001-1"));
    EXPECT_EQ(Hash128::Parse(h1.ToString()), h1);
    EXPECT_EQ(h1.ToString().size(), 32u);
    // In turn: no bundle list, an entry without a hash, a hash that does not parse, and a name
    // that would leave the folder. One bad entry fails the whole manifest.
    for (std::string_view bad :
         {"{}", R"({"bundles":[{"name":"a"}]})", R"({"bundles":[{"name":"a","hash":"xyz"}]})",
          R"({"bundles":[{"name":"../a","hash":"00000000000000000000000000000000"}]})"})
        EXPECT_FALSE(BundleManifest::Parse(bad)) << bad;
}

TEST(BundleCacheTest, KeepsVersionsByNameAndHashAndDropsDamagedOnes) {
    BundleCache cache(FreshDir("bundle-cache"));
    auto v1 = Archive();
    auto v2 = Archive("episodedata001-1", {{"episode.json", Bytes("{}")}});
    auto h1 = AssetBundle::Read(v1).value().hash();
    auto h2 = AssetBundle::Read(v2).value().hash();
    ASSERT_TRUE(cache.Store("episodedata001-1", h1, v1));
    // Same name, other hash: the second version is stored beside the first and does not replace
    // it.
    ASSERT_TRUE(cache.Store("episodedata001-1", h2, v2));
    EXPECT_TRUE(cache.IsCached("episodedata001-1", h1));
    EXPECT_TRUE(cache.IsCached("episodedata001-1", h2));
    // A known hash under another name is no hit, as both parts form the key.
    EXPECT_FALSE(cache.IsCached("episodedata001-2", h1));
    EXPECT_FALSE(cache.PathFor("../x", h1));

    // The hash passed in is the version to keep; the others of this name are deleted.
    cache.ClearOtherVersions("episodedata001-1", h2);
    EXPECT_FALSE(cache.IsCached("episodedata001-1", h1));
    ASSERT_TRUE(cache.Load("episodedata001-1", h2));

    // Damage on disk: the load fails and the file is removed, so the next load downloads again.
    auto path = *cache.PathFor("episodedata001-1", h2);
    auto bytes = Assets::ReadBytes(path).value();
    bytes.back() ^= 0xff;
    // Written straight to the file's path, past Store, to imitate damage that the cache has not
    // noticed. The size stays the same, so only checking the content can reveal it.
    ASSERT_TRUE(Assets::WriteFileAtomic(path, bytes));
    EXPECT_FALSE(cache.Load("episodedata001-1", h2));
    EXPECT_FALSE(cache.IsCached("episodedata001-1", h2));

    // The archive names itself differently from the name it is stored under. That does not matter
    // here, since the test asks only whether the file is present and never loads it.
    ASSERT_TRUE(cache.Store("cutscenecharacteratlas", h1, v1));
    cache.ClearAll();
    EXPECT_FALSE(cache.IsCached("cutscenecharacteratlas", h1));
}

namespace {

// Runs a real HTTP server on a thread of its own while the test thread steps the world. The
// archive is complete before that thread starts and is not changed afterwards, so the handler
// reads it without a lock; only the hit counter is written there and read by the tests, hence the
// atomic.
class BundleLoaderTest : public ::testing::Test {
protected:
    BundleLoaderTest() : cache(FreshDir("bundle-loader")), loader(*http, cache) {
        good = Archive();
        hash = AssetBundle::Read(good).value().hash();
        server.Get(R"(/v1/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            ++hits;
            std::string name = req.matches[1];
            if (name == "episodedata001-1") {
                res.set_content(std::string(good.begin(), good.end()), "application/octet-stream");
            } else if (name == "tampered") {
                // Changes one byte of a copy and keeps the length, so the transfer itself succeeds
                // and only the hash check can refuse it.
                auto bad = good;
                bad[bad.size() - 10] ^= 1;
                res.set_content(std::string(bad.begin(), bad.end()), "application/octet-stream");
            } else {
                res.status = 404;
            }
        });
        server.set_keep_alive_max_count(1);  // no connection outlives its request: stop() is prompt
        // Bound here and not on the thread, so the port is known before the first call to Url.
        // Letting the system choose it avoids clashes with other programs.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        // stop() only reaches a server that is running: wait for it, bounded.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!server.is_running() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    }
    ~BundleLoaderTest() override {
        // Reachability is global and a failed ASSERT leaves a test early, so it is restored here
        // for the tests that follow.
        Reachability::SetReachable(true);
        // Has to come before join, which would otherwise wait for a listen loop that does not end.
        server.stop();
        thread.join();
    }
    std::string Url(const std::string& name) {
        return "http://127.0.0.1:" + std::to_string(port) + "/v1/" + name;
    }

    // Loads and pumps frames until the answer arrives (bounded by a deadline).
    Result<std::shared_ptr<const AssetBundle>> LoadNow(const std::string& path, const std::string& name,
                                                       const Hash128& h,
                                                       BundleLoader::Progress progress = nullptr) {
        std::optional<Result<std::shared_ptr<const AssetBundle>>> answer;
        // The path on the server and the expected bundle name are separate, so a test can ask for
        // one bundle and be served another.
        loader.Load(Url(path), name, h, std::move(progress), [&](auto r) { answer = std::move(r); });
        EXPECT_FALSE(answer.has_value());  // never inside the starting call
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!answer && std::chrono::steady_clock::now() < deadline) {
            world.StepFrame(1.0 / 60);
            http->WaitForActivity(5);
        }
        if (!answer)
            return Failure("no answer in time");
        return *answer;
    }

    World world;
    // Members are built in this order and destroyed in reverse: the client comes from the world,
    // and the loader is given the client and the cache, so each must be declared after what it
    // uses.
    std::shared_ptr<HttpClient> http = world.GetService<HttpClient>();
    BundleCache cache;
    BundleLoader loader;
    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::atomic<int> hits{0};
    std::vector<uint8_t> good;
    Hash128 hash;
};

}  // namespace

TEST_F(BundleLoaderTest, DownloadsOnceWithProgressThenAnswersFromTheCache) {
    uint64_t lastGot = 0, lastTotal = 0;
    auto first = LoadNow("episodedata001-1", "episodedata001-1", hash, [&](uint64_t got, uint64_t total) {
        lastGot = got;
        lastTotal = total;
    });
    ASSERT_TRUE(first) << first.error();
    EXPECT_EQ(first.value()->hash(), hash);
    // The last progress call has to report the whole archive, so a bar driven by it ends full.
    EXPECT_EQ(lastGot, good.size());
    EXPECT_EQ(lastTotal, good.size());
    EXPECT_TRUE(cache.IsCached("episodedata001-1", hash));
    EXPECT_EQ(hits, 1);

    auto second = LoadNow("episodedata001-1", "episodedata001-1", hash);
    ASSERT_TRUE(second) << second.error();
    EXPECT_EQ(second.value()->GetText("texts/ko.txt").value(), "첫 번째 방");
    // An unchanged counter is the proof that the server was not asked again.
    EXPECT_EQ(hits, 1);  // from the cache
    EXPECT_EQ(loader.pendingCount(), 0u);
}

TEST_F(BundleLoaderTest, ADownloadThatDoesNotMatchItsHashIsRefusedAndNotCached) {
    // Asks for the good bundle's name and hash but fetches the changed bytes.
    auto tampered = LoadNow("tampered", "episodedata001-1", hash);
    ASSERT_FALSE(tampered);
    EXPECT_NE(tampered.error().find("refused"), std::string::npos) << tampered.error();
    EXPECT_FALSE(cache.IsCached("episodedata001-1", hash));

    // The right bytes under the wrong manifest hash are refused too.
    auto otherHash = AssetBundle::ContentHash("episodedata001-1", {});
    EXPECT_FALSE(LoadNow("episodedata001-1", "episodedata001-1", otherHash));
    // ... and so is a bundle that names itself differently from the request.
    EXPECT_FALSE(LoadNow("episodedata001-1", "episodedata001-2", hash));
    EXPECT_TRUE(cache.CachedVersions("episodedata001-1").empty());
    EXPECT_TRUE(cache.CachedVersions("episodedata001-2").empty());
    // Looks through the whole cache folder and not just for known names, so partial or temporary
    // files of the refused downloads would be found too.
    for (auto& item : fs::recursive_directory_iterator(cache.root()))
        EXPECT_FALSE(item.is_regular_file()) << "left behind: " << item.path();
}

TEST_F(BundleLoaderTest, FailedDownloadsAndCancelAnswerAtMostOnce) {
    auto missing = LoadNow("nothing-here", "nothing-here", {});
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("HttpStatus"), std::string::npos) << missing.error();

    Reachability::SetReachable(false);
    auto offline = LoadNow("episodedata001-1", "episodedata001-1", hash);
    ASSERT_FALSE(offline);
    EXPECT_NE(offline.error().find("Offline"), std::string::npos) << offline.error();
    Reachability::SetReachable(true);

    bool called = false;
    auto id =
        loader.Load(Url("episodedata001-1"), "episodedata001-1", hash, nullptr, [&](auto) { called = true; });
    EXPECT_TRUE(loader.Cancel(id));
    // Half a second of game time in which a late answer could still arrive.
    for (int i = 0; i < 30; ++i) world.StepFrame(1.0 / 60);
    EXPECT_FALSE(called);
    // The first Cancel already forgot the id, so a second one reports that there was nothing to
    // cancel.
    EXPECT_FALSE(loader.Cancel(id));
}

TEST(BundleLoaderFileTest, LoadsAShippedFileCheckedAgainstItsHash) {
    auto dir = FreshDir("bundle-file");
    auto archive = Archive();
    ASSERT_TRUE(Assets::WriteFileAtomic(dir / "episodedata001-1", archive));
    auto hash = AssetBundle::Read(archive).value().hash();
    EXPECT_TRUE(BundleLoader::LoadFile(dir / "episodedata001-1", "episodedata001-1", hash));
    EXPECT_TRUE(BundleLoader::LoadFile(dir / "episodedata001-1", "episodedata001-1", {}));
    // With no particular hash given, the name inside the archive must still match the one asked
    // for.
    EXPECT_FALSE(BundleLoader::LoadFile(dir / "episodedata001-1", "episodeslotatlas", {}));
    EXPECT_FALSE(BundleLoader::LoadFile(dir / "episodedata001-1", "episodedata001-1",
                                        AssetBundle::ContentHash("x", {})));
    EXPECT_FALSE(BundleLoader::LoadFile(dir / "none", "none", {}));
}
