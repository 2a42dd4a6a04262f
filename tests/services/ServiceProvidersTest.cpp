// The start-up's one call: events reach "analytics.jsonl" in the data folder, the ad network is
// the scripted one headless, and the SDK starts are written beside the events.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ServicesWorld.h"
#include "engine/io/Assets.h"
#include "platform/SdkServices.h"
#include "services/AppEventManager.h"
#include "services/ServiceProviders.h"

namespace services_test {
namespace {

// Leaves the ads uninitialised, because Install() has to put its own provider in place before the
// test calls InitAD itself.
class Providers : public ServicesWorld {
protected:
    void SetUp() override {
        // Must come before the base SetUp, which reads the flag.
        initAds = false;
        ServicesWorld::SetUp();
    }
};

// Counts a last line without a newline too, and gives 0 for a file that cannot be opened.
size_t LineCount(const std::filesystem::path& file) {
    std::ifstream in(file);
    size_t n = 0;
    for (std::string line; std::getline(in, line);) ++n;
    return n;
}

TEST_F(Providers, InstallSendsEventsToTheDataFolderAndTheSdkStartsBesideThem) {
    std::filesystem::path folder = engine::Assets::PersistentDataPath() / "providers-test";
    // The line count below is exact, so nothing from an earlier run may remain. An absent folder
    // is no error here.
    std::filesystem::remove_all(folder);
    ServiceProviders::Install({.window = false, .dataFolder = folder});

    AppEventManager::AppEvent_LEVEL_STARTED(3, 0);
    platform::ISdkServices& sdk = world->GetService<platform::SdkServices>()->Provider();
    sdk.SetAttributionCustomUserId("device-1");
    sdk.InitializeAttribution();
    bool socialReady = false;
    sdk.InitializeSocial([&] { socialReady = true; }, nullptr);
    sdk.InitializeMakerAnalytics("0123456789abcdef0123456789abcdef", "");
    // The social start answers on a later frame, not inside the call.
    EXPECT_FALSE(socialReady);
    Run(0.1f);
    EXPECT_TRUE(socialReady);
    EXPECT_FALSE(sdk.SocialAppId().empty());

    // One line for the level event and one for each of the three SDK starts.
    EXPECT_EQ(LineCount(folder / "analytics.jsonl"), 4u);
    EXPECT_EQ(Names("sdk"), (std::vector<std::string>{"attribution_initialized", "social_initialized",
                                                      "maker_analytics_initialized"}));
    EXPECT_EQ(Text(Last("attribution_initialized"), "custom_user_id"), "device-1");
    // Reads the file whole, so the token would be found in whichever line or field it stood.
    std::ifstream in(folder / "analytics.jsonl");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all.find("0123456789abcdef0123456789abcdef"), std::string::npos)
        << "the token is never written";

    // Comes after Install(), so the request below goes through the provider installed there.
    ads().InitAD(MEDIATION_TYPE::APPLOVIN_MAX);
    Run(0.2f);
    std::vector<bool> answers;
    ads().RewardADRequest(Enum_AD_Type::etc, [&](bool r) { answers.push_back(r); });
    Run(0.5f);
    EXPECT_EQ(answers, std::vector<bool>{true}) << "headless videos load at once and pay out";
}

}  // namespace
}  // namespace services_test
