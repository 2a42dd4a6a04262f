// The device stand-ins: the kept device id, the advertising id's delay (or silence), reachability,
// the URL opener's schemes, and cross-promotion that is never ready.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "engine/core/World.h"
#include "engine/io/Assets.h"
#include "engine/io/Preferences.h"
#include "engine/io/Reachability.h"
#include "platform/AdvertisingIdProvider.h"
#include "platform/DeviceIdentity.h"
#include "platform/DeviceReachability.h"
#include "platform/SdkServices.h"
#include "platform/UrlOpener.h"

namespace fs = std::filesystem;

namespace {

// The data path, the shared preferences and reachability are process-wide, so each test gets a
// folder of its own and puts all three back afterwards. The services themselves come from the
// world member and answer as it is stepped.
class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id separates parallel runs and the test name separates tests within one
        // process.
        root = fs::temp_directory_path() / ("nestwell-platform-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        engine::Assets::SetPersistentDataPath(root);
        // Comes after the new path is set, so preferences loaded for an earlier test are not
        // carried into this one.
        engine::Preferences::ResetShared();
    }
    void TearDown() override {
        engine::Preferences::ResetShared();
        engine::Assets::ResetPaths();
        // A test that stops while offline would otherwise leave later tests without a network.
        engine::Reachability::SetReachable(true);
        fs::remove_all(root);
    }
    fs::path root;
    engine::World world;
};

TEST_F(PlatformTest, DeviceIdIsMadeOnceAndKeptAcrossRuns) {
    const std::string first = world.GetService<platform::DeviceIdentity>()->DeviceUniqueID();
    // The text form of a version 4 UUID: 32 hex digits and 4 hyphens make 36 characters, and the
    // version digit follows the second hyphen at index 8 + 1 + 4 + 1 = 14.
    EXPECT_EQ(first.size(), 36u);
    EXPECT_EQ(first[14], '4');
    // Dropping the shared preferences and using a new world stands for a restart, so the id can
    // only come from what was stored.
    engine::Preferences::ResetShared();
    engine::World nextRun;
    EXPECT_EQ(nextRun.GetService<platform::DeviceIdentity>()->DeviceUniqueID(), first);
    // An empty preferences file makes a new id, which shows that the id lives in the preferences
    // and is not derived from the machine.
    engine::Preferences other(root / "other.json");
    EXPECT_NE(platform::DeviceIdentity::ReadOrMake(other), first);
}

TEST_F(PlatformTest, AdvertisingIdAnswersAfterItsDelayOrNever) {
    auto provider = world.GetService<platform::AdvertisingIdProvider>();
    std::optional<std::string> answer;
    provider->Configure(0.5f, "ad-1", true);
    provider->RequestAdvertisingIdentifierAsync(
        [&](const std::string& id, bool, const std::string&) { answer = id; });
    EXPECT_FALSE(answer);
    world.StepFrame(0.25);
    EXPECT_FALSE(answer);
    // 0.25 + 0.3 = 0.55 passes the half second delay; the short frame after it leaves room for the
    // answer to be delivered.
    world.StepFrame(0.3);
    world.StepFrame(0.01);
    EXPECT_EQ(answer.value_or(""), "ad-1");

    answer.reset();
    // No delay means no answer at all: the 600 steps below cover 60 seconds.
    provider->Configure(std::nullopt);
    provider->RequestAdvertisingIdentifierAsync(
        [&](const std::string& id, bool, const std::string&) { answer = id; });
    for (int i = 0; i < 600; ++i) world.StepFrame(0.1);
    EXPECT_FALSE(answer);

    // A zero delay still waits for a frame, so callers can rely on the callback not running inside
    // their request.
    provider->Configure(0.0f, "ad-2");
    provider->RequestAdvertisingIdentifierAsync(
        [&](const std::string& id, bool, const std::string&) { answer = id; });
    EXPECT_FALSE(answer) << "answered inside the call";
    world.StepFrame(0.01);
    world.StepFrame(0.01);
    EXPECT_EQ(answer.value_or(""), "ad-2");
}

TEST_F(PlatformTest, OfflineSwitchReachesTheHttpLayer) {
    // Set through one class and read through the other, so the test fails if each kept a flag of
    // its own.
    platform::DeviceReachability::SetInternetReachable(false);
    EXPECT_FALSE(engine::Reachability::IsReachable());
    platform::DeviceReachability::SetInternetReachable(true);
    EXPECT_TRUE(platform::DeviceReachability::IsInternetReachable());
}

TEST_F(PlatformTest, UrlOpenerTakesOnlyHttpsAndStoreAddresses) {
    struct Case {
        const char* url;
        bool allowed;
    };
    for (const Case& c :
         {Case{"https://example.test/update", true}, Case{"HTTPS://example.test", true},
          Case{"market://details?id=game", true}, Case{"itms-apps://apps.example/app", true},
          Case{"http://example.test", false}, Case{"https://", false}, Case{"https:///path", false},
          Case{"https://user@evil.test/", false}, Case{"file:///etc/passwd", false},
          Case{"javascript:alert(1)", false}, Case{"https://a.test/x y", false},
          Case{"https://a.test/;rm -rf ~", false}, Case{"https://a.test/$(reboot)", true},
          Case{"https://a.test/`id`", false}, Case{"market://", false}, Case{"", false}}) {
        EXPECT_EQ(platform::UrlOpener::IsAllowedUrl(c.url), c.allowed) << c.url;
    }
    auto opener = world.GetService<platform::UrlOpener>();
    // A refused address returns false and leaves no trace in openedUrls, which holds just the
    // accepted one.
    EXPECT_FALSE(opener->OpenURL("http://example.test"));
    EXPECT_TRUE(opener->OpenURL("https://example.test/store"));
    EXPECT_EQ(opener->openedUrls(), (std::vector<std::string>{"https://example.test/store"}));
}

TEST_F(PlatformTest, SdkCallsGoToTheInstalledProvider) {
    // Writes each call down as text, so one comparison checks which calls arrived, their order and
    // their main argument.
    struct Recorder : platform::ISdkServices {
        std::vector<std::string> calls;
        void SetAttributionCustomUserId(const std::string& id) override { calls.push_back("user " + id); }
        void InitializeAttribution() override { calls.push_back("attribution"); }
        void InitializeSocial(std::function<void()> done, std::function<void(bool)>) override {
            calls.push_back("social");
            done();
        }
        std::string SocialAppId() const override { return "app"; }
        void InitializeMakerAnalytics(const std::string& token, const std::string&) override {
            calls.push_back("maker " + token);
        }
    };
    auto sdk = world.GetService<platform::SdkServices>();
    bool ready = false;
    // Before any provider is installed, the default one answers; it reports success within two
    // frames, so the failure callback can be null here.
    sdk->Provider().InitializeSocial([&] { ready = true; }, nullptr);
    world.StepFrame(0.01);
    world.StepFrame(0.01);
    EXPECT_TRUE(ready);
    // Shared, so the test can still read calls after handing the provider over.
    auto recorder = std::make_shared<Recorder>();
    sdk->SetProvider(recorder);
    sdk->Provider().SetAttributionCustomUserId("d");
    sdk->Provider().InitializeMakerAnalytics("t", "");
    // Only the two calls made after the switch appear; the social one above went to the default
    // provider.
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"user d", "maker t"}));
}

}  // namespace
