// The success popup: the clear coins counting up (or skipped), and the video and jewel extras,
// whose figure is worked out once and is the one shown and granted (the server's when it
// answers), on a scripted server and a scripted ad network.
#include <memory>
#include <string>

#include "LevelFlowFixture.h"
#include "engine/core/GameObject.h"
#include "engine/io/Audio.h"
#include "engine/io/SilentAudioBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "level/ui/UIIngameTopController.h"
#include "platform/ScriptedAdProvider.h"
#include "services/GoogleMobileAdsManager.h"
#include "services/UserADLimitInfo.h"

namespace levelplay {
namespace {

using platform::AdKind;

// Plays the popup after a won level, with every server reply and ad outcome scripted by the test.
// WinAndAnswer wins, answers the end report with 60 coins and returns the shown popup; the tests
// then take an extra by video or jewels, answer its requests in the order they come, and compare
// the shown figure with the player's balance. Other tests skip that exchange and follow the
// count-up and the jumping coins frame by frame, using the silent audio backend as a log of
// sounds.
class SuccessPopupTest : public LevelFlowFixture {
protected:
    void SetUp() override {
        LevelFlowFixture::SetUp();
        auto made = std::make_unique<platform::ScriptedAdProvider>();
        // The raw pointer is taken before the move, as the manager owns the provider afterwards;
        // tests use it to change how an ad ends.
        network = made.get();
        GoogleMobileAdsManager::Instance()->SetAdProvider(std::move(made));
        GoogleMobileAdsManager::Instance()->InitAD(MEDIATION_TYPE::APPLOVIN_MAX);
        // Set before frames are stepped, so the rewarded ad can be ready when a test asks for it.
        network->SetDefaultLoad(AdKind::Rewarded, {platform::LoadOutcome::Ready});
        Step(10);
        ADSpec coin;
        coin.aid = static_cast<int32_t>(SPEC_AD_ID::COIN_50_PERCENT);
        coin.ad_activation = 1;
        coin.unlock_level = 1;
        coin.shown_to_payer = 1;
        // Both are emptied so that the coin ad is the only one known and its view count starts at
        // 0; the video test expects exactly 1 afterwards.
        UserADLimitInfo::Instance()->dicSpecADData.clear();
        UserADLimitInfo::Instance()->dicViewCount.clear();
        UserADLimitInfo::Instance()->Init({coin});
        // With 60 clear coins the video brings the figure to 1.25 x 60 = 75, which is 15 more.
        DataManager::GameInfo().gameResultCalcTable.adClearCoin = 1.25f;
    }
    // Won with 60 clear coins; the report answered with them (the player has 160 coins).
    PopUpLevelSuccess* WinAndAnswer() {
        Win();
        // A request that never comes gives null, which is passed on so that the calling test fails
        // on its own ASSERT.
        ScriptedServer::Request* report = WaitFor("/game/end");
        if (!report)
            return nullptr;
        server.Answer(*report, ScriptedServer::Ok({{"user_earn_coins", 60}, {"game_result", true}}));
        if (!Answered())
            return nullptr;
        // This request may or may not follow; if it does, it is refused so that it does not stay
        // open.
        if (ScriptedServer::Request* piggy = WaitFor("/ev_piggy_bank/info"))
            server.Answer(*piggy, ScriptedServer::Refusal());
        return SuccessShown();
    }
    std::string Shown(const PopUpLevelSuccess& popup) const { return popup.txtObtainCoin.Get()->text(); }

    platform::ScriptedAdProvider* network = nullptr;
};

TEST_F(SuccessPopupTest, TheCoinsCountUpToTheClearCoinsAndATapShowsThemAtOnce) {
    Win();
    PopUpLevelSuccess* popup = scene.result->popUpLevelSuccess;
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(RunUntil([&] { return popup->gameObject()->activeInHierarchy(); }, 60));
    EXPECT_FALSE(popup->IsAnswerable()) << "the buttons come after the count";
    // Half a second in, the count must still be on its way, or the tap below would have nothing to
    // cut short.
    Step(30);
    EXPECT_NE(Shown(*popup), "60");
    popup->Skip();
    EXPECT_EQ(Shown(*popup), "60");
    EXPECT_TRUE(popup->WasPlayedFinaleEffect);
    EXPECT_TRUE(RunUntil([&] { return popup->IsAnswerable(); }, 90));
}

// The coins that jump into the coin icon: from the goals always, from the moves counter only
// when moves are left, and then the top bar counts those moves down to 0.
struct CoinJumpCase {
    const char* name;
    int32_t movesLeft;
};

class SuccessCoinJumpTest : public SuccessPopupTest, public ::testing::WithParamInterface<CoinJumpCase> {};

TEST_P(SuccessCoinJumpTest, GoalCoinsJumpAndMoveCoinsOnlyWithMovesLeft) {
    Win();
    // Set after the win and before the popup shows, so the figure drives only the coin jump and
    // the count-down.
    scene.storage->moveCount.SetValue(GetParam().movesLeft);
    PopUpLevelSuccess* popup = scene.result->popUpLevelSuccess;
    ASSERT_TRUE(RunUntil([&] { return popup->gameObject()->activeInHierarchy(); }, 120));
    auto& audio = dynamic_cast<engine::SilentAudioBackend&>(engine::Audio::backend());
    // Drops the sounds of the win itself, so the counts below belong to the popup.
    audio.Clear();
    auto anyShown = [](const engine::WeakRef<engine::GameObject>& group) {
        engine::Transform& t = group.Get()->transform();
        for (int i = 0; i < t.childCount(); ++i)
            if (t.GetChild(i)->gameObject()->activeSelf())
                return true;
        return false;
    };
    bool goalCoins = false, moveCoins = false;
    // A coin is visible for only part of the time, so both flags are gathered over 150 frames,
    // about 2.5 s. Looking before each step includes the popup's first shown frame.
    for (int frame = 0; frame < 150; ++frame) {
        goalCoins = goalCoins || anyShown(popup->CoinEffectContainerOnGoal);
        moveCoins = moveCoins || anyShown(popup->CoinEffectContainerOnMove);
        Step();
    }
    const bool withMoves = GetParam().movesLeft > 0;
    EXPECT_TRUE(goalCoins);
    EXPECT_EQ(moveCoins, withMoves);
    EXPECT_FALSE(anyShown(popup->CoinEffectContainerOnGoal)) << "each coin hides as it lands";
    EXPECT_FALSE(anyShown(popup->CoinEffectContainerOnMove));
    // Each coin sounds once as it lands: with 7 moves left both groups jump, with 0 only the
    // goals' group. The count-down sounds once per move, so 7 times or not at all.
    const size_t landed = PopUpLevelSuccess::COINS_PER_GROUP * (withMoves ? 2 : 1);
    EXPECT_EQ(audio.Count(engine::AudioEventKind::Sound, PopUpLevelSuccess::COIN_SOUND), landed);
    EXPECT_EQ(audio.Count(engine::AudioEventKind::Sound, UIIngameTopController::COUNT_DOWN_SOUND),
              static_cast<size_t>(GetParam().movesLeft));
    if (withMoves) {
        EXPECT_EQ(scene.topBar->txtMove->text(), "0");
    }
}

INSTANTIATE_TEST_SUITE_P(Moves, SuccessCoinJumpTest,
                         ::testing::Values(CoinJumpCase{"MovesLeft", 7}, CoinJumpCase{"NoMovesLeft", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SuccessPopupTest, ASkipHidesTheJumpingCoinsAndSilencesThem) {
    Win();
    scene.storage->moveCount.SetValue(6);
    PopUpLevelSuccess* popup = scene.result->popUpLevelSuccess;
    ASSERT_TRUE(RunUntil([&] { return popup->gameObject()->activeInHierarchy(); }, 120));
    auto& audio = dynamic_cast<engine::SilentAudioBackend&>(engine::Audio::backend());
    audio.Clear();
    popup->Skip();
    // As long as the full run watched in the coin jump test, so a coin that was only delayed would
    // still be heard.
    Step(150);
    EXPECT_EQ(audio.Count(engine::AudioEventKind::Sound, PopUpLevelSuccess::COIN_SOUND), 0u);
    engine::Transform& moves = popup->CoinEffectContainerOnMove.Get()->transform();
    for (int i = 0; i < moves.childCount(); ++i) EXPECT_FALSE(moves.GetChild(i)->gameObject()->activeSelf());
    EXPECT_EQ(audio.Count(engine::AudioEventKind::Sound, UIIngameTopController::COUNT_DOWN_SOUND), 0u)
        << "the moves' coins and their count-down never start after a skip";
}

// The ways the request for the extra coins can end: answered with a figure, not delivered, or
// answered with a refusal.
enum class Reply { Confirm, Fail, Refuse };

struct ExtraCase {
    const char* name;
    Reply reply;
    const char* shown;
    // The whole balance afterwards, counted from the 160 coins the player has once the win is
    // answered.
    int32_t coins;
};

class SuccessVideoTest : public SuccessPopupTest, public ::testing::WithParamInterface<ExtraCase> {};

TEST_P(SuccessVideoTest, TheVideoExtraShownIsTheExtraGranted) {
    const ExtraCase& c = GetParam();
    PopUpLevelSuccess* popup = WinAndAnswer();
    ASSERT_NE(popup, nullptr);
    popup->OnShowADFor2XCoin();
    // The watched video is reported first and answered, and then the extra itself is asked for.
    ScriptedServer::Request* view = WaitFor("/ad/view");
    ASSERT_NE(view, nullptr);
    server.Answer(*view, ScriptedServer::Ok());
    ScriptedServer::Request* extra = WaitFor("/game/end_extra_coins");
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(Shown(*popup), "75") << "1.25 x 60 before the answer";
    // The request carries the clear coins without the extra, although the popup already shows 75.
    EXPECT_EQ(extra->Json()["earn_coins"], 60);
    EXPECT_EQ(extra->Json()["view_ad"], true);
    if (c.reply == Reply::Confirm)
        server.Answer(*extra, ScriptedServer::Ok({{"user_earn_coins", 10}}));
    else if (c.reply == Reply::Fail)
        server.Fail(*extra);
    else
        server.Answer(*extra, ScriptedServer::Refusal());
    ASSERT_TRUE(RunUntil([&] { return popup->Finished(); }, 60));
    EXPECT_EQ(Shown(*popup), c.shown);
    EXPECT_EQ(DataManager::MyInfo().coin, c.coins);
    // The view counts in all three cases, even when the extra is refused, because the video was
    // watched.
    EXPECT_EQ(UserADLimitInfo::Instance()->GetViewCount(SPEC_AD_ID::COIN_50_PERCENT), 1);
    EXPECT_TRUE(RunUntil([&] { return scene.gameManager->IsLevelFinish; }, 30));
}

// The server's 10 replaces the popup's 15, giving 60 + 10 = 70 and 160 + 10 = 170. Undelivered,
// the popup's own 15 stands: 75 and 175. A refusal takes the shown extra back: 60 and 160.
INSTANTIATE_TEST_SUITE_P(LevelEnd, SuccessVideoTest,
                         ::testing::Values(ExtraCase{"TheServersFigure", Reply::Confirm, "70", 170},
                                           ExtraCase{"UndeliveredThePopupsFigure", Reply::Fail, "75", 175},
                                           ExtraCase{"RefusedNothing", Reply::Refuse, "60", 160}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SuccessPopupTest, OfflineTheHalfWayFigureGrantedIsTheRoundedOneShown) {
    // 145 x 1.5 = 217.5 shows 218 (halves to even): 73 more, not the 72 of rounding 72.5 alone.
    DataManager::GameInfo().gameResultCalcTable.adClearCoin = 1.5f;
    PopUpLevelSuccess* popup = WinAndAnswer();
    ASSERT_NE(popup, nullptr);
    // Replaces the 60 coins in the popup only, because 60 x 1.5 = 90 would need no rounding. The
    // player's balance stays at 160.
    popup->SetCoin(145, scene.storage->loadedLevelData, std::nullopt);
    popup->Skip();
    popup->OnShowADFor2XCoin();
    ScriptedServer::Request* view = WaitFor("/ad/view");
    ASSERT_NE(view, nullptr);
    server.Answer(*view, ScriptedServer::Ok());
    ScriptedServer::Request* extra = WaitFor("/game/end_extra_coins");
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(Shown(*popup), "218");
    // With no answer the popup's own figure is granted, which is the path that depends on the
    // rounding.
    server.Fail(*extra);
    ASSERT_TRUE(RunUntil([&] { return popup->Finished(); }, 60));
    EXPECT_EQ(Shown(*popup), "218");
    // The grant is the difference between the shown figures, 218 - 145 = 73.
    EXPECT_EQ(DataManager::MyInfo().coin, 160 + 73);
}

TEST_F(SuccessPopupTest, ADeclinedVideoEnablesBothExtrasAgainAndATakenOneDisablesBoth) {
    // The ad is shown but ends without a reward, so no extra may be asked for and both buttons
    // must come back.
    network->SetDefaultShow(AdKind::Rewarded, platform::ShowOutcome::NotRewarded);
    PopUpLevelSuccess* popup = WinAndAnswer();
    ASSERT_NE(popup, nullptr);
    popup->OnShowADFor2XCoin();
    Step(30);
    EXPECT_FALSE(popup->AlreadyGotPlusCoin.Value());
    EXPECT_TRUE(popup->goADButton.Get()->interactable());
    EXPECT_TRUE(popup->BtnAddCoinByJewel.Get()->interactable());
    EXPECT_EQ(server.Find("/game/end_extra_coins"), nullptr);

    popup->AddCoinByJewel();
    // Both buttons go off at once, before the payment is answered, so a second extra cannot be
    // started meanwhile.
    EXPECT_FALSE(popup->goADButton.Get()->interactable());
    EXPECT_FALSE(popup->BtnAddCoinByJewel.Get()->interactable());
    ScriptedServer::Request* pay = WaitFor("/cash/use");
    ASSERT_NE(pay, nullptr);
    EXPECT_EQ(pay->Json()["type"], 4);
    // The jewels left come from the reply, outside its data part, and become the player's balance.
    server.Answer(*pay, ScriptedServer::Ok(nullptr, {{"remain_cash", 30}}));
    ScriptedServer::Request* extra = WaitFor("/game/end_extra_coins");
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->Json()["use_cash"], true);
    // Jewels double the clear coins, 2 x 60, where the video adds only a quarter.
    EXPECT_EQ(Shown(*popup), "120");
    server.Answer(*extra, ScriptedServer::Ok({{"user_earn_coins", 60}}));
    ASSERT_TRUE(RunUntil([&] { return popup->Finished(); }, 60));
    // The 160 coins held before plus the 60 the server confirmed.
    EXPECT_EQ(DataManager::MyInfo().coin, 220);
    EXPECT_EQ(DataManager::MyInfo().cash, 30);
}

TEST_F(SuccessPopupTest, ARefusedJewelPaymentDoublesNothing) {
    PopUpLevelSuccess* popup = WinAndAnswer();
    ASSERT_NE(popup, nullptr);
    popup->AddCoinByJewel();
    ScriptedServer::Request* pay = WaitFor("/cash/use");
    ASSERT_NE(pay, nullptr);
    server.Answer(*pay, ScriptedServer::Refusal(2, "NotEnoughCoin"));
    // A refused payment still ends the popup, so the player is not held there; coins and jewels
    // stay as they were.
    ASSERT_TRUE(RunUntil([&] { return popup->Finished(); }, 60));
    EXPECT_EQ(server.Find("/game/end_extra_coins"), nullptr);
    EXPECT_EQ(Shown(*popup), "60");
    EXPECT_EQ(DataManager::MyInfo().coin, 160);
    EXPECT_EQ(DataManager::MyInfo().cash, 60);
}

}  // namespace
}  // namespace levelplay
