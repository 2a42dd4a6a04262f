// The analytics events: the first-run rules, the parameter texts and orders that callers and
// testers read, and the guards that send nothing.
#include <gtest/gtest.h>

#include "ServicesWorld.h"
#include "engine/io/Preferences.h"
#include "services/AppEventManager.h"

namespace services_test {
namespace {

// Calls the event functions and reads back from the recorder which events went out, with which
// texts and in which key order. What an event says about lives, prices, the season pass, party
// time and the league comes from hooks on AnalyticsService; a test sets a hook before the call
// that should see it, and an unset or empty one stands for data not there. First-run rules rest on
// preferences, which outlive a world. In the texts read back, <absent> means the key was not sent
// and <null> that it was sent without a value.
class AppEvents : public ServicesWorld {
protected:
    std::vector<std::string> Keys(const platform::AnalyticsEvent* e) {
        std::vector<std::string> out;
        if (e)
            for (const auto& p : e->params) out.push_back(p.key);
        return out;
    }
    // A new process on the same device: a new world, the preferences kept.
    void NewProcess() {
        // The new world drops what was remembered in memory for the first process, while the
        // preferences outside it stay. The first-run rules are tested on that difference.
        world = std::make_unique<engine::World>();
        recorder().Clear();
    }
};

TEST_F(AppEvents, FirstPlayIsTrueForTheWholeFirstProcessAndNeverAfter) {
    EXPECT_TRUE(AppEventManager::IsFirstPlay());
    EXPECT_TRUE(AppEventManager::IsFirstPlay()) << "the same process keeps answering true";
    // The first call already stores the mark, yet the second still answers true: the answer is
    // remembered for the process. Reading the preference afresh each time would make the calls
    // after the first answer false.
    EXPECT_EQ(engine::Preferences::Shared().GetInt("FirstOpen", 0), 1);
    NewProcess();
    EXPECT_FALSE(AppEventManager::IsFirstPlay());
}

TEST_F(AppEvents, TheLaunchFunnelIsSentOnTheFirstRunOnly) {
    AnalyticsService::Instance()->isSinkInitialized = false;
    AppEventManager::AppEvent_INITIAL_LAUNCH_FUNNEL("00. App Launched");
    AppEventManager::AppEvent_INITIAL_LAUNCH_FUNNEL_OBJ("Cutscene Started");
    EXPECT_EQ(Names(), std::vector<std::string>{"INITIAL_LAUNCH_FUNNEL_OBJ"})
        << "the funnel waits for the sink, the cutscene steps do not";
    AnalyticsService::Instance()->isSinkInitialized = true;
    AppEventManager::AppEvent_INITIAL_LAUNCH_FUNNEL_forLevelPlay(1, true);
    AppEventManager::AppEvent_INITIAL_LAUNCH_FUNNEL_forLevelPlay(1, false);
    AppEventManager::AppEvent_FIRST_SESSION_TIME(5);
    // Index 0 is the cutscene step sent while the sink was off. The funnel event stopped by the
    // guard is dropped and not sent later, or these indexes would shift.
    EXPECT_EQ(Text(&recorder().events()[1], "STEP"), "100.Level Started1");
    EXPECT_EQ(Text(&recorder().events()[2], "STEP"), "101.Level Cleared1");
    EXPECT_EQ(Text(&recorder().events()[1], "DEVICE_PLATFORM"), "android");
    EXPECT_FLOAT_EQ(recorder().events()[3].valueToSum.value_or(-1), 5.f);

    NewProcess();
    AppEventManager::AppEvent_INITIAL_LAUNCH_FUNNEL("00. App Launched");
    AppEventManager::AppEvent_INITIAL_LAUNCH_FUNNEL_OBJ("Cutscene Started");
    AppEventManager::AppEvent_FIRST_SESSION_TIME(0);
    // An event without the first-run rule is sent last, to show that the recorder still hears
    // events and the three before it were dropped by the rule.
    AppEventManager::AppEvent_LEVEL_STARTED(12, 0);
    EXPECT_EQ(Names(), std::vector<std::string>{"LEVEL_STARTED"});
}

TEST_F(AppEvents, TheCutsceneCounterRisesWithEveryStep) {
    // One counter runs through both texts and starts at 00, written with two digits; a repeated
    // text gets a new number.
    for (const char* step : {"Cutscene Started", "Cutscene Ended", "Cutscene Started", "Cutscene Ended"})
        AppEventManager::AppEvent_INITIAL_LAUNCH_FUNNEL_OBJ(step);
    std::vector<std::string> steps;
    for (const auto& e : recorder().events()) steps.push_back(Text(&e, "STEP"));
    EXPECT_EQ(steps, (std::vector<std::string>{"00.Cutscene Started", "01.Cutscene Ended",
                                               "02.Cutscene Started", "03.Cutscene Ended"}));
}

TEST_F(AppEvents, LevelStepsAndRanges) {
    struct Case {
        int level;
        bool start;
        const char* step;
    };
    // A start is numbered 99 + level and a clear 100 + level: level 12 starts as 111, level 250
    // clears as 350. By this rule a clear shares its number with the start of the next level, so
    // only the text tells them apart.
    for (const Case& c : {Case{1, true, "100.Level Started1"}, Case{1, false, "101.Level Cleared1"},
                          Case{12, true, "111.Level Started12"}, Case{250, false, "350.Level Cleared250"}})
        EXPECT_EQ(AppEventManager::LevelFunnelStep(c.level, c.start), c.step);
    for (auto [level, range] :
         std::vector<std::pair<int, int>>{{1, 50}, {50, 50}, {51, 100}, {100, 100}, {101, 150}})
        EXPECT_EQ(AppEventManager::Range50(level), range) << level;
}

TEST_F(AppEvents, LevelEventsCarryTheirParametersInOrder) {
    // The started event reports one life more than this hook gives: 3 here, 4 in the event.
    AnalyticsService::Instance()->lifeCount = [] { return 3; };
    AppEventManager::AppEvent_LEVEL_STARTED(7, 2);
    AppEventManager::AppEvent_LEVEL_CLEARED(7, 3, 120, 0, 40);
    AppEventManager::AppEvent_LEVEL_FAILED(7, 9, 30);
    const auto& events = recorder().events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(Keys(&events[0]),
              (std::vector<std::string>{"LEVEL_NUMBER", "LEVEL_GAME_MODE", "DEVICE_PLATFORM",
                                        "PREVIOUSLY_FAIL_COUNT", "PLAYER_LIFE_REMAINS"}));
    EXPECT_EQ(Text(&events[0], "LEVEL_GAME_MODE"), "COLLECTTILE_MODE_MODE");
    EXPECT_EQ(Text(&events[0], "PLAYER_LIFE_REMAINS"), "4");
    EXPECT_EQ(Keys(&events[1]),
              (std::vector<std::string>{"LEVEL_NUMBER", "LEVEL_GAME_MODE", "COIN_EARNED_TOTAL", "COIN_BONUS",
                                        "DEVICE_PLATFORM", "PREVIOUSLY_FAIL_COUNT", "PLAYTIME_IN_SECONDS",
                                        "PLAYER_LIFE_REMAINS"}));
    EXPECT_EQ(Text(&events[1], "LEVEL_GAME_MODE"), "SPLASH_MODE");
    EXPECT_EQ(Text(&events[1], "COIN_EARNED_TOTAL"), "120");
    EXPECT_EQ(Text(&events[2], "LEVEL_GAME_MODE"), "") << "an unknown mode is the empty text";
    EXPECT_EQ(Text(&events[2], "PLAYTIME_IN_SECONDS"), "30");
    EXPECT_EQ(Text(&events[2], "PLAYER_LIFE_REMAINS"), "<absent>");
}

TEST_F(AppEvents, PurchaseStepsWithoutATextAndReceiptsWithout) {
    // Minus one stands for no receipt and an empty error text for no error; both are sent as N/A,
    // so their keys stay present. A step that has no text leaves out its STEP key instead.
    AppEventManager::AppEvent_PURCHASE_STEP("qx_a_coin_299", IAP_PURCHASE_STEP::PURCHASE_REQUEST, -1, "");
    AppEventManager::AppEvent_PURCHASE_STEP("qx_a_coin_299", IAP_PURCHASE_STEP::IAP_SUCCES, 42, "oops");
    AppEventManager::AppEvent_PURCHASE_STEP("p", IAP_PURCHASE_STEP::RESTORE_ERROR, -1, "");
    const auto& events = recorder().events();
    EXPECT_EQ(Text(&events[0], "STEP"), "<absent>");
    EXPECT_EQ(Text(&events[0], "RECEIPT_ID"), "N/A");
    EXPECT_EQ(Text(&events[0], "RESTORE_ERROR"), "N/A");
    EXPECT_EQ(Text(&events[1], "STEP"), "1 - 1: IAP_SUCCESS");
    EXPECT_EQ(Text(&events[1], "RECEIPT_ID"), "42");
    EXPECT_EQ(Text(&events[1], "RESTORE_ERROR"), "oops");
    EXPECT_EQ(Text(&events[2], "STEP"), "<absent>");
}

TEST_F(AppEvents, AdEventsNameTheirPlacement) {
    AppEventManager::AppEvent_INTERSTITAL_AD_WATCHING_STARTED(Enum_AD_Type::Fail_Count);
    AppEventManager::AppEvent_REWARD_AD_LOAD_FAILED(Enum_AD_Type::LobbyJewel);
    AppEventManager::AppEvent_REWARD_AD_WATCHING_COMPLETED(Enum_AD_Type::Spin);
    const auto& events = recorder().events();
    // A started interstitial goes out under the rewarded event's name; what sets it apart is the
    // missing STEP.
    EXPECT_EQ(events[0].name, "REWARD_AD_WATCHING_STARTED");
    EXPECT_EQ(Keys(&events[0]), (std::vector<std::string>{"ACCESSED_BY", "DEVICE_PLATFORM"})) << "no STEP";
    EXPECT_EQ(Text(&events[0], "ACCESSED_BY"), "Fail_Count");
    EXPECT_EQ(Text(&events[1], "ACCESSED_BY"), "LobbyJewel");
    EXPECT_EQ(Text(&events[2], "DID_PLAYER_EVER_WATCH"), "NO");
}

TEST_F(AppEvents, LobbyAndSpinTexts) {
    // 10003 goes out as episode 3. A reward id with a known text sends that text joined to the
    // amount; an unknown one, like 7, sends an empty type and the bare amount.
    AppEventManager::AppEvent_OBJECT_CHANGE(5, true, 10003);
    AppEventManager::AppEvent_SPIN_COLLECTED(1001, 20, 2);
    AppEventManager::AppEvent_SPIN_COLLECTED(7, 3, 1);
    AppEventManager::AppEvent_BUTTON_CLICKED(Enum_AppEvent_ButtonType::Episode_Special);
    AppEventManager::AppEvent_JEWEL_CONSUMED(EnumName(Enum_JewelUseType::Move5), 50);
    const auto& events = recorder().events();
    EXPECT_EQ(Text(&events[0], "EPISODE_NUMBER"), "3");
    EXPECT_EQ(Text(&events[0], "DID_PLAYER_EVER_PAY"), "YES");
    EXPECT_EQ(Text(&events[1], "REWARD_TYPE_SPECIFIC"), "쥬얼20");
    EXPECT_EQ(Text(&events[2], "REWARD_TYPE"), "");
    EXPECT_EQ(Text(&events[2], "REWARD_TYPE_SPECIFIC"), "3");
    EXPECT_EQ(Text(&events[3], "CATEGORY"), "Episode_Special");
    EXPECT_EQ(Text(&events[4], "CATEGORY"), "Move5");
    EXPECT_FLOAT_EQ(events[4].valueToSum.value_or(0), 50.f);
}

TEST_F(AppEvents, TheSoundSettingStopsOnceTheLobbyHasReportedIt) {
    AppEventManager::APPEVENT_SESSION_SOUND_SETTING("1. Game Start Scene");
    AppEventManager::APPEVENT_SESSION_SOUND_SETTING("2. Lobby Scence");
    // Set by hand, so this covers the guard alone and not who raises the flag. The second call
    // already names the lobby and is still sent; the third is dropped.
    AnalyticsService::Instance()->Already__SOUND_SETTING_SEND_ON_LOBBY = true;
    AppEventManager::APPEVENT_SESSION_SOUND_SETTING("2. Lobby Scence");
    EXPECT_EQ(Names(), (std::vector<std::string>{"SESSION_SOUND_CHECK", "SESSION_SOUND_CHECK"}));
    EXPECT_EQ(Text(&recorder().events()[0], "SOUND_CHANGED_STATUS"),
              AppEventManager::GetSoundStateForAppEvent());
}

TEST_F(AppEvents, TheSharedMapHoldsOnlyTheLastEvent) {
    AppEventManager::AppEvent_LEVEL_STARTED(1, 0);
    AppEventManager::AppEvent_BUTTON_CLICKED(Enum_AppEvent_ButtonType::Option);
    // If keys of the event before were left in the shared map, the level's would follow into the
    // click, which should have CATEGORY alone.
    EXPECT_EQ(Keys(&recorder().events()[1]), std::vector<std::string>{"CATEGORY"});
}

}  // namespace
}  // namespace services_test

namespace services_test {
namespace {

TEST_F(AppEvents, SeasonEventsWaitForTheSeasonPassAndCarryTheSeasonSet) {
    auto sendAll = [] {
        AppEventManager::AppEvent_SeasonPass_Challenge();
        AppEventManager::AppEvent_SeasonPass_Use_Start_Move();
        AppEventManager::AppEvent_SeasonPass_Use_Start_Item();
        AppEventManager::AppEvent_SeasonPass_Use_IN_Item();
        AppEventManager::AppEvent_SeasonPass_Use_IN_5Move();
        AppEventManager::AppEvent_SeasonPass_Use_End_Move();
    };
    sendAll();
    // Two ways of having no season: above, the hook is not set at all; here it is set and gives an
    // empty optional. Neither may send anything.
    AnalyticsService::Instance()->seasonPass = [] { return std::optional<SeasonPassAnalytics>(); };
    sendAll();
    EXPECT_TRUE(recorder().events().empty()) << "not initialised: nothing";

    SeasonPassAnalytics season;
    season.seasonId = 4;
    season.isSeasonOnGoing = true;
    season.ingameMove3Count = 2;
    // The season is captured by value, so the hook keeps the values of this moment and later
    // changes to the local would not reach it.
    AnalyticsService::Instance()->seasonPass = [season] {
        return std::optional<SeasonPassAnalytics>(season);
    };
    sendAll();
    EXPECT_EQ(Names(),
              (std::vector<std::string>{"SEASON_CHALLENGE", "SEASON_USE_START_MOVE", "SEASON_USE_START_ITEM",
                                        "SEASON_USE_IN_ITEM", "SEASON_USE_IN_MOVE", "SEASON_USE_END_MOVE"}));
    EXPECT_EQ(Keys(&recorder().events()[0]),
              (std::vector<std::string>{"LEVEL_NUMBER", "SEASON_NUMBER", "PLATFORM", "EPISODE_NUMBER",
                                        "PLAYER_LEVEL_HIGHEST_PLAYABLE", "PLAYER_RANGE_50_HIGHEST_PLAYABLE",
                                        "SEASON_VIP", "IS_THIS_SEASON_PASS", "IS_THIS_SEASON_PASS_VIP"}));
    EXPECT_EQ(Text(&recorder().events()[0], "SEASON_NUMBER"), "4");
    EXPECT_EQ(Text(&recorder().events()[0], "IS_THIS_SEASON_PASS_VIP"), "YES_NO");
    const auto& end = recorder().events()[5];
    // The end-move event puts its own key ahead of the shared ones, and the count of 2 goes out
    // twice: as this parameter and as the value to sum.
    EXPECT_EQ(end.params.front().key, "SEASON_PLAYER_USE_End_MOVE");
    EXPECT_EQ(Text(&end, "SEASON_PLAYER_USE_End_MOVE"), "2");
    EXPECT_FLOAT_EQ(end.valueToSum.value_or(0), 2.f);
}

}  // namespace
}  // namespace services_test

namespace services_test {
namespace {

TEST_F(AppEvents, PurchasesCarryTheSeasonOnlyOnceItIsInitialised) {
    AnalyticsService::Instance()->productPrice = [](const std::string& id) {
        return id == "qx_a_coin_299" ? 2.99 : 0.0;
    };
    AppEventManager::AppEvent_PURCHASES(100, "qx_a_coin_299");
    // A season that is initialised but without details still adds six keys, 13 against 7. The step
    // and number it lacks are sent as null rather than left out.
    SeasonPassAnalytics noInfo;
    AnalyticsService::Instance()->seasonPass = [noInfo] {
        return std::optional<SeasonPassAnalytics>(noInfo);
    };
    AppEventManager::AppEvent_PURCHASES(100, "qx_a_coin_299");
    const auto& events = recorder().events();
    EXPECT_EQ(events[0].params.size(), 7u);
    EXPECT_EQ(events[1].params.size(), 13u);
    EXPECT_EQ(Text(&events[1], "SEASON_PLAYER_STEP"), "<null>");
    EXPECT_EQ(Text(&events[1], "SEASON_NUMBER"), "<null>");
    // std::get throws when the parameter holds another type, so this also checks that the price is
    // sent as a double; the value to sum is a float, hence 2.99f.
    EXPECT_EQ(std::get<double>(*events[0].Find("PRICE_IN_DOLLAR")), 2.99);
    EXPECT_FLOAT_EQ(events[0].valueToSum.value_or(0), 2.99f);
}

TEST_F(AppEvents, AJewelPurchaseWithoutPartyTimeDataSendsMinusOneAndSaysSo) {
    AppEventManager::AppEvent_JEWEL_PURCHASED_M("qx_a_package_499", "Bundle Pack", 500, "N/A");
    // Missing party time data does not stop the event: it is sent with -1 and one error is logged.
    // Once the hook gives 2, that is sent instead.
    EXPECT_EQ(Text(Last("JEWEL_PURCHASED_M"), "IS_PARTY_TIME"), "-1");
    EXPECT_EQ(ErrorCount("파티타임 널이다"), 1u);
    AnalyticsService::Instance()->partyTimeLoginStep = [] { return std::optional<int32_t>(2); };
    AppEventManager::AppEvent_JEWEL_PURCHASED_M("qx_a_package_499", "Bundle Pack", 500, "N/A");
    EXPECT_EQ(Text(Last("JEWEL_PURCHASED_M"), "IS_PARTY_TIME"), "2");
}

TEST_F(AppEvents, LeagueEventsWaitForALeagueRecordExceptTheAttendance) {
    AppEventManager::AppEvent_League_Get_Medal(10, false);
    AppEventManager::AppEvent_League_Icon_Click();
    AppEventManager::AppEvent_League_Reward(1, 3, "N/A");
    AppEventManager::AppEvent_League_Attend(2, 30, 120, 4);
    // The attendance event gets its values as arguments and so can be sent without a league
    // record; the three before it are dropped.
    EXPECT_EQ(Names(), std::vector<std::string>{"LEAGUE_ATTEND_2"});
    EXPECT_EQ(Text(Last("LEAGUE_ATTEND_2"), "DID_PLAYER_LOGGED_IN_AS"), "Guest");
}

TEST_F(AppEvents, ALeagueResultShowsTheCountersBeforeItAndAdvancesOne) {
    LeagueAnalytics league;
    league.myLeagueType = 2;
    league.upCount = 5;
    std::vector<int32_t> advanced;
    // Counting is left to this callback, which gets the result itself: 1, then -1, then 0. The
    // event carries upCount as the record gave it, 5, without adding the new promotion.
    league.advanceResultCounter = [&](int32_t r) { advanced.push_back(r); };
    AnalyticsService::Instance()->league = [&] { return std::optional<LeagueAnalytics>(league); };
    AppEventManager::AppEvent_League_Reward(1, 3, "N/A");
    const auto* e = Last("LEAGUE_RESULT_2");
    EXPECT_EQ(Text(e, "PLAYER_NEXT_LEAGUE"), "3");
    EXPECT_EQ(Text(e, "IS_LEAGUE_CHANGED"), "UP");
    EXPECT_EQ(Text(e, "PLAYER_LEAGUE_UP_COUNT"), "5");
    EXPECT_EQ(advanced, std::vector<int32_t>{1});
    AppEventManager::AppEvent_League_Reward(-1, 3, "N/A");
    AppEventManager::AppEvent_League_Reward(0, 3, "N/A");
    EXPECT_EQ(Text(Last("LEAGUE_RESULT_2"), "IS_LEAGUE_CHANGED"), "STAY");
    EXPECT_EQ(advanced, (std::vector<int32_t>{1, -1, 0}));
}

TEST_F(AppEvents, MedalEventsNameTheItemsUsedOrNone) {
    LeagueAnalytics league;
    league.myLeaguePoint = 50;
    std::string stored = "-";
    league.storeInGameItemStr = [&](const std::string& s) { stored = s; };
    AnalyticsService::Instance()->league = [&] { return std::optional<LeagueAnalytics>(league); };
    AppEventManager::AppEvent_League_Get_Medal(10, false);
    const auto* e = Last("MEDAL_POINT_EARNED_2");
    EXPECT_EQ(Text(e, "IS_START_ITEM_USED"), "NONE");
    EXPECT_EQ(Text(e, "IS_INGAME_ITEM_USED"), "NONE");
    // The 10 just earned are taken off the record's 50, so the total shown is the one before this
    // medal.
    EXPECT_EQ(Text(e, "PLAYER_TOTAL_MEDAL_POINT"), "40");
    // The hook captures league by reference, so these changes reach the next event without setting
    // the hook again.
    league.inGameItem1Count = 2;
    league.inGameItem4Count = 1;
    league.levelStartItemStr = "Rocket";
    AppEventManager::AppEvent_League_Get_Medal(10, true);
    e = Last("MEDAL_POINT_EARNED_2");
    // Items with a count are written as name, plus sign and count, with nothing between them: 2 of
    // item 1 and 1 of item 4 give this text. Items at 0 are left out, and with none used the text
    // is NONE. The same text is handed to the store callback.
    EXPECT_EQ(Text(e, "IS_INGAME_ITEM_USED"), "Hammer+2Bomb+1");
    EXPECT_EQ(Text(e, "IS_START_ITEM_USED"), "Rocket");
    EXPECT_EQ(Text(e, "IS_MEDAL_BUFF_ON"), "YES");
    EXPECT_EQ(stored, "Hammer+2Bomb+1");
}

TEST_F(AppEvents, SeasonBuyEventsFollowTheirOrderOfParameters) {
    SeasonPassAnalytics season;
    season.step = 7;
    season.mySeasonPoint = 300;
    AnalyticsService::Instance()->seasonPass = [season] {
        return std::optional<SeasonPassAnalytics>(season);
    };
    AppEventManager::AppEvent_SeasonPass_Buy_vip_Step();
    AppEventManager::AppEvent_SeasonPass_Buy_vip_Point();
    AppEventManager::AppEvent_SeasonPass_Buy_vip_DIFF_Level();
    AppEventManager::AppEvent_SeasonPass_Buy_Level();
    AppEventManager::AppEvent_SeasonPass_Step_Level();
    EXPECT_EQ(Names(), (std::vector<std::string>{"SEASON_VIP_BUY_STEP", "SEASON_VIP_BUY_POINT",
                                                 "SEASON_VIP_BUY_DIFF_LEVEL", "SEASON_VIP_BUY_LEVEL",
                                                 "SEASON_STEP_LEVEL"}));
    EXPECT_EQ(Keys(&recorder().events()[0]),
              (std::vector<std::string>{"SEASON_PLAYER_STEP", "LEVEL_NUMBER", "SEASON_NUMBER", "PLATFORM",
                                        "EPISODE_NUMBER"}));
    EXPECT_FLOAT_EQ(recorder().events()[1].valueToSum.value_or(0), 300.f);
    EXPECT_EQ(Keys(&recorder().events()[4]).size(), 8u) << "each key once";
}

}  // namespace
}  // namespace services_test
