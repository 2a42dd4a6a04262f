// The level-start popup of the lobby: a life spent and the start reported with the chosen
// boosters and the watched video, the board's scene asked for once the report is answered;
// nothing without a life; choices dropped when it closes without starting; and its goals read as
// the level parser reads them.
#include <set>

#include "LevelFlowFixture.h"
#include "engine/io/Reachability.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "level/popups/LevelStartPopup.h"
#include "level/popups/PopUpRandomLevelStart.h"
#include "level/ui/UIBooster.h"
#include "platform/ScriptedAdProvider.h"
#include "services/GoogleMobileAdsManager.h"
#include "services/UserADLimitInfo.h"

namespace levelplay {
namespace {

using VexaFramework::Popup::PopupManager;

// Each popup test prepares the record, the boosters and the lives, opens a start popup, then
// answers, closes or calls it directly. The outcome is read from three places: the requests at the
// scripted server, the store's boosters and flags, and the life count. What a popup should see has
// to be set before it opens. The last tests do the same with the random start popup, which picks
// its level from the cached level list instead of from the record.
class LevelStartFlowTest : public LevelFlowFixture {
protected:
    // Reachability is process-wide and one test switches it off, so it goes back on here even
    // after a failed assertion; otherwise the tests that follow would run offline.
    void TearDown() override {
        engine::Reachability::SetReachable(true);
        LevelFlowFixture::TearDown();
    }
    // Waits up to 120 steps for the popup to take answers. Null means that it didn't open or never
    // became answerable, so callers assert on the result before using it.
    LevelStartPopup* OpenStart() {
        LevelStartPopup* popup = LevelStartPopup::Open(record);
        if (!popup || !RunUntil([&] { return popup->IsAnswerable(); }, 120))
            return nullptr;
        return popup;
    }
    // The goals the popup shows: "icon count" per slot on show.
    std::vector<std::string> ShownGoals(const LevelStartPopup& popup) const {
        // Slots that are empty or inactive are skipped, so the length of the result is the number
        // of goals on show, in slot order.
        std::vector<std::string> shown;
        for (const auto& slot : popup.goalObjects)
            if (engine::GameObject* s = slot.Get(); s && s->activeSelf())
                shown.push_back(s->GetComponentInChildren<engine::Image>()->sprite + " " +
                                s->GetComponentInChildren<engine::Text>()->text());
        return shown;
    }
    // Three moves for a video: the placement's row, the scripted ad network with a video loaded.
    void VideosReady() {
        ADSpec row;
        row.aid = static_cast<int32_t>(SPEC_AD_ID::START_3_MOVE);
        row.ad_activation = 1;
        row.shown_to_payer = 1;
        UserADLimitInfo::Instance()->Init(std::vector<ADSpec>{row});
        auto network = std::make_unique<platform::ScriptedAdProvider>();
        // The raw pointer is taken before the move, because the unique_ptr is empty afterwards;
        // from then on the manager owns the provider.
        network_ = network.get();
        GoogleMobileAdsManager::Instance()->SetAdProvider(std::move(network));
        // The provider has to be in place before InitAD, and the ten steps after it give both time
        // to run before a popup asks for a video.
        GoogleMobileAdsManager::Instance()->InitAD(MEDIATION_TYPE::APPLOVIN_MAX);
        Step(10);
    }
    LevelData record = Record(PlainRows(), 10, "b1_3");
    platform::ScriptedAdProvider* network_ = nullptr;
};

TEST_F(LevelStartFlowTest, PlaySpendsALifeAndReportsTheChosenBoosters) {
    record.gid = 5;
    // ROCKET and WILD are chosen and TNT is left out, so the report must carry 1, 0, 1 in its
    // three booster fields; a mix-up of the order would show.
    store->AddBooster({BOOSTER_IID::ROCKET});
    store->AddBooster({BOOSTER_IID::WILD});
    LevelStartPopup* popup = OpenStart();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->uiTitleLocal.Get()->text(), "Level 5");
    EXPECT_NE(popup->boosters[2].Get(), nullptr) << "the three toggles";
    // False declines the video offer, so play starts at once and special_ball_move3 stays 0.
    popup->Answer(false);
    ScriptedServer::Request* start = WaitFor("/game/start");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->Json()["gid"], 5);
    EXPECT_EQ(start->Json()["special_ball_1"], 1);
    EXPECT_EQ(start->Json()["special_ball_2"], 0);
    EXPECT_EQ(start->Json()["special_ball_3"], 1);
    EXPECT_EQ(start->Json()["special_ball_move3"], 0);
    // One of the three lives the fixture gives is gone; the closing test below sees all three
    // still there.
    EXPECT_EQ(LifeSystem::Instance()->CurrentLifeCount(), 2);
    EXPECT_EQ(store->loadLevelData.gid, 5);
    // The steps let the popup finish closing. Closing after a start must not clear the boosters as
    // closing without one does.
    Step(60);
    EXPECT_TRUE(store->HasNormalBooster()) << "kept for the board scene, which places them";
}

TEST_F(LevelStartFlowTest, ClosingWithoutPlayingDropsTheChoicesAndSpendsNothing) {
    // A booster and the video flag are both set up front, so the checks after closing can tell
    // cleared from never set.
    store->AddBooster({BOOSTER_IID::TNT});
    store->ShownAdd3moveRewardAD = true;
    LevelStartPopup* popup = OpenStart();
    ASSERT_NE(popup, nullptr);
    popup->Close();
    Step(60);
    EXPECT_FALSE(store->HasAnyBooster());
    EXPECT_FALSE(store->ShownAdd3moveRewardAD);
    EXPECT_EQ(LifeSystem::Instance()->CurrentLifeCount(), 3);
    EXPECT_EQ(server.Find("/game/start"), nullptr);
}

TEST_F(LevelStartFlowTest, WithoutALifeNothingStartsAndTheChoicesGo) {
    DataManager::UserInfo().lifeData.life_count = 0;
    // LifeSystem is initialised again from the changed record; setting life_count alone would
    // leave open what the system itself counts.
    LifeSystem::Instance()->Init(DataManager::UserInfo().lifeData);
    store->AddBooster({BOOSTER_IID::TNT});
    LevelStartPopup* popup = OpenStart();
    ASSERT_NE(popup, nullptr);
    // Called directly, so the refusal is that of the start itself and doesn't depend on a button's
    // state.
    popup->OnStartLevel();
    Step(60);
    EXPECT_EQ(server.Find("/game/start"), nullptr);
    EXPECT_EQ(PopupManager::Instance()->currentPopup(), nullptr) << "the popup closes";
    EXPECT_FALSE(store->HasAnyBooster());
    // The count stays at 0 and doesn't fall to -1.
    EXPECT_EQ(DataManager::UserInfo().lifeData.life_count, 0);
}

// The cases, in order: ot2 shows the plain ot icon; an empty entry between two slashes ends the
// reading, so b2 is lost; a fifth goal has no slot; tsf1 shows as tsf1g; a repeated b1 appears
// once with the later count, 7 instead of 20; and empty goal data shows nothing.
TEST_F(LevelStartFlowTest, GoalsAreReadAsTheLevelParserReadsThem) {
    struct Case {
        std::string goals;
        std::vector<std::string> shown;
    } cases[] = {
        {"b1_20/ot2_5", {"b1 20", "ot 5"}},
        {"b1_20//b2_5", {"b1 20"}},
        {"b1_1/b2_2/b3_3/b4_4/b5_5", {"b1 1", "b2 2", "b3 3", "b4 4"}},
        {"tsf1_4", {"tsf1g 4"}},
        {"b1_20/b2_5/b1_7", {"b1 7", "b2 5"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        record.goal_data = c.goals;
        LevelStartPopup* popup = OpenStart();
        ASSERT_NE(popup, nullptr) << c.goals;
        EXPECT_EQ(ShownGoals(*popup), c.shown) << c.goals;
        // The popup is cleared before the next case, so each one opens with its own goal_data and
        // no earlier popup in its way.
        PopupManager::Instance()->ClearAll();
    }
    // The count is the part after the last underscore and stays text: a_b_7 gives a_b and 7. No
    // level is needed, as the function is static.
    EXPECT_EQ(LevelStartPopup::SplitGoalData("a_b_7/c_2"),
              (LevelStartPopup::GoalEntries{{"a_b", "7"}, {"c", "2"}}))
        << "a three-part entry joins its first two parts";
}

TEST_F(LevelStartFlowTest, AWatchedVideoStartsTheLevelWithThreeMovesReported) {
    VideosReady();
    LevelStartPopup* popup = OpenStart();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->ADButtonPanel.Get()->activeSelf());
    ASSERT_TRUE(popup->btnAdActive.Get()->gameObject()->activeSelf());
    popup->Answer(true);  // an automatic player that accepts offers watches the video
    // The view is reported before the level start, and the test has to answer that report itself,
    // since the scripted server is driven by hand here.
    ScriptedServer::Request* view = WaitFor("/ad/view");
    ASSERT_NE(view, nullptr);
    server.Answer(*view, ScriptedServer::Ok({}));
    ScriptedServer::Request* start = WaitFor("/game/start");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->Json()["special_ball_move3"], 1);
    // The flag outlives the start, unlike in the closing test, because the board still has to pay
    // the three moves.
    EXPECT_TRUE(store->ShownAdd3moveRewardAD) << "paid out on the board";
    EXPECT_EQ(UserADLimitInfo::Instance()->GetViewCount(SPEC_AD_ID::START_3_MOVE), 1);
    EXPECT_EQ(LifeSystem::Instance()->CurrentLifeCount(), 2);
}

TEST_F(LevelStartFlowTest, TheVideoButtonStandsClearOfPlayAndTheBoosters) {
    VideosReady();
    LevelStartPopup* popup = OpenStart();
    ASSERT_NE(popup, nullptr);
    // Screen rectangles put widgets under different parents into one coordinate space, so they can
    // be compared directly.
    auto rect = [](engine::Component* c) {
        return engine::RectTransform::Ensure(c->gameObject())->GetScreenRect();
    };
    // The comparisons are strict, so touching edges don't count: with a ending at x 100 and b
    // starting at x 100, b.x < a.xMax() is false and the two stand clear.
    auto overlap = [](const engine::Rect& a, const engine::Rect& b) {
        return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
    };
    const engine::Rect video = rect(popup->btnAdActive.Get());
    EXPECT_FALSE(overlap(video, rect(popup->btnStart.Get()))) << "Play";
    for (const auto& booster : popup->boosters)
        if (UIBooster* b = booster.Get()) {
            EXPECT_FALSE(overlap(video, rect(b))) << b->gameObject()->name();
        }
}

TEST_F(LevelStartFlowTest, OfflineTheVideoButtonIsGreyAndStartsNothing) {
    VideosReady();
    // Switched off after the video is ready, so the missing connection is the one reason left for
    // the grey button.
    engine::Reachability::SetReachable(false);
    LevelStartPopup* popup = OpenStart();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->btnAdActive.Get()->gameObject()->activeSelf());
    EXPECT_TRUE(popup->btnAdDisable.Get()->gameObject()->activeSelf());
    EXPECT_FALSE(popup->btnAdDisable.Get()->enabled());
    // The handler is called past the disabled button and has to refuse by itself.
    popup->ShowRewardAD();
    Step(60);
    EXPECT_EQ(server.Find("/game/start"), nullptr);
    EXPECT_FALSE(store->ShownAdd3moveRewardAD);
}

TEST_F(LevelStartFlowTest, TheRandomStartDrawsOnlyLevelsTheCacheHolds) {
    GameLevelDataContainer& cache = DataManager::LevelData();
    cache.levelDataList.clear();
    // The wide gap between 3 and 40 would expose a draw from the range of gids instead of from the
    // list.
    for (int32_t gid : {3, 40}) {
        LevelData level = record;
        level.gid = gid;
        cache.levelDataList.push_back(level);
    }
    std::set<int32_t> drawn;
    // Both levels must turn up within twelve draws. If each is equally likely, one of them would
    // be missed about once in 2048 runs.
    for (int i = 0; i < 12; ++i) {
        PopUpRandomLevelStart* popup = PopUpRandomLevelStart::Open();
        ASSERT_TRUE(RunUntil([&] { return popup->IsAnswerable(); }, 120));
        ASSERT_TRUE(popup->targetLevelData.has_value());
        drawn.insert(popup->targetLevelData->gid);
        EXPECT_TRUE(popup->btnStart.Get()->enabled());
        PopupManager::Instance()->ClearAll();
    }
    EXPECT_EQ(drawn, (std::set<int32_t>{3, 40})) << "never a gid between them that the cache lacks";
}

TEST_F(LevelStartFlowTest, TheRandomStartWithAnEmptyCacheCannotStart) {
    DataManager::LevelData().levelDataList.clear();
    PopUpRandomLevelStart* popup = PopUpRandomLevelStart::Open();
    ASSERT_TRUE(RunUntil([&] { return popup->IsAnswerable(); }, 120));
    EXPECT_FALSE(popup->targetLevelData.has_value());
    EXPECT_FALSE(popup->btnStart.Get()->enabled());
    // With no target level a direct call must change nothing either: no request goes out and the
    // three lives remain.
    popup->OnStartLevel();
    Step(60);
    EXPECT_EQ(server.Find("/game/start"), nullptr);
    EXPECT_EQ(LifeSystem::Instance()->CurrentLifeCount(), 3);
}

// Numbered codes of a family share one icon, so opu3 shows opu1 and ot3 shows ot. otob also begins
// with ot, so the longer prefix has to win, or it would come out as ot. b4 passes through
// unchanged.
TEST_F(LevelStartFlowTest, TheRandomStartShowsGoalIconsByPrefix) {
    struct Case {
        const char* code;
        const char* icon;
    } cases[] = {{"opu3", "opu1"},  {"otob", "otob"}, {"ot3", "ot"}, {"oro2", "oro1"},
                 {"tsf1", "tsf1g"}, {"b4", "b4"},     {"ot", "ot"}};
    for (const Case& c : cases) EXPECT_EQ(PopUpRandomLevelStart::IconCode(c.code), c.icon) << c.code;
}

}  // namespace
}  // namespace levelplay
