// The level-start slide on the board: which goal row it shows, when it closes (by itself 2.5 s
// after arriving, at once at a tap, never while the free-booster offer runs), and that its
// closing starts the level: the level music, the level-start row, the board's appearing.
#include "LevelFlowFixture.h"
#include "board/effects/MapAppearAndDisAppearEffect.h"
#include "engine/io/Audio.h"
#include "engine/ui/Text.h"
#include "level/popups/PopUpLevelStartSlidePopUp.h"
#include "level/ui/UIGoalItem.h"

namespace levelplay {
namespace {

using VexaFramework::Popup::PopupManager;

// A board scene is built and its level started, which leaves the slide as the current popup. The
// tests then let steps pass or tap, and read the goal row, the current music, the level-start rows
// in the scene's storage and the game state. StartWithSlide has to come first, since it fills the
// scene that the other helpers read. Times are counted in steps, sixty to the second.
class LevelStartSlideTest : public LevelFlowFixture {
protected:
    void SetUp() override {
        LevelFlowFixture::SetUp();
        // Audio state is static, so a track left by an earlier test could pass for the jingle or
        // the level music.
        engine::Audio::Reset();
    }
    void TearDown() override {
        engine::Audio::Reset();
        LevelFlowFixture::TearDown();
    }
    // The board scene started as the game starts it: built, then the slide.
    PopUpLevelStartSlidePopUp* StartWithSlide(const std::string& goals, bool hard = false) {
        LevelData level = Record(PlainRows(), 10, goals);
        level.isHardLevel = hard;
        scene = BoardScene::Build(testsupport::Content());
        scene.StartLevel(level);
        map = scene.mapDataManager;
        // The cast gives null when no popup or another one is current, so the tests assert on it
        // first.
        return dynamic_cast<PopUpLevelStartSlidePopUp*>(PopupManager::Instance()->currentPopup());
    }
    bool Arrived(PopUpLevelStartSlidePopUp* slide) {
        return RunUntil([&] { return slide->IsAnswerable(); }, 120);
    }
    bool SlideGone() {
        // 300 steps are five seconds, twice the slide's own 2.5 s.
        return RunUntil([] { return PopupManager::Instance()->currentPopup() == nullptr; }, 300);
    }
    int Rows(BIGQUERY_ACTION action) const {
        int n = 0;
        // The comparison adds 0 or 1, so n ends as the number of rows with this action.
        for (const auto& row : scene.storage->BigQueriesDatas())
            n += row.action == static_cast<int32_t>(action);
        return n;
    }
};

// The row is picked by the number of different codes, up to four: six goals use the four-slot row
// and drop b5 and b6, while three entries with b1 twice use the two-slot row.
TEST_F(LevelStartSlideTest, ShowsTheRowLaidOutForTheLevelsGoals) {
    struct Case {
        std::string goals;
        int shownSlots;  // 0: no row
        std::vector<std::string> codes;
    } cases[] = {
        {"b1_5", 1, {"b1"}},
        {"b1_5/b2_6/b3_7", 3, {"b1", "b2", "b3"}},
        {"b1_5/b2_6/b3_7/b4_8/b5_9/b6_1", 4, {"b1", "b2", "b3", "b4"}},
        {"b1_5/b2_6/b1_9", 2, {"b1", "b2"}},  // a repeated code: the later count
    };
    for (const Case& c : cases) {
        PopUpLevelStartSlidePopUp* slide = StartWithSlide(c.goals);
        ASSERT_NE(slide, nullptr) << c.goals;
        UIGoalItem* row = slide->ShownGoalRow();
        ASSERT_NE(row, nullptr) << c.goals;
        EXPECT_EQ(row->blockIcons.size(), static_cast<size_t>(c.shownSlots)) << c.goals;
        EXPECT_EQ(row->ShownCodes(), c.codes) << c.goals;
        // There is a row for each layout; exactly one may be active, or goals would be drawn over
        // each other.
        int visible = 0;
        for (const auto& r : slide->_uiGoals) visible += r.Get()->gameObject()->activeSelf();
        EXPECT_EQ(visible, 1) << c.goals;
        // b1 comes as 5 and again as 9; the first slot keeps its place and shows 9.
        if (c.goals == "b1_5/b2_6/b1_9") {
            EXPECT_EQ(row->txtGoalAmouts[0].Get()->text(), "9");
        }
        // Each case builds a whole new board scene, so the popup and the old scene's root go
        // first.
        PopupManager::Instance()->ClearAll();
        engine::Destroy(scene.root);
        Step(2);
    }
}

TEST_F(LevelStartSlideTest, ALevelWithoutGoalsShowsNoRow) {
    PopUpLevelStartSlidePopUp* slide = StartWithSlide("");
    ASSERT_NE(slide, nullptr);
    // Without goals the slide still opens and arrives, so the level start that hangs on its
    // closing isn't blocked.
    EXPECT_EQ(slide->ShownGoalRow(), nullptr);
    EXPECT_TRUE(Arrived(slide));
}

TEST_F(LevelStartSlideTest, ClosesByItselfAfterArrivingThenTheLevelStarts) {
    PopUpLevelStartSlidePopUp* slide = StartWithSlide("b1_99");
    ASSERT_NE(slide, nullptr);
    EXPECT_EQ(engine::Audio::currentMusic(), GameManager::START_JINGLE);
    ASSERT_TRUE(Arrived(slide));
    Step(140);  // 2.33 s after arriving
    EXPECT_EQ(PopupManager::Instance()->currentPopup(), slide);
    EXPECT_EQ(Rows(BIGQUERY_ACTION::LEVEL_START), 0);
    // Now 160 steps, or 2.67 s, have passed; with the check at 2.33 s this brackets the 2.5 s.
    Step(20);
    EXPECT_NE(PopupManager::Instance()->currentPopup(), slide) << "closed 2.5 s after arriving";
    // The row is written once the closing is through, which takes some steps more, hence the wait
    // instead of a direct check.
    ASSERT_TRUE(RunUntil([&] { return Rows(BIGQUERY_ACTION::LEVEL_START) > 0; }, 120));
    EXPECT_EQ(engine::Audio::currentMusic(), GameManager::LEVEL_MUSIC);
    EXPECT_EQ(Rows(BIGQUERY_ACTION::LEVEL_START), 1);
    EXPECT_TRUE(RunUntil([&] { return scene.gameManager->currentState() == IN_GAME_STATE::PLAYING; }, 1200))
        << "the board appears, fills and the level plays";
}

TEST_F(LevelStartSlideTest, ATapClosesAtOnceAndTheFreeBoosterOfferHoldsItOpen) {
    PopUpLevelStartSlidePopUp* slide = StartWithSlide("b1_5", true);
    ASSERT_NE(slide, nullptr);
    // rfind from position 0 tests for a prefix, so a suffix on the instance's name does no harm.
    EXPECT_EQ(slide->gameObject()->name().rfind(PopUpLevelStartSlidePopUp::TEMPLATE_HARD, 0), 0u);
    EXPECT_FALSE(slide->_freeBoostRoot.Get()->activeSelf()) << "the offer is never shown";
    ASSERT_TRUE(Arrived(slide));
    slide->_useBoost = true;
    slide->ClickOnOtherArea();
    // 200 steps are 3.33 s, well past the 2.5 s timer, so both ways of closing have had their
    // chance.
    Step(200);
    EXPECT_EQ(PopupManager::Instance()->currentPopup(), slide) << "neither the tap nor the timer closes it";
    slide->_useBoost = false;
    slide->ClickOnOtherArea();
    EXPECT_TRUE(SlideGone());
}

}  // namespace
}  // namespace levelplay
