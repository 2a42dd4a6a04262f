// The social network's login stand-in: a confirmed login answers once with a token the network
// signed for this device and the device's one account; a cancelled one answers false and leaves
// no token; the account and its token outlive a restart until the player logs out; in the window
// the dialog's buttons answer.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/io/Hmac.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "platform/SocialLoginStandIn.h"
#include "platform/StandInDialog.h"

namespace {

using namespace platform;

// The middle of the open stand-in dialog's button of that name, on screen.
std::optional<engine::Vector2> ButtonAt(const std::string& name) {
    // Needs an open dialog, since Current is dereferenced unchecked. The centre is in screen
    // coordinates, ready to be passed to Tap.
    for (engine::Button* b : StandInDialog::Current()->GetComponentsInChildren<engine::Button>(true))
        if (b->gameObject()->name() == name)
            return b->gameObject()->GetComponent<engine::RectTransform>()->GetScreenRect().center();
    return std::nullopt;
}

class SocialLoginStandInTest : public ::testing::Test {
protected:
    void SetUp() override {
        state = std::filesystem::temp_directory_path() /
                ("nestwell-social-" + std::to_string(::getpid()) + ".json");
        // A file left under the same process id would start the test with an old account or token.
        std::filesystem::remove(state);
    }
    void TearDown() override { std::filesystem::remove(state); }

    // By default the script answers by itself; with window set, a dialog opens and its buttons
    // answer.
    SocialLoginStandIn::Config Config(SocialLoginScript script = SocialLoginScript::Success,
                                      bool window = false) {
        SocialLoginStandIn::Config config;
        config.stateFile = state;
        config.tokenKey = "social-key";
        config.appId = "app-1";
        config.script = script;
        config.window = window;
        return config;
    }
    // Returns the answer, or empty if none came within three frames, so comparing with true or
    // false also catches silence. The callback writes to locals of this call, so it must not run
    // after the return. The counter catches a second answer.
    std::optional<bool> LogIn(SocialLoginStandIn& login, const std::string& device = "device-1") {
        std::optional<bool> answer;
        int calls = 0;
        login.LogIn({"public_profile", "email"}, device, [&](bool ok) {
            answer = ok;
            ++calls;
        });
        EXPECT_FALSE(answer) << "answered inside the call";
        headless.Step(3);
        EXPECT_LE(calls, 1);
        return answer;
    }

    engine::World world;
    engine::HeadlessBackend headless{world, {.realFonts = false}};
    std::filesystem::path state;
};

TEST_F(SocialLoginStandInTest, ATokenIsSignedForTheDeviceAndTheAccountAndKeptUntilLogout) {
    std::string account;
    {
        SocialLoginStandIn login(Config());
        account = login.accountId();
        ASSERT_EQ(LogIn(login, "device-9"), true);
        ASSERT_TRUE(login.CurrentAccessToken());
        const std::string token = login.CurrentAccessToken()->token;
        // A token is a JSON record, a dot and a hex signature. The search runs from the end
        // because the record may contain dots, while hex digits never do.
        const size_t dot = token.rfind('.');
        ASSERT_NE(dot, std::string::npos);
        // The signature is computed again over exactly the text before the dot, as a receiver
        // holding the key would do.
        EXPECT_EQ(engine::Hmac::Sha256Hex("social-key", token.substr(0, dot)), token.substr(dot + 1));
        auto record = nlohmann::json::parse(token.substr(0, dot));
        EXPECT_EQ(record["socialId"], account);
        EXPECT_EQ(record["deviceId"], "device-9");
        EXPECT_EQ(record["appId"], "app-1");
        EXPECT_EQ(login.CurrentAccessToken()->userId, account);
    }
    // A restart keeps the account and the token; logging out drops the token only.
    SocialLoginStandIn again(Config());
    EXPECT_EQ(again.accountId(), account);
    EXPECT_TRUE(again.IsLoggedIn());
    again.LogOut();
    EXPECT_FALSE(again.IsLoggedIn());
    // Starts with a value, so finding it empty proves that the callback ran and gave no name.
    std::optional<std::string> name = std::string("unset");
    again.RequestFirstName([&](std::optional<std::string> n) { name = n; });
    headless.Step(2);
    EXPECT_EQ(name, std::nullopt);
    EXPECT_EQ(SocialLoginStandIn(Config()).accountId(), account);
}

TEST_F(SocialLoginStandInTest, ACancelledLoginAnswersFalseAndLeavesNoToken) {
    SocialLoginStandIn login(Config(SocialLoginScript::Cancel));
    EXPECT_EQ(LogIn(login), false);
    EXPECT_FALSE(login.IsLoggedIn());
}

TEST_F(SocialLoginStandInTest, TheWindowDialogAnswersWithItsButtons) {
    for (const char* button : {"Cancel", "Continue"}) {
        SCOPED_TRACE(button);
        // The script says Cancel in both rounds, so the true answer after Continue can only come
        // from the button.
        SocialLoginStandIn login(Config(SocialLoginScript::Cancel, true));
        std::optional<bool> answer;
        login.LogIn({"public_profile"}, "device-1", [&](bool ok) { answer = ok; });
        headless.Step(2);
        engine::GameObject* dialog = StandInDialog::Current();
        // ButtonAt relies on an open dialog, so this has to stop the test if there is none.
        ASSERT_NE(dialog, nullptr);
        EXPECT_FALSE(answer);
        std::optional<engine::Vector2> at = ButtonAt(button);
        ASSERT_TRUE(at);
        headless.Tap(*at);
        headless.Step(2);
        EXPECT_EQ(answer, std::string(button) == "Continue");
        // The dialog must be gone before the next round, which looks up its own through the same
        // Current.
        EXPECT_EQ(StandInDialog::Current(), nullptr);
        // Drops the token that Continue saved, so the rounds do not depend on the order of the
        // buttons.
        login.LogOut();
    }
}

}  // namespace
