// The offer wall's payout road on the device: the wall opens, the player completes offers and
// closes it, 3.5 s later the balance goes to the server with the provider's signed payouts, and
// only the transactions the server settled are spent. And a rewarded video watched to its reward
// leaves the ad network's signed view for the reward's message, once.
#include <unistd.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "ServicesWorld.h"
#include "engine/io/Hmac.h"
#include "services/SignedAdViews.h"
#include "services/offerwall/TapJoyManager.h"

namespace services_test {
namespace {

constexpr const char* kKey = "offerwall-test-key";

class OfferwallTest : public ServicesWorld {
protected:
    struct Sent {
        int32_t currency = 0;
        std::vector<platform::OfferwallTransaction> transactions;
    };

    // A provider whose player completes `completed` at each show; `keepState`: the one of the
    // last run's file (a restart of the game).
    void Install(bool failSpend, std::vector<int> completed = {0, 2}, bool keepState = false) {
        platform::OfferwallStandIn::Config config;
        config.stateFile = std::filesystem::temp_directory_path() /
                           ("nestwell-offerwall-" + std::to_string(::getpid()) + ".json");
        if (!keepState)
            std::filesystem::remove(config.stateFile);
        stateFile = config.stateFile;
        config.callbackKey = kKey;
        config.completeOnShow = std::move(completed);
        config.failSpend = failSpend;
        wall().SetProvider(std::make_unique<platform::OfferwallStandIn>(config));
        TapJoyManager::Context context;
        context.showLoadingBlocker = [this] { ++blockerShown; };
        context.closeLoadingBlocker = [this] { ++blockerClosed; };
        context.sendReward = [this](int32_t currency, std::vector<platform::OfferwallTransaction> t) {
            sent.push_back({currency, std::move(t)});
        };
        context.playerId = [] { return std::string("player-7"); };
        wall().SetContext(std::move(context));
        wall().SDK_KEY = "sdk-key";
        Run(0.2f);  // connects, then loads the placement
    }
    void TearDown() override {
        std::filesystem::remove(stateFile);
        ServicesWorld::TearDown();
    }
    TapJoyManager& wall() { return *TapJoyManager::Instance(); }
    platform::OfferwallStandIn& provider() { return *wall().provider(); }

    // Opens the wall (the scripted player completes offers 0 and 2 and closes it) and waits out
    // the balance's delay.
    void Visit() {
        wall().ShowOfferWall();
        Run(0.2f);
        Run(TapJoyManager::BalanceWaitSeconds + 0.2f);
    }
    // What the server would answer: every transaction of the last message settled.
    void Settle() {
        std::vector<std::string> ids;
        for (const auto& t : sent.back().transactions) ids.push_back(t.transactionId);
        wall().SpendOfferWall(sent.back().currency, ids);
        Run(0.1f);
    }

    std::filesystem::path stateFile;
    std::vector<Sent> sent;
    int blockerShown = 0;
    int blockerClosed = 0;
};

TEST_F(OfferwallTest, AClosedWallSendsTheBalanceWithItsSignedPayoutsAndSpendsWhatWasSettled) {
    Install(false);
    ASSERT_TRUE(wall().IsConnect());
    ASSERT_TRUE(provider().IsContentReady());
    Visit();
    // The balance asked as the wall opened was 0: nothing was sent then.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].currency, 25 + 120);
    ASSERT_EQ(sent[0].transactions.size(), 2u);
    for (const auto& t : sent[0].transactions) {
        EXPECT_EQ(engine::Hmac::Sha256Hex(kKey, t.data), t.signature);
        auto record = nlohmann::json::parse(t.data);
        EXPECT_EQ(record["player"], "player-7");
        EXPECT_EQ(record["transactionId"], t.transactionId);
        EXPECT_EQ(record["currency"], t.currency);
    }
    EXPECT_EQ(blockerShown, 1);
    EXPECT_EQ(blockerClosed, 1);
    Settle();
    EXPECT_EQ(provider().balance(), 0);
    // The next visit sends only the new offers.
    Visit();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].transactions.size(), 2u);
    EXPECT_NE(sent[1].transactions[0].transactionId, sent[0].transactions[0].transactionId);
}

TEST_F(OfferwallTest, AFailedSpendSendsTheSameTransactionsAgainAtTheNextOpening) {
    Install(true);
    Visit();
    ASSERT_EQ(sent.size(), 1u);
    Settle();
    EXPECT_EQ(provider().balance(), 145);
    // Kept across a restart of the game, and sent again, as they were, when the wall opens.
    Install(true, {}, true);
    wall().ShowOfferWall();
    Run(0.1f);
    ASSERT_EQ(sent.size(), 2u);
    ASSERT_EQ(sent[1].transactions.size(), 2u);
    EXPECT_EQ(sent[1].transactions[0].transactionId, sent[0].transactions[0].transactionId);
    EXPECT_EQ(sent[1].transactions[0].signature, sent[0].transactions[0].signature);
}

TEST_F(OfferwallTest, ClosingTheWallWithoutAnOfferSendsNothing) {
    Install(false, {});
    Visit();
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(blockerShown, 1);
    EXPECT_EQ(blockerClosed, 1);
}

TEST_F(ServicesWorld, ARewardedViewLeavesItsSignedRecordForThePlacementOnce) {
    ads().adProvider().SetViewKey("ad-view-key");
    network->SetLoaded(platform::AdKind::Rewarded, true);
    bool rewarded = false;
    ads().RewardADRequest(Enum_AD_Type::LobbyJewel, [&](bool r) { rewarded = r; });
    Run(0.2f);
    ASSERT_TRUE(rewarded);
    SignedAdViews& views = *SignedAdViews::Instance();
    EXPECT_FALSE(views.Take("Spin"));
    std::optional<platform::SignedAdView> view = views.Take("LobbyJewel");
    ASSERT_TRUE(view);
    EXPECT_EQ(engine::Hmac::Sha256Hex("ad-view-key", view->data), view->signature);
    EXPECT_EQ(nlohmann::json::parse(view->data)["placement"], "LobbyJewel");
    EXPECT_FALSE(views.Take("LobbyJewel"));

    // A video closed before its reward signs nothing.
    network->SetLoaded(platform::AdKind::Rewarded, true);
    network->ScriptShows(platform::AdKind::Rewarded, {platform::ShowOutcome::NotRewarded});
    ads().RewardADRequest(Enum_AD_Type::LobbyJewel, [&](bool r) { rewarded = r; });
    Run(0.2f);
    EXPECT_FALSE(rewarded);
    EXPECT_FALSE(views.Take("LobbyJewel"));
}

}  // namespace
}  // namespace services_test
