// The lobby's main screen: which feature buttons show, the random-level button, the all-slot view
// leaving everything as it is, a show during a hide, the raise through the screen, and the coin
// fly-in on arrival.
#include <gtest/gtest.h>

#include "data/DataManager.h"
#include "data/bundles/LocalizationText.h"
#include "economy/live/ContentsData.h"
#include "framework/effects/UICoinCollectEffect.h"
#include "framework/util/GlobalFunctions.h"
#include "meta/lobby/UILeagueButton.h"
#include "tests/meta/LobbyScreensWorld.h"

namespace lobbyui_test {
namespace {

using MainScreenTest = LobbyScreensWorld;

bool Shown(const VexaFramework::PartRef<engine::GameObject>& go) {
    return go && go->activeSelf();
}

// The expected value is true only when all three inputs are: info, an ongoing feature and a
// request to show. All rows run on one screen, and the last follows the row that turned both
// buttons on, so it passes only if the setters hide a visible button and don't just leave it
// alone.
TEST_F(MainScreenTest, FeatureButtonsShowOnlyWhileTheirFeatureRuns) {
    struct Case {
        const char* name;
        bool hasInfo, ongoing, show, expected;
    } cases[] = {
        {"no info, whatever the argument", false, true, true, false},
        {"ongoing but asked to hide", true, true, false, false},
        {"ongoing and asked to show", true, true, true, true},
        {"info but not ongoing", true, false, true, false},
    };
    UILobbyMain* main = BuildMain();
    EXPECT_FALSE(Shown(main->leagueButton)) << "hidden when the screen is made";
    EXPECT_FALSE(Shown(main->seasonPassButton));
    EXPECT_FALSE(Shown(main->saleButton)) << "no sale runs";
    EXPECT_FALSE(Shown(main->spinButton));
    EXPECT_FALSE(Shown(main->piggyBankButton));
    EXPECT_FALSE(Shown(main->rewardAdButton));
    EXPECT_TRUE(Shown(main->rentButton));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each hook captures its row by value, so what it answers doesn't depend on the loop
        // variable. The hooks are replaced before the setters run, because the setters are what is
        // expected to ask them.
        main->features.hasLeagueInfo = [c] { return c.hasInfo; };
        main->features.isLeagueOnGoing = [c] { return c.ongoing; };
        main->features.hasSeasonPassInfo = [c] { return c.hasInfo; };
        main->features.isSeasonPassOnGoing = [c] { return c.ongoing; };
        main->SetLeagueButton(c.show);
        main->SetSeasonPassButton(c.show);
        EXPECT_EQ(Shown(main->leagueButton), c.expected);
        EXPECT_EQ(Shown(main->seasonPassButton), c.expected);
    }
}

TEST_F(MainScreenTest, TheRandomLevelButtonShowsAfterEveryShowOnlyPastTheLastLevel) {
    UILobbyMain* main = BuildMain();
    main->ShowObjects(false);
    EXPECT_FALSE(main->btnMaxLevel->gameObject()->activeSelf());
    // The level changes under a screen that is already built, so the button has to be worked out
    // again on each show. One past the last level means everything is cleared; the step back to
    // exactly the last level then proves that a show can also hide the button.
    DataManager::UserInfo().myInfo.current_game_level = GameOptionInfo::MaxLevel() + 1;
    main->ShowObjects(false);
    EXPECT_TRUE(main->btnMaxLevel->gameObject()->activeSelf());
    DataManager::UserInfo().myInfo.current_game_level = GameOptionInfo::MaxLevel();
    main->ShowObjects(false);
    EXPECT_FALSE(main->btnMaxLevel->gameObject()->activeSelf()) << "the last level itself is not cleared yet";
}

TEST_F(MainScreenTest, TheAllSlotViewKeepsTheScreenAsItIs) {
    UILobbyMain* main = BuildMain();
    // The screen is hidden first so that a show which did go through would be noticed: it would
    // move the bar away from BottomHiddenY. The 0.6 s lets the hide finish before the all-slot
    // view is switched on.
    main->HideObjects();
    Run(0.6f);
    main->features.isAllSlotModeOn = [] { return true; };
    // With both league answers true, a request to show the league button would succeed, as the
    // feature table above proves. The button staying hidden therefore means the show never got
    // that far.
    main->features.hasLeagueInfo = [] { return true; };
    main->features.isLeagueOnGoing = [] { return true; };
    main->ShowObjects(true);
    Run(0.6f);
    EXPECT_NEAR(main->bottomObjects->anchoredPosition().y, UILobbyMain::BottomHiddenY, 0.01f);
    EXPECT_FALSE(Shown(main->leagueButton)) << "not even the feature buttons change";
}

// The option has to be exactly 1. The row with 2 rules out a plain non-zero test, and the row
// without an image shows that the option alone isn't enough.
TEST_F(MainScreenTest, TheRoomEntryShowsTheBlueprintOnlyWithAnImageAndTheServersOption) {
    struct Case {
        bool image;
        int32_t option;
        bool shown;
    };
    for (const Case& c :
         {Case{true, 1, true}, Case{true, 0, false}, Case{true, 2, false}, Case{false, 1, false}}) {
        UILobbyMain* main = BuildMain();
        GameOptionInfo::Episode_enter_blueprint_on() = c.option;
        main->features.hasBlueprint = [c] { return c.image; };
        bool shown = false;
        // This replacement records the call but never runs the callback it is given. That is why
        // the entry count stays at 0 when the blueprint shows: the entry is still waiting for the
        // blueprint to finish.
        main->showBluePrint = [&shown](std::function<void()>) { shown = true; };
        int entries = 0;
        main->OnShowBluePrintWhenEpisodeEnterEffect([&] { ++entries; });
        EXPECT_EQ(shown, c.shown) << "image " << c.image << " option " << c.option;
        EXPECT_EQ(entries, c.shown ? 0 : 1) << "without the blueprint the entry goes on at once";
        // Each row builds its own screen, so the old one is destroyed and given two frames before
        // the next row starts.
        engine::Destroy(main->gameObject());
        Step(2);
    }
}

TEST_F(MainScreenTest, TheRoomEntryGoesOnWhenItsBlueprintStepFindsTheBlueprintAlreadyShowing) {
    UILobbyMain* main = BuildMain();
    GameOptionInfo::Episode_enter_blueprint_on() = 1;
    std::function<void()> finishShowing;
    main->features.hasBlueprint = [] { return true; };
    // Keeping the callback instead of calling it holds the blueprint in its showing state until
    // the test calls finishShowing. If the second entry had asked for the blueprint again, this
    // would overwrite the first callback and firstEntry would stay at 0 at the end.
    main->showBluePrint = [&finishShowing](std::function<void()> done) { finishShowing = std::move(done); };
    int firstEntry = 0, secondEntry = 0;
    main->OnShowBluePrintWhenEpisodeEnterEffect([&] { ++firstEntry; });
    ASSERT_TRUE(finishShowing) << "the first entry shows the blueprint";
    EXPECT_EQ(firstEntry, 0) << "and waits for it";
    main->OnShowBluePrintWhenEpisodeEnterEffect([&] { ++secondEntry; });
    EXPECT_EQ(secondEntry, 1) << "a second entry while it shows goes on at once";
    finishShowing();
    EXPECT_EQ(firstEntry, 1);
    EXPECT_EQ(secondEntry, 1);
}

TEST_F(MainScreenTest, AShowDuringAHideEndsTheHideSoItsEndNoLongerSwitchesTheButtonsOff) {
    UILobbyMain* main = BuildMain();
    engine::Button* rent = main->buttons.front().Get();
    main->HideObjects();
    // A copy of the handle is kept because the show puts its own sequence in inSequence. Without
    // the copy, the test could not ask whether the old hide is still active.
    engine::Sequence hide = main->inSequence;
    Run(0.2f);
    main->ShowObjects(false);
    EXPECT_FALSE(hide.IsActive()) << "one sequence moves the bar";
    // The hide would have ended here and switched the buttons off under a bar that is coming in.
    Run(0.35f);
    EXPECT_TRUE(rent->enabled());
    // By now 0.65 s have passed since the show began, enough for the bar to reach its resting
    // place at 0 and for the sequence to end by itself.
    Run(0.3f);
    EXPECT_NEAR(main->bottomObjects->anchoredPosition().y, 0, 0.01f);
    EXPECT_TRUE(rent->enabled());
    EXPECT_FALSE(main->inSequence.IsActive());
}

TEST_F(MainScreenTest, AHideEndsWithTheButtonsOffAndTheRaiseSwitchesThemOffUntilTheRestore) {
    UILobbyMain* main = BuildMain();
    engine::Button* rent = main->buttons.front().Get();
    main->HideObjects();
    Run(0.6f);
    EXPECT_FALSE(rent->enabled());
    // The column rests at x = -130 and the hidden position is an offset from there, not an
    // absolute place. A change to the resting position has to be made here as well.
    EXPECT_NEAR(main->lobbyRightContentsButtons->anchoredPosition().x, -130 + UILobbyMain::ColumnHiddenX,
                0.01f);
    main->ShowObjects(false);
    Run(0.6f);
    EXPECT_TRUE(rent->enabled());
    // The raise and the restore are static calls that name no screen, yet they must reach this
    // one. No frame runs between call and check, so the buttons have to switch inside the call
    // itself.
    UITopUIGroupInfo::TopUI_UpFront();
    EXPECT_FALSE(rent->enabled());
    EXPECT_TRUE(main->topUIGroupInfo->raised());
    UITopUIGroupInfo::TopUI_Restore();
    EXPECT_TRUE(rent->enabled());
    EXPECT_FALSE(main->topUIGroupInfo->raised());
}

// The icon count is the earned amount divided by 100, rounded down and capped at 20: 1250 gives
// 12, 99 gives none, and 5000 would give 50 but stops at 20.
TEST_F(MainScreenTest, ArrivingWithCoinsFliesAnIconPerHundredAndCountsUpOnce) {
    struct Case {
        int32_t earned;
        size_t icons;
    } cases[] = {{1250, 12}, {99, 0}, {5000, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.earned);
        UILobbyMain* main = BuildMain();
        UITopUIGroupInfo* bar = main->topUIGroupInfo.Get();
        // EarnCoin returns the total after the gain, so total minus earned is the number the bar
        // must keep showing until the icons have landed.
        const int32_t total = DataManager::MyInfo().EarnCoin(c.earned);
        main->ShowObjects(true);
        main->ShowCoinEffect();  // the amount was taken: a second request plays nothing
        // In frames of 1/60 s: half a second, a spawn a frame, a launch every three or four, 1.32 s, then
        // a count of 0.5 s.
        const int n = static_cast<int>(c.icons);
        // For 12 icons this is 45 frames: every icon has spawned and none has landed yet. With no
        // icons it is 33 frames, and the bar must still show the old number then.
        Step(30 + n + 3);
        EXPECT_EQ(Live<UICoinCollectEffect>(), c.icons);
        EXPECT_EQ(bar->coinCount->text(), std::to_string(total - c.earned))
            << "the count waits for the icons";
        // Four frames per icon covers the slowest launch rate, 80 frames cover the 1.32 s flight,
        // 30 the half-second count, and 10 are slack. For 12 icons that makes 168 frames.
        Step(4 * n + 80 + 30 + 10);
        EXPECT_EQ(bar->coinCount->text(), std::to_string(total));
        // The effects need time to go away before the next row, since Live would count leftovers:
        // the row with 99 coins expects exactly none.
        Run(3.5f);
        world.Destroy(main->gameObject());
        Step(1);
    }
}

TEST_F(MainScreenTest, WithoutCoinsEarnedTheTopBarRefreshesAtOnce) {
    UILobbyMain* main = BuildMain();
    // The balance is written directly and not through EarnCoin, so no earned amount is waiting to
    // be flown in. The bar must then show the new number inside the call, without a single frame.
    DataManager::MyInfo().coin = 4321;
    main->ShowObjects(true);
    EXPECT_EQ(main->topUIGroupInfo->coinCount->text(), "4321");
}

// Only the top bar exists here, with no lobby screen. The cash update must leave the coin text
// alone, so the coin count reaches 88 only after the full update.
TEST_F(MainScreenTest, TheStaticsFallBackToTheTopBarOutsideTheLobby) {
    UITopUIGroupInfo* bar = BuildTopBar();
    DataManager::MyInfo().cash = 77;
    DataManager::MyInfo().coin = 88;
    UILobbyMain::UpdateCashInfo();
    EXPECT_EQ(bar->cashCount->text(), "77");
    EXPECT_NE(bar->coinCount->text(), "88");
    UILobbyMain::UpdateTopUIInfo();
    EXPECT_EQ(bar->coinCount->text(), "88");
}

TEST_F(MainScreenTest, TheLeagueButtonShowsItsTimeAndPlaysTheMedalOfTheTryCount) {
    // With no tries there is no medal, and so an empty trigger. Counts of 2 and 3 use their own
    // number, while 7 still gives the fourth medal.
    EXPECT_EQ(UILeagueButton::MedalTrigger(0), "");
    EXPECT_EQ(UILeagueButton::MedalTrigger(2), "btn_League2");
    EXPECT_EQ(UILeagueButton::MedalTrigger(3), "btn_League3");
    EXPECT_EQ(UILeagueButton::MedalTrigger(7), "btn_League4");
    UILobbyMain* main = BuildMain();
    UILeagueButton* button = main->leagueButtonView.Get();
    ASSERT_NE(button, nullptr);
    button->SetLeagueTimeText(0);
    EXPECT_EQ(button->LeagueTimeText->text(), LocalizationText::GetText("League_Icon_Timeover"));
    button->SetLeagueTimeText(4000);
    EXPECT_EQ(button->LeagueTimeText->text(), VexaFramework::GlobalFunctions::GetTimeString(4000));

    DataManager::MyInfo().current_game_level = 30;
    LeagueInfo& league = ContentsData::Instance()->InitLeagueInfo({.remain_time = 3600, .joined = true});
    league.justJoin = true;
    // The order matters because the flag is used up. The call with 0 must leave it set, and only
    // then can the call with 2 show that a medal clears it.
    main->SetLeagueAni(0);
    EXPECT_TRUE(league.IsJustJoined()) << "no medal, no ranking";
    main->SetLeagueAni(2);
    EXPECT_FALSE(league.IsJustJoined()) << "the first join leads to the ranking";
}

}  // namespace
}  // namespace lobbyui_test
