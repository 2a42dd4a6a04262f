// The end of a level past the report: the continue offers one after another (five moves for
// jewels, party time, three moves for a video, not twice running), giving up (the interstitial
// after losses, the restart popup), the forced game over, and the success popup's extras, on a
// scripted server and a scripted ad network.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "LevelFlowFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "framework/popups/BackButtonHandler.h"
#include "level/ui/AddMovesFlight.h"
#include "level/ui/UIIngameTopController.h"
#include "net/CatalogueEnums.h"
#include "platform/ScriptedAdProvider.h"
#include "services/GoogleMobileAdsManager.h"
#include "services/UserADLimitInfo.h"

namespace levelplay {
namespace {

using platform::AdKind;
using platform::ShowOutcome;

// Builds a row that is active, unlocked from level 1 and shown to payers, so the fixture's level 5
// player meets its level condition. Only the interstitial row passes a clearCount; the others keep
// 0.
ADSpec Placement(SPEC_AD_ID id, int32_t clearCount = 0) {
    ADSpec row;
    row.aid = static_cast<int32_t>(id);
    row.ad_activation = 1;
    row.unlock_level = 1;
    row.shown_to_payer = 1;
    row.clear_count = clearCount;
    return row;
}

// Puts an ad network under the level flow in which rewarded and interstitial loads both succeed by
// default. A test changes the outcome of a show, removes a placement or turns interstitials on as
// it needs.
class LevelEndRoadTest : public LevelFlowFixture {
protected:
    void SetUp() override {
        LevelFlowFixture::SetUp();
        auto made = std::make_unique<platform::ScriptedAdProvider>();
        // The raw pointer has to be taken before the provider is moved into the manager, because
        // `made` is empty afterwards.
        network = made.get();
        GoogleMobileAdsManager::Instance()->SetAdProvider(std::move(made));
        GoogleMobileAdsManager::Instance()->InitAD(MEDIATION_TYPE::APPLOVIN_MAX);
        network->SetDefaultLoad(AdKind::Rewarded, {platform::LoadOutcome::Ready});
        network->SetDefaultLoad(AdKind::Interstitial, {platform::LoadOutcome::Ready});
        // These frames give the manager time to work with the scripted load outcomes before any
        // offer asks for an ad.
        Step(10);
        UserADLimitInfo* limits = UserADLimitInfo::Instance();
        // The limits belong to a singleton, so rows and view counts from an earlier test are
        // dropped before this suite's four placements go in.
        limits->dicSpecADData.clear();
        limits->dicViewCount.clear();
        limits->Init({Placement(SPEC_AD_ID::LEVEL_FAIL_MOVE_3), Placement(SPEC_AD_ID::COIN_50_PERCENT),
                      Placement(SPEC_AD_ID::START_3_MOVE),
                      Placement(SPEC_AD_ID::INTERSTITIAL_LEVEL_FAIL_COUNT_2, 3)});
        // Interstitials start switched off, so that the restart popup's road is tested without
        // one. The parameterised test below sets the option itself after this has run.
        GameOptionInfo::Ad_interstitial_on() = false;
    }
    void TearDown() override {
        GameOptionInfo::Ad_interstitial_on() = false;
        LevelFlowFixture::TearDown();
    }
    // A fatal assertion in here returns from this helper alone and the calling test carries on,
    // which is why the callers check the next popup themselves.
    void DeclineFailSlide() {
        PopUpLevelFailSlide* slide = Shown<PopUpLevelFailSlide>();
        ASSERT_NE(slide, nullptr);
        slide->Answer(false);
    }
    // Goes through the whole request list, so a test can tell one request from two, or prove that
    // none was sent. Find is enough only where any one match will do.
    int Count(const std::string& path) const {
        return static_cast<int>(
            std::count_if(server.requests.begin(), server.requests.end(),
                          [&](const ScriptedServer::Request& r) { return r.Path() == path; }));
    }
    // The video was watched: moves back, the turn completes, the level plays on.
    void ExpectPlayGoesOnWith(int32_t moves) {
        // The grant arrives some frames after the offer closes, so the move count is polled for up
        // to 120 frames before the rest is checked. `announced` must still be empty: the onResult
        // hook has reported neither a win nor a loss.
        EXPECT_TRUE(RunUntil([&] { return scene.storage->moveCount.Value() == moves; }, 120));
        EXPECT_EQ(scene.result->currentResult, CURRENT_LEVEL_RESULT::DEFAULT);
        EXPECT_TRUE(announced.empty());
        EXPECT_EQ(VexaFramework::Popup::PopupManager::Instance()->currentPopup(), nullptr);
    }

    // Borrowed from the ads manager, which received ownership in SetUp. Tests use it to script
    // show outcomes and to count show requests.
    platform::ScriptedAdProvider* network = nullptr;
};

// Both offers are turned down in turn. The report and the FAIL announcement each come once, and
// the continue counter ends at 1 although two offers were declined.
TEST_F(LevelEndRoadTest, DecliningEveryOfferGoesSlideThenVideoThenTheLossAndTheRestartPopup) {
    RunOutOfMoves();
    DeclineFailSlide();
    PopUpIngameMoveRewardAD* video = Shown<PopUpIngameMoveRewardAD>();
    ASSERT_NE(video, nullptr);
    // Checked between the two offers: the slide has already been declined, yet the loss must stay
    // unreported because the video could still save the level.
    EXPECT_EQ(server.Find("/game/end"), nullptr) << "no loss is reported while an offer is open";
    video->Answer(false);
    ASSERT_NE(Shown<PopUpLevelRestart>(), nullptr);
    ASSERT_NE(WaitFor("/game/end"), nullptr);
    EXPECT_EQ(Count("/game/end"), 1);
    EXPECT_EQ(store->levelFailTotalCount, 1);
    EXPECT_EQ(DataManager::StatisticInfo().current_level_fail_count, 1);
    EXPECT_EQ(DataManager::StatisticInfo().level_fail_continue_count, 1);
    EXPECT_EQ(announced, (std::vector<CURRENT_LEVEL_RESULT>{CURRENT_LEVEL_RESULT::FAIL}));
    EXPECT_EQ(network->showRequests(AdKind::Rewarded), 0);
}

TEST_F(LevelEndRoadTest, ThreeMovesForAVideoThenNoVideoOfferTheNextTimeTheMovesRunOut) {
    RunOutOfMoves();
    DeclineFailSlide();
    PopUpIngameMoveRewardAD* video = Shown<PopUpIngameMoveRewardAD>();
    ASSERT_NE(video, nullptr);
    video->Answer(true);
    ExpectPlayGoesOnWith(3);
    EXPECT_EQ(scene.storage->addMove3, 1);
    EXPECT_EQ(scene.storage->BigQueriesDatas().back().action,
              static_cast<int32_t>(BIGQUERY_ACTION::WATCH_AD_ON_FAIL));
    ScriptedServer::Request* view = WaitFor("/ad/view");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Json()["aid"],
              static_cast<int32_t>(VexaFramework::Network::TO_SERVER_LOG_ADID::ADD_3_MOVE));
    // The view is counted under the placement's own id, while the request above carries the
    // server's log id for three added moves. The two enums are separate and must not be swapped.
    EXPECT_EQ(UserADLimitInfo::Instance()->GetViewCount(SPEC_AD_ID::LEVEL_FAIL_MOVE_3), 1);

    // Out of moves again: the slide comes, the video does not.
    scene.storage->moveCount.SetValue(0);
    scene.result->execute({});
    DeclineFailSlide();
    EXPECT_NE(Shown<PopUpLevelRestart>(), nullptr);
    EXPECT_EQ(store->levelFailTotalCount, 2) << "each run-out of moves counts once";
    // Still the one request from the first run-out: the second went from the slide straight to the
    // restart popup without asking the network for a video.
    EXPECT_EQ(network->showRequests(AdKind::Rewarded), 1);
}

TEST_F(LevelEndRoadTest, GrantedMovesFlyToTheCounterBeforeTheyCountAndThenCountUp) {
    RunOutOfMoves();
    DeclineFailSlide();
    PopUpIngameMoveRewardAD* video = Shown<PopUpIngameMoveRewardAD>();
    ASSERT_NE(video, nullptr);
    video->Answer(true);
    // The effect flies while the moves are still out; they arrive with it at the counter.
    auto flying = [] { return engine::World::Current().Find(AddMovesFlight::THREE_MOVES_EFFECT); };
    ASSERT_TRUE(RunUntil([&] { return flying() && flying()->activeInHierarchy(); }, 60));
    EXPECT_EQ(scene.storage->moveCount.Value(), 0);
    engine::Vector3 last = flying()->transform().position();
    std::vector<std::string> countUp;
    UIIngameTopController* top = scene.topBar;
    // The position is recorded before the move count is tested, so `last` ends as the last place
    // where the effect was seen active. That is the point compared with the counter, within half a
    // unit on each axis.
    ASSERT_TRUE(RunUntil(
        [&] {
            engine::GameObject* fx = flying();
            if (fx && fx->activeInHierarchy())
                last = fx->transform().position();
            return scene.storage->moveCount.Value() == 3;
        },
        120));
    const engine::Vector3 counter = AddMovesFlight::MovesCounterPoint();
    EXPECT_NEAR(last.x, counter.x, 0.5f);
    EXPECT_NEAR(last.y, counter.y, 0.5f);
    EXPECT_TRUE(!flying() || !flying()->activeInHierarchy()) << "the effect went back to its pool";
    // Samples the label once a frame, writing "-" while it is hidden, and keeps a value only when
    // it differs from the one before. Frames showing "-", "1", "1", "2" become "-", "1", "2", so
    // the check covers the order and not how long each number stays.
    for (int frame = 0; frame < 70; ++frame) {
        const std::string now =
            top->NumMoves_MovesUp->gameObject()->activeSelf() ? top->NumMoves_MovesUp->text() : "-";
        // The first sample is taken before any further step, so the frame in which the moves
        // arrived is included and must still show the label hidden.
        if (countUp.empty() || countUp.back() != now)
            countUp.push_back(now);
        Step();
    }
    EXPECT_EQ(countUp, (std::vector<std::string>{"-", "1", "2", "3", "-"}));
    EXPECT_EQ(top->txt5MoveForEffect->text(), "3");
    ExpectPlayGoesOnWith(3);
}

// The show request is made but ends without a reward. That must grant no moves, send no view to
// the server and use up none of the placement's views, and the level then ends as if the offer had
// been declined.
TEST_F(LevelEndRoadTest, AVideoThatDoesNotPayOutGivesTheLevelUp) {
    network->SetDefaultShow(AdKind::Rewarded, ShowOutcome::NotRewarded);
    RunOutOfMoves();
    DeclineFailSlide();
    PopUpIngameMoveRewardAD* video = Shown<PopUpIngameMoveRewardAD>();
    ASSERT_NE(video, nullptr);
    video->AddByAD();
    EXPECT_NE(Shown<PopUpLevelRestart>(), nullptr);
    EXPECT_EQ(scene.storage->moveCount.Value(), 0);
    EXPECT_EQ(server.Find("/ad/view"), nullptr);
    EXPECT_EQ(UserADLimitInfo::Instance()->GetViewCount(SPEC_AD_ID::LEVEL_FAIL_MOVE_3), 0);
}

TEST_F(LevelEndRoadTest, WhilePartyTimeRunsASecondFiveMoveOfferComesBeforeTheVideo) {
    RunOutOfMoves();
    // Replaced after RunOutOfMoves has started the level and before the slide is declined, so it
    // is in place when the next offer is chosen.
    scene.result->partyTimeStep = [] { return 2; };
    DeclineFailSlide();
    PopUpPartyTimeBuyMove* party = Shown<PopUpPartyTimeBuyMove>();
    ASSERT_NE(party, nullptr);
    party->Answer(true);
    ScriptedServer::Request* spend = WaitFor("/cash/use");
    ASSERT_NE(spend, nullptr);
    // The player starts with 60 jewels and the answer says 10 remain; the final check expects the
    // device to hold that same 10.
    server.Answer(*spend, ScriptedServer::Ok(nullptr, {{"remain_cash", 10}}));
    ExpectPlayGoesOnWith(5);
    EXPECT_EQ(scene.storage->addMove5, 1);
    EXPECT_EQ(DataManager::MyInfo().cash, 10);
}

// RunOutOfMovesWhile is used because the piece has to be registered before the result check runs.
// With RunOutOfMoves the check would come first and nothing would hold the loss back.
TEST_F(LevelEndRoadTest, ALossDecidedWhileGoalPiecesFlyCountsOnceWhenTheLastOneLands) {
    RunOutOfMovesWhile([&] {
        engine::GameObject* piece = engine::GameObject::Create("FlyingGoal");
        scene.result->AddCollectingEffect(piece);
        scene.result->execute({});
        // For 30 frames the decided loss must leave no trace: no popup and neither of the two loss
        // counters raised.
        Step(30);
        EXPECT_EQ(VexaFramework::Popup::PopupManager::Instance()->currentPopup(), nullptr);
        EXPECT_EQ(store->levelFailTotalCount, 0);
        EXPECT_EQ(DataManager::StatisticInfo().current_level_fail_count, 0);
        // Removing the last piece lets the loss through. The test does not run the check again,
        // and both counters must then stand at exactly 1.
        scene.result->RemoveCollectingEffect(piece);
    });
    EXPECT_NE(Shown<PopUpLevelFailSlide>(), nullptr);
    EXPECT_EQ(store->levelFailTotalCount, 1);
    EXPECT_EQ(DataManager::StatisticInfo().current_level_fail_count, 1);
}

// One row of the interstitial table: the state before the loss and whether an interstitial is
// expected after it.
struct InterstitialCase {
    const char* name;
    int32_t lossesBefore;  // losses counted before this one
    bool optionOn;
    bool shown;
};

class InterstitialAfterLossesTest : public LevelEndRoadTest,
                                    public ::testing::WithParamInterface<InterstitialCase> {};

// The current loss is included in the comparison with the placement's count of 3: 1 before makes 2
// and shows nothing, 2 before makes 3 and shows one, 6 before makes 7 and shows one.
TEST_P(InterstitialAfterLossesTest, ComesOnceTheLossesHaveReachedThePlacementsCount) {
    const InterstitialCase& c = GetParam();
    GameOptionInfo::Ad_interstitial_on() = c.optionOn;
    // Set before the moves run out, because that is when the new loss is added to the total.
    store->levelFailTotalCount = c.lossesBefore;
    RunOutOfMoves();
    DeclineFailSlide();
    PopUpIngameMoveRewardAD* video = Shown<PopUpIngameMoveRewardAD>();
    ASSERT_NE(video, nullptr);
    video->Answer(false);
    ASSERT_NE(Shown<PopUpLevelRestart>(), nullptr);
    EXPECT_EQ(network->showRequests(AdKind::Interstitial), c.shown ? 1 : 0);
    // Showing the interstitial starts the count again from 0. With the option off the loss is
    // still added, so 2 becomes 3 and stays there.
    EXPECT_EQ(store->levelFailTotalCount, c.shown ? 0 : c.lossesBefore + 1);
}

// The case names become part of the test names, so they may hold only letters, digits and
// underscores and must differ from each other.
INSTANTIATE_TEST_SUITE_P(LevelEnd, InterstitialAfterLossesTest,
                         ::testing::Values(InterstitialCase{"BelowTheCount", 1, true, false},
                                           InterstitialCase{"AtTheCount", 2, true, true},
                                           InterstitialCase{"PastTheCount", 6, true, true},
                                           InterstitialCase{"OptionOff", 2, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelEndRoadTest, TheForcedGameOverRecordsTheLossAndEndsTheLevelWithoutAnOffer) {
    // The level starts with 10 moves and its goal open, so neither a win nor a run-out of moves
    // can explain the ending. The announcement hook is set by hand because none of the fixture's
    // starting helpers is used.
    Start(Record(PlainRows(), 10, "b1_3"));
    scene.result->onResult = [this](CURRENT_LEVEL_RESULT r) { announced.push_back(r); };
    scene.result->ForceGameOverOnCantShuffle();
    PopUpLevelRestart* restart = Shown<PopUpLevelRestart>();
    ASSERT_NE(restart, nullptr);
    ScriptedServer::Request* report = WaitFor("/game/end");
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->Json()["game_result"], false);
    // The store holds 2 for a lost level; a win leaves 1 there.
    EXPECT_EQ(store->result, 2);
    EXPECT_EQ(DataManager::StatisticInfo().current_level_fail_count, 1);
    EXPECT_TRUE(scene.result->level_finish);
    EXPECT_EQ(announced, (std::vector<CURRENT_LEVEL_RESULT>{CURRENT_LEVEL_RESULT::FAIL}));
    restart->Answer(false);
    EXPECT_TRUE(RunUntil([&] { return scene.gameManager->IsLevelFinish; }, 240));
    EXPECT_EQ(Count("/cash/use"), 0);
    EXPECT_EQ(network->showRequests(AdKind::Rewarded), 0);
}

TEST_F(LevelEndRoadTest, TheRestartPopupBlocksTheBackKeyAndOnlyItsCloseButtonLeavesTheLevel) {
    RunOutOfMoves();
    DeclineFailSlide();
    Shown<PopUpIngameMoveRewardAD>()->Answer(false);
    PopUpLevelRestart* restart = Shown<PopUpLevelRestart>();
    ASSERT_NE(restart, nullptr);
    EXPECT_TRUE(BackButtonHandler::Instance()->bBlockButton);
    // None of the three b1 pieces was collected, so the popup lists the full goal from the record
    // "b1_3".
    EXPECT_EQ(restart->dicGoalData.at("b1"), 3);
    // The loss report is answered and applied before the restart is pressed, so the start request
    // follows a settled level end.
    server.Answer(*WaitFor("/game/end"),
                  ScriptedServer::Ok({{"user_earn_coins", 0}, {"game_result", false}}));
    ASSERT_TRUE(Answered());
    restart->OnStartLevel();
    ScriptedServer::Request* start = WaitFor("/game/start");
    ASSERT_NE(start, nullptr);
    // The fixture gives 3 lives. One is already gone here, while the start request is still
    // waiting for its answer.
    EXPECT_EQ(LifeSystem::Instance()->CurrentLifeCount(), 2);
    server.Answer(*start, ScriptedServer::Ok());
    EXPECT_TRUE(RunUntil([&] { return scene.gameManager->IsLevelFinish; }, 120));
    Step(60);
    EXPECT_FALSE(BackButtonHandler::Instance()->bBlockButton);
    EXPECT_NE(scene.gameManager->currentState(), IN_GAME_STATE::ENDING)
        << "a restart leaves the board to the reload";
}

TEST_F(LevelEndRoadTest, RestartingWithoutALifeKeepsThePopup) {
    DataManager::UserInfo().lifeData = LifeInfo{0, 900, -1, now};
    // The life system was already initialised with 3 lives in SetUp, so changing the player's data
    // alone is not enough and it is initialised again with none.
    LifeSystem::Instance()->Init(DataManager::UserInfo().lifeData);
    // A typed null pointer that gives the comparison below a matching type on both sides.
    ScriptedServer::Request* none = nullptr;
    RunOutOfMoves();
    DeclineFailSlide();
    Shown<PopUpIngameMoveRewardAD>()->Answer(false);
    PopUpLevelRestart* restart = Shown<PopUpLevelRestart>();
    ASSERT_NE(restart, nullptr);
    restart->OnStartLevel();
    Step(30);
    EXPECT_EQ(server.Find("/game/start"), none);
    EXPECT_EQ(VexaFramework::Popup::PopupManager::Instance()->currentPopup(), restart);
}

TEST_F(LevelEndRoadTest, TheRestartVideoAddsThreeMovesToTheNextBoardAndRestarts) {
    RunOutOfMoves();
    DeclineFailSlide();
    Shown<PopUpIngameMoveRewardAD>()->Answer(false);
    PopUpLevelRestart* restart = Shown<PopUpLevelRestart>();
    ASSERT_NE(restart, nullptr);
    // The button is there because the fixture places a START_3_MOVE row; the next test removes
    // that row and expects it hidden.
    EXPECT_TRUE(restart->ADButtonPanel.Get()->activeSelf());
    server.Answer(*WaitFor("/game/end"),
                  ScriptedServer::Ok({{"user_earn_coins", 0}, {"game_result", false}}));
    ASSERT_TRUE(Answered());
    restart->ShowRewardAD();
    ScriptedServer::Request* view = WaitFor("/ad/view");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Json()["aid"],
              static_cast<int32_t>(VexaFramework::Network::TO_SERVER_LOG_ADID::ADD_3_MOVE));
    EXPECT_TRUE(store->ShownAdd3moveRewardAD);
    // Counted under START_3_MOVE, not under the in-level video's placement, although both videos
    // report the same log id to the server.
    EXPECT_EQ(UserADLimitInfo::Instance()->GetViewCount(SPEC_AD_ID::START_3_MOVE), 1);
    server.Answer(*view, ScriptedServer::Ok());
    EXPECT_NE(WaitFor("/game/start"), nullptr);
}

TEST_F(LevelEndRoadTest, ClosingTheRestartPopupDropsTheBoostersChosenOnIt) {
    // Has to happen before the popup opens, so that the row is already missing when the popup
    // decides on its video button.
    UserADLimitInfo::Instance()->dicSpecADData.erase(SPEC_AD_ID::START_3_MOVE);
    RunOutOfMoves();
    DeclineFailSlide();
    Shown<PopUpIngameMoveRewardAD>()->Answer(false);
    PopUpLevelRestart* restart = Shown<PopUpLevelRestart>();
    ASSERT_NE(restart, nullptr);
    EXPECT_FALSE(restart->ADButtonPanel.Get()->activeSelf()) << "no video row: no video button";
    // Stands in for a choice made on the popup: the booster goes into the global store, which
    // outlives the level, so leaving has to clear it.
    store->AddBooster({BOOSTER_IID::TNT});
    restart->Answer(false);
    EXPECT_TRUE(RunUntil([&] { return scene.gameManager->IsLevelFinish; }, 240));
    EXPECT_FALSE(store->HasAnyBooster());
}

TEST_F(LevelEndRoadTest, TheFailSlideShowsTheLargestGoalRowForTooManyGoalsAndNoneForNoGoals) {
    RunOutOfMoves();
    // Makes five goals, one with pieces left and four at 0. The finished ones still count as goals
    // to show, so the row is chosen by the number of codes.
    scene.storage->collectGoals.Set("b1", 2);
    for (const char* code : {"b2", "b3", "b4", "b5"}) scene.storage->collectGoals.Set(code, 0);
    PopUpLevelFailSlide* slide = Shown<PopUpLevelFailSlide>();
    ASSERT_NE(slide, nullptr);
    slide->ShowGoals();
    // Layout 3 holds four codes, so the fifth goal, b5, is left out and the others keep their
    // order. With no goals the layout is -1, meaning that no row is shown.
    EXPECT_EQ(slide->_uiGoals->ShownLayout(), 3);
    EXPECT_EQ(slide->_uiGoals->ShownCodes(), (std::vector<std::string>{"b1", "b2", "b3", "b4"}));
    scene.storage->collectGoals.clear();
    slide->ShowGoals();
    EXPECT_EQ(slide->_uiGoals->ShownLayout(), -1);
}

}  // namespace
}  // namespace levelplay
