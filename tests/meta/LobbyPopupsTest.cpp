// The lobby's option popup, its level and episode alerts, and the rent button and popups.
#include <gtest/gtest.h>

#include <string>

#include "data/defines/DefineValues.h"
#include "engine/io/SilentAudioBackend.h"
#include "framework/popups/UILoadingBlocker.h"
#include "meta/lobby/UILobbyRentButton.h"
#include "meta/popups/OptionPopup.h"
#include "meta/popups/PopUpMaxLevelAlert.h"
#include "meta/popups/PopUpNewEpisodeAlert.h"
#include "meta/rent/PopUpRent.h"
#include "meta/rent/PopUpRentReward.h"
#include "meta/rent/RentalTimeManager.h"
#include "tests/meta/LobbyScreensWorld.h"

namespace lobbyui_test {
namespace {

class LobbyPopupsTest : public LobbyScreensWorld {
protected:
    // The base world is set up first, then the recording backend goes in, so the tests can count
    // audio events from the point where the popup opens.
    void SetUp() override {
        LobbyScreensWorld::SetUp();
        engine::Audio::SetBackend(&audio);
    }
    // The backend is a member of this fixture and is handed over by address. It has to be taken
    // out here, or the audio system would keep a pointer to it after the fixture is gone.
    void TearDown() override {
        engine::Audio::SetBackend(nullptr);
        LobbyScreensWorld::TearDown();
    }
    // One second lets the popup finish opening. Callers get whatever Show returned, so a null
    // result has to be caught by the test.
    OptionPopup* OpenOptions() {
        OptionPopup* popup = OptionPopup::Show();
        Run(1.0f);
        return popup;
    }
    engine::SilentAudioBackend audio;
};

TEST_F(LobbyPopupsTest, OpeningTheOptionsShowsTheStoredSwitchesWithoutCountingAChange) {
    // The two switches are stored with opposite values before the popup opens. A popup that
    // ignored the store, or mixed up the two switches, would show at least one of them wrong.
    DataManager::LocalOption().Option_SFX = false;
    DataManager::LocalOption().Option_BGM = true;
    OptionPopup* popup = OpenOptions();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->btnSFXOn->activeSelf());
    EXPECT_TRUE(popup->btnSFXOff->activeSelf());
    EXPECT_TRUE(popup->btnBGMOn->activeSelf());
    EXPECT_EQ(engine::Audio::GetCategoryVolume("SFX"), 0);
    EXPECT_EQ(engine::Audio::GetCategoryVolume("BGM"), 100);
    EXPECT_FALSE(DataManager::LocalOption().Option_SFX);
    EXPECT_TRUE(DataManager::LocalOption().Option_BGM);
    EXPECT_EQ(DataManager::StatisticInfo().GetSoundStateChangeCount(), 0) << "the player pressed nothing";
    // This is the first real press. It flips the stored switch, raises the volume from 0 to 100
    // and brings the change count to 1, which shows that the zero above came from opening and not
    // from a counter that never moves.
    popup->OnToggleSFX();
    EXPECT_TRUE(DataManager::LocalOption().Option_SFX);
    EXPECT_EQ(engine::Audio::GetCategoryVolume("SFX"), 100);
    EXPECT_EQ(DataManager::StatisticInfo().GetSoundStateChangeCount(), 1);
}

TEST_F(LobbyPopupsTest, TheOptionButtonOpensTheGamesOptionPopupEvenOverAStandIn) {
    // The test scenes register a stand-in under the same name when the game starts.
    engine::World::RegisterTemplate(OptionPopup::NAME, [](engine::GameObject& root) {
        engine::RectTransform::Ensure(&root);
        root.AddComponent<DefaultPopup>();
    });
    UITopUIGroupInfo* bar = BuildTopBar();
    Step(2);
    bar->OnOptionButton();
    Run(1.0f);
    ASSERT_NE(Current(), nullptr);
    EXPECT_NE(dynamic_cast<OptionPopup*>(Current()), nullptr) << CurrentName();
}

TEST_F(LobbyPopupsTest, MusicOffStopsTheMusicOnlyAndOnAgainRestartsTheTitleTrack) {
    OptionPopup* popup = OpenOptions();
    // The title track must already be playing, or the check after the toggle would pass without
    // anything having been stopped.
    ASSERT_TRUE(engine::Audio::IsMusicPlaying(DefineValues::BGM_Title));
    popup->OnToggleBGM();
    EXPECT_FALSE(engine::Audio::IsMusicPlaying(DefineValues::BGM_Title));
    EXPECT_EQ(audio.Count(engine::AudioEventKind::StopAll), 0u) << "the sound effects keep their own switch";
    EXPECT_EQ(engine::Audio::GetCategoryVolume("SFX"), 100);
    EXPECT_EQ(engine::Audio::GetCategoryVolume("BGM"), 0);
    EXPECT_FALSE(DataManager::LocalOption().Option_BGM);
    // The starts so far are counted while the music is off, because the track has already been
    // started before. Switching on again must add exactly one.
    const size_t starts = audio.Count(engine::AudioEventKind::Music, DefineValues::BGM_Title);
    popup->OnToggleBGM();
    EXPECT_TRUE(engine::Audio::IsMusicPlaying(DefineValues::BGM_Title));
    EXPECT_EQ(audio.Count(engine::AudioEventKind::Music, DefineValues::BGM_Title), starts + 1);
    EXPECT_TRUE(DataManager::LocalOption().Option_BGM);
}

// A picture number of 0 or more is used plus one, so 3 gives picture 4 and 0 gives picture 1. With
// -1 the last digit of the id decides, and a 0 there stands for 10, as there is no picture 0 among
// the expected names.
TEST_F(LobbyPopupsTest, TheProfilePictureFollowsThePictureNumberOrTheLastDigitOfTheId) {
    EXPECT_EQ(OptionPopup::ProfilePictureName(-1, "1234567"), "profile_pic7");
    EXPECT_EQ(OptionPopup::ProfilePictureName(-1, "1234560"), "profile_pic10");
    EXPECT_EQ(OptionPopup::ProfilePictureName(3, "1234567"), "profile_pic4");
    EXPECT_EQ(OptionPopup::ProfilePictureName(0, "1234560"), "profile_pic1");
}

TEST_F(LobbyPopupsTest, AFailedFacebookLoginOnlyClosesTheBlocker) {
    OptionPopup* popup = OpenOptions();
    // The login hook answers false before it returns, so the failure arrives while OnConnectFB is
    // still running. The blocker has to close in that order too, and the option popup must stay on
    // top.
    popup->facebookLogin = [](std::function<void(bool)> done) { done(false); };
    popup->OnConnectFB();
    Step(2);
    EXPECT_EQ(Current(), popup);
    EXPECT_FALSE(UILoadingBlocker::Instance()->IsShowing());
}

TEST_F(LobbyPopupsTest, TheMaxLevelAlertAsksForARandomLevelOnlyThroughItsPlayButton) {
    for (bool play : {false, true}) {
        SCOPED_TRACE(play);
        bool closed = false, playAsked = false;
        // The callback receives the alert itself and reads IsPlay from it, so Play has to set the
        // flag before the alert reports its close. The locals are captured by reference, and the
        // run at the end of the loop lets the close finish while they still exist.
        PopUpMaxLevelAlert* alert = PopUpMaxLevelAlert::Show([&](PopUpMaxLevelAlert& a) {
            closed = true;
            playAsked = a.IsPlay;
        });
        ASSERT_NE(alert, nullptr);
        Step(1);
        EXPECT_FALSE(alert->buttons.front()->enabled()) << "no tap while it drops in";
        // Together with the single frame before it, this passes the end of the drop. The buttons
        // then respond and the alert rests at height 0.
        Run(0.55f);
        EXPECT_TRUE(alert->buttons.front()->enabled());
        EXPECT_NEAR(alert->transform()->localPosition().y, 0, 0.5f);
        play ? alert->Play() : alert->Close();
        Run(1.0f);
        EXPECT_TRUE(closed);
        EXPECT_EQ(playAsked, play);
    }
}

TEST_F(LobbyPopupsTest, TheNewEpisodeAlertLeavesItsFlagForTheRoom) {
    bool go = false;
    PopUpNewEpisodeAlert* alert = PopUpNewEpisodeAlert::Show([&](PopUpNewEpisodeAlert& a) { go = a.IsGo; });
    Run(0.6f);
    // The answer is not read here but after another second, since the callback copies IsGo only
    // when the alert reports back.
    alert->GoNewEpisode();
    Run(1.0f);
    EXPECT_TRUE(go);
}

// The rent: a lobby screen with its countdown, the collection answered by the scripted server.
class RentTest : public LobbyScreensWorld {
protected:
    // The career data is filled in before the screen is built, so everything created with the
    // screen sees it. The tests build on these numbers: 12500 is the income on offer, and a double
    // costs 20 jewels.
    void SetUp() override {
        LobbyScreensWorld::SetUp();
        EpisodeProgressContainer& career = DataManager::EpisodeProgress();
        career.rent_income = 12500;
        career.rent_income_double_cash = 20;
        career.finalEpisodeCode = 10022;
        career.lastEpisodeCode = 10021;
        for (int32_t code : {10011, 10012, 10021, 10022}) {
            EpisodeProgressInfo record;
            record.episodeCode = code;
            career.episodeProgressInfo.push_back(record);
        }
        DataManager::UserInfo().rentIncomeEndTime.reset();
        main = BuildMain();
        // The manager is looked up only after the screen is built, and a null here fails the setup
        // before a test can use it.
        rent = RentalTimeManager::Instance();
        ASSERT_NE(rent, nullptr);
    }
    // Sets the observed value directly, so a test can switch readiness without waiting for a real
    // countdown.
    void SetReady(bool ready) { rent->canGetRentFee.SetValue(ready); }
    // Opens the popup the way a player does, through the rent button's click. The result is null
    // when something else is on top, so each test checks it before use.
    PopUpRent* OpenRent() {
        main->rentButton->GetComponent<UILobbyRentButton>()->OnClick();
        Run(1.0f);
        return dynamic_cast<PopUpRent*>(Current());
    }
    // Returns null when no such request went out. The store test relies on that: after two frames
    // a message would have been sent, so null means nothing was asked of the server.
    testsupport::ScriptedServer::Request* Collect() {
        Step(2);  // the message goes out on the network client's next pump
        return server.Find("/episode/rent_collect");
    }
    // The reply gives a remaining balance of 0, yet the tests expect the old 1000 plus the income.
    // The new balance is therefore added up on the client and not copied from remain_coin.
    static std::string Collected(int32_t income) {
        return testsupport::ScriptedServer::Ok(
            {{"remain_coin", 0}, {"rent_income", income}, {"rent_income_remain_time", 3600}});
    }

    UILobbyMain* main = nullptr;
    RentalTimeManager* rent = nullptr;
};

TEST_F(RentTest, AClaimAndADoubleAddTheWholeAmountWhenTheRewardCloses) {
    PopUpRent* popup = OpenRent();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->txtCollectCoinNum->text(), "+12,500");
    popup->ClickClaim();
    auto* request = Collect();
    ASSERT_NE(request, nullptr);
    // The fallback is the opposite of the expected value, so a message without the field fails
    // here instead of passing by accident. The check on the doubled request does the same with
    // false.
    EXPECT_FALSE(request->Json().value("isDouble", true));
    EXPECT_EQ(engine::Preferences::Shared().GetInt(DefineValues::RentalFeePopupTutorial), 1)
        << "the first claim ends the tutorial even when the arrow was not shown";
    server.Answer(*request, Collected(12500));
    Run(1.0f);
    auto* reward = dynamic_cast<PopUpRentReward*>(Current());
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->txtRewardCoin->text(), "+12,500");
    EXPECT_EQ(DataManager::MyInfo().GetCoin(), 1000) << "the coins wait for the popup to close";

    reward->OnClickDouble();
    auto* twice = Collect();
    ASSERT_NE(twice, nullptr);
    EXPECT_TRUE(twice->Json().value("isDouble", false));
    EXPECT_EQ(DataManager::MyInfo().GetCash(), 60) << "the jewels go only on the server's answer";
    server.Answer(*twice, Collected(12500));
    Run(1.0f);
    EXPECT_EQ(DataManager::MyInfo().GetCash(), 40);
    // The income is paid once, at the end, as twice 12500 on top of the starting 1000. Adding the
    // first claim when its reply arrived would have made it too much.
    EXPECT_EQ(DataManager::MyInfo().GetCoin(), 1000 + 25000);
    EXPECT_EQ(Current(), nullptr);
}

TEST_F(RentTest, TooFewJewelsOpenTheStoreAndSendNothing) {
    std::vector<EnumGoodsType> stores;
    PaymentManager::Instance()->storeRoad.showStore = [&](EnumGoodsType t) { stores.push_back(t); };
    // One jewel short of the price of 20, the closest amount that must still be turned down.
    // Closing the reward afterwards pays the plain 500, so a failed double costs the player
    // nothing.
    DataManager::MyInfo().cash = 19;
    PopUpRentReward* reward = PopUpRentReward::Show(500);
    Run(1.0f);
    reward->OnClickDouble();
    EXPECT_EQ(Collect(), nullptr);
    EXPECT_EQ(stores, (std::vector<EnumGoodsType>{EnumGoodsType::Gem}));
    reward->Close();
    Run(1.0f);
    EXPECT_EQ(DataManager::MyInfo().GetCoin(), 1500);
}

TEST_F(RentTest, AFailedOrRefusedClaimShowsTheConnectionLostPopupAndNoReward) {
    // A timeout and a refusal by the server must look the same to the player. The connection popup
    // is closed at the end of each pass, so the second one can open the rent popup from the lobby
    // again.
    for (bool refused : {false, true}) {
        SCOPED_TRACE(refused);
        PopUpRent* popup = OpenRent();
        ASSERT_NE(popup, nullptr);
        popup->ClickClaim();
        auto* request = Collect();
        ASSERT_NE(request, nullptr);
        if (refused)
            server.Answer(*request, testsupport::ScriptedServer::Refusal());
        else
            server.Fail(*request, engine::HttpFailure::Timeout);
        Run(1.0f);
        EXPECT_EQ(CurrentName(), "PopUpConnectionLost");
        EXPECT_EQ(DataManager::MyInfo().GetCoin(), 1000);
        Current()->Close();
        Run(1.0f);
    }
}

TEST_F(RentTest, TheAlertMarkAndTheClaimButtonFollowTheCountdown) {
    UILobbyRentButton* button = main->rentButton->GetComponent<UILobbyRentButton>();
    SetReady(false);
    EXPECT_FALSE(button->iconAlert->activeSelf());
    PopUpRent* popup = OpenRent();
    ASSERT_NE(popup, nullptr);
    // The text is sent by hand in place of a running clock. The open popup has to show it as it
    // comes and keep the claim locked, because readiness was set to false before it opened.
    RentalTimeManager::Instance()->CoinTimeSecondData.Emit("00:10:00");
    EXPECT_FALSE(popup->objClaimBtn->activeSelf());
    EXPECT_TRUE(popup->objLockBtn->activeSelf());
    EXPECT_EQ(popup->txtRemainTime->text(), "00:10:00");
    // The end of the countdown and the readiness are two separate signals. After both, the open
    // popup swaps its lock for the claim button and the lobby button behind it shows its mark,
    // without either being opened again.
    RentalTimeManager::Instance()->CoinTimeSecondComplete.Emit();
    SetReady(true);
    EXPECT_TRUE(popup->objClaimBtn->activeSelf());
    EXPECT_FALSE(popup->objLockBtn->activeSelf());
    EXPECT_TRUE(button->iconAlert->activeSelf());
}

}  // namespace
}  // namespace lobbyui_test
