// The star gauge: stars from distinct bought items, a new star asked of the server and recorded
// only when granted, the popup with the coins granted, and the balloon of a star.
#include <gtest/gtest.h>

#include "MetaWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystemHandlers.h"
#include "meta/lobby/MetaGameServices.h"
#include "meta/lobby/UITopEpisodeProgress.h"
#include "meta/popups/PopupEpisodeStarPointReward.h"
#include "tests/support/ScriptedServer.h"

using meta_test::Record;

// Drives the star gauge against a world with one career room and a scripted server. A test buys
// items into the room's record and emits the change signal; the gauge works out the stars earned
// and may send a star_collect request, which the test then grants, refuses or fails. Answers take
// effect over the next frames, so the checks follow a call to Frames. The steps of a test share
// the room's record and the fixture's running purchase count. The first test needs no world and
// checks the bare star rule.
TEST(EpisodeStarRuleTest, StarsAreFullRoundsOfTheCountingSlotsUpToThree) {
    struct Case {
        // Stars are whole rounds of bought over slots, capped at three: 29 of 10 gives 2, and 45
        // of 10 would give 4 but stays at 3. Zero or negative slots give 0 instead of a division.
        int32_t bought, slots, stars;
    } cases[] = {{9, 10, 0},  {10, 10, 1}, {29, 10, 2}, {30, 10, 3},
                 {45, 10, 3}, {0, 6, 0},   {5, 0, 0},   {5, -2, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(UITopEpisodeProgress::CalculateStarPoint(c.bought, c.slots), c.stars)
            << c.bought << "/" << c.slots;
}

class EpisodeStarTest : public meta_test::MetaWorld {
protected:
    void SetUp() override {
        MetaWorld::SetUp();
        server.Install("meta-stars");
        MetaGameServices::Install();
        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        EpisodeProgressContainer& career = DataManager::EpisodeProgress();
        // The room must be recorded and current before Build, since the gauge reads it. Its ten
        // slots make the full gauge 3 * 10 = 30.
        career.episodeProgressInfo = {Record(10011, std::vector<int32_t>(10, 1), 10)};
        career.currentEpisodeCode = 10011;
        gauge = UITopEpisodeProgress::Build(&canvas->transform());
        Frames();
    }
    void TearDown() override {
        server.Uninstall();
        MetaWorld::TearDown();
    }
    EpisodeProgressInfo& Info() { return *DataManager::EpisodeProgress().GetEpisodeInfo(10011); }
    // Because bought carries over between calls, each item gets a new ID: Buy(9) ends at 10011091
    // and the next Buy(1) adds 10011101. Buy(0) adds nothing but still emits the change, which
    // makes the gauge look again.
    void Buy(int32_t count) {
        for (int32_t i = 0; i < count; ++i, ++bought) Info().UpdateBoughtSlotID(10011011 + 10 * bought);
        DataManager::EpisodeProgress().UITopEpisodePropProgressChange.Emit();
        Frames(3);
    }
    int StarIconsShown() {
        int shown = 0;
        for (auto& icon : gauge->iconStar) shown += icon.Get()->activeSelf() ? 1 : 0;
        return shown;
    }
    PopupEpisodeStarPointReward* Popup() { return world->FindObjectOfType<PopupEpisodeStarPointReward>(); }

    testsupport::ScriptedServer server;
    UITopEpisodeProgress* gauge = nullptr;
    int32_t bought = 0;
};

TEST_F(EpisodeStarTest, TheTenthItemEarnsTheFirstStarAndThePopupShowsWhatWasGranted) {
    Buy(9);
    EXPECT_EQ(gauge->gage.Get()->value(), 9.0f);
    EXPECT_EQ(gauge->gage.Get()->maxValue, 30.0f);
    EXPECT_EQ(gauge->txtProgress.Get()->text(), "9 / 30");
    EXPECT_EQ(server.Find("/episode/star_collect"), nullptr);

    Buy(1);
    EXPECT_EQ(StarIconsShown(), 1);
    auto* request = server.Find("/episode/star_collect");
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->Json()["episodeCode"], 10011);
    EXPECT_EQ(request->Json()["star"], 1);
    EXPECT_EQ(Info().episodeStars, 0);  // not before the server grants it
    Buy(0);
    // The emit from Buy(0) found the first request still unanswered, so no second one was sent.
    EXPECT_EQ(server.requests.size(), 1u);  // one request at a time

    server.Answer(*request, testsupport::ScriptedServer::Ok({{"remain_coin", 1700}, {"star_income", 700}}));
    Frames(3);
    EXPECT_EQ(Info().episodeStars, 1);
    // The balance is taken from remain_coin, while the popup shows star_income.
    EXPECT_EQ(DataManager::MyInfo().GetCoin(), 1700);
    ASSERT_NE(Popup(), nullptr);
    EXPECT_EQ(Popup()->txtReward.Get()->text(), "+700");
}

TEST_F(EpisodeStarTest, ARefusedOrFailedStarIsAskedAgainAtTheNextChange) {
    Buy(20);
    auto* first = server.Find("/episode/star_collect");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Json()["star"], 2);  // one request with the current star count
    server.Answer(*first, testsupport::ScriptedServer::Refusal());
    Frames(3);
    EXPECT_EQ(Info().episodeStars, 0);
    EXPECT_EQ(Popup(), nullptr);

    Buy(0);
    auto* second = server.Find("/episode/star_collect");
    ASSERT_NE(second, nullptr);
    server.Fail(*second);
    Frames(3);
    EXPECT_EQ(Info().episodeStars, 0);

    // Item 21 still makes two stars, so the third request asks for the same star count as the two
    // that failed.
    Buy(1);
    auto* third = server.Find("/episode/star_collect");
    ASSERT_NE(third, nullptr);
    server.Answer(*third, testsupport::ScriptedServer::Ok({{"remain_coin", 2500}, {"star_income", 1500}}));
    Frames(3);
    EXPECT_EQ(Info().episodeStars, 2);
    Buy(0);
    EXPECT_EQ(server.Find("/episode/star_collect"), nullptr);
}

TEST_F(EpisodeStarTest, NoSlotsThatCountGiveNoStarsAndASpecialRoomNothing) {
    Info().slotCountExceptCleaning = 0;
    Buy(4);
    EXPECT_EQ(StarIconsShown(), 0);
    EXPECT_TRUE(ErrorLogHas("slotCountExceptCleaning 0"));
    EXPECT_EQ(server.Find("/episode/star_collect"), nullptr);

    // Five items over two slots would make two stars in a career room, so only the special type
    // holds the request back here.
    Info().slotCountExceptCleaning = 2;
    DataManager::SetCurrentEnteredEpisodeType(EPISODE_TYPE::SPECIAL);
    Buy(1);
    EXPECT_EQ(server.Find("/episode/star_collect"), nullptr);
    EXPECT_EQ(gauge->txtProgress.Get()->text(), "4 / 0");  // left as it was
}

TEST_F(EpisodeStarTest, TheBalloonTellsAStarsCoinsAndItemsForOneAndAHalfSeconds) {
    Info().slotCountExceptCleaning = 12;
    UIEpisodeStarPointRewardInfoBalloon* balloon = gauge->rewardInfoBalloon.Get();
    gauge->iconPointerClickTriggers[1].Get()->onClick.Invoke();
    EXPECT_TRUE(balloon->gameObject()->activeSelf());
    EXPECT_EQ(balloon->txtRewardCoin.Get()->text(), "1,500");
    // The goal is the star's number times the counting slots, 2 * 12 = 24; rfind from position 0
    // tests that the text starts with it.
    EXPECT_EQ(balloon->txtGoalPropCount.Get()->text().rfind("24", 0), 0u);
    EXPECT_EQ(balloon->gameObject()->transform().position().x,
              gauge->iconPointerClickTriggers[1].Get()->transform()->position().x);
    Frames(60);  // 1 s
    gauge->iconPointerClickTriggers[0].Get()->onClick.Invoke();
    // 120 frames have passed since the first tap, more than its 1.5 s, so the second tap must have
    // restarted the time. The 40 frames that follow bring the second tap to 100 frames, about 1.67
    // s.
    Frames(60);  // 1 s after the second tap: still shown
    EXPECT_TRUE(balloon->gameObject()->activeSelf());
    EXPECT_EQ(balloon->txtRewardCoin.Get()->text(), "1,000");
    Frames(40);
    EXPECT_FALSE(balloon->gameObject()->activeSelf());
}

TEST_F(EpisodeStarTest, TheRewardPopupClosesOnATapOnlyAfterTwoSeconds) {
    PopupEpisodeStarPointReward* popup = PopupEpisodeStarPointReward::Show();
    ASSERT_NE(popup, nullptr);
    popup->SetData(1500);
    EXPECT_EQ(popup->txtReward.Get()->text(), "+1,500");
    engine::PointerEventData tap;
    Frames(60);
    popup->OnPointerClick(tap);
    Frames(60);
    // The tap at 1 s was dropped, not kept for later: the popup is still there at 2 s. The next
    // tap comes at 130 frames, just past the limit, and 90 more frames let the closing finish.
    EXPECT_NE(Popup(), nullptr);
    Frames(10);
    popup->OnPointerClick(tap);
    Frames(90);
    EXPECT_EQ(Popup(), nullptr);
}
