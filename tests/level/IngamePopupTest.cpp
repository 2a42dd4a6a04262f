// The board's popup base (its drop from above, buttons only once it has arrived, the close
// button) and the goal rows of the level popups (which layout for how many goals, the first goals
// on a short row, the tick once a goal is reached).
#include "LevelFlowFixture.h"
#include "board/content/GoalTable.h"
#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/popups/PopupLayout.h"
#include "level/popups/PopUpForIngame.h"
#include "level/ui/UIContinuePopUpGoalItem.h"
#include "level/ui/UIGoalItem.h"
#include "level/ui/UISlideLevelStartGoalItem.h"

namespace levelplay {
namespace {

using VexaFramework::Popup::PopupManager;

// Opens popups built on PopUpForIngame through the popup manager and steps frames to watch them
// fall, answer taps and close. The template registered in SetUp supplies a plain frame with one
// button. The remaining tests create goal rows directly under a parent object, feed them a
// GoalTable and read the icons, amounts and ticks back. Goals builds such a table in the order
// given, which matters because a short row takes its goals from the front.
class IngamePopupTest : public LevelFlowFixture {
protected:
    static constexpr const char* TEMPLATE = "TestIngamePopup";
    void SetUp() override {
        LevelFlowFixture::SetUp();
        // Templates are registered for the whole run while SetUp runs for each test, so only the
        // first test registers this one.
        if (!engine::World::HasTemplate(TEMPLATE))
            engine::World::RegisterTemplate(TEMPLATE, [](engine::GameObject& root) {
                auto frame =
                    VexaFramework::Popup::BuildPopupFrame(root, {.title = "T", .buttons = {"Close"}});
                auto* popup = root.AddComponent<PopUpForIngame>();
                // The button is entered twice: btnClose is the one the tests press to close, and
                // the buttons list names those the popup controls.
                popup->btnClose = frame.buttons[0];
                popup->buttons.emplace_back(frame.buttons[0]);
            });
    }
    static GoalTable Goals(std::vector<std::pair<std::string, int32_t>> entries) {
        GoalTable goals;
        for (auto& [code, count] : entries) goals.Set(code, count);
        return goals;
    }
    // Gives "(hidden)" both for a text that is gone and for one whose object is switched off, so a
    // test can compare a single string.
    static std::string Shown(const engine::WeakRef<engine::Text>& text) {
        const engine::Text* t = text.Get();
        return t && t->gameObject()->activeSelf() ? t->text() : "(hidden)";
    }
};

TEST_F(IngamePopupTest, DropsFromTwoScreensAboveAndTakesTapsOnlyOnArrival) {
    auto* popup = PopupManager::Instance()->ShowPopup<PopUpForIngame>(TEMPLATE);
    ASSERT_NE(popup, nullptr);
    // Falls back to 1080 when the screen reports no height, which puts the start at 2 x 1080 =
    // 2160.
    const float screen = engine::Screen::height() > 0 ? static_cast<float>(engine::Screen::height()) : 1080.f;
    EXPECT_FLOAT_EQ(PopUpForIngame::DropStartPosition().y, 2 * screen);
    EXPECT_FALSE(popup->btnClose.Get()->enabled());
    EXPECT_FALSE(popup->IsAnswerable());
    Step(20);  // a third of a second: still falling
    EXPECT_GT(popup->transform()->localPosition().y, 0.f);
    EXPECT_FALSE(popup->btnClose.Get()->enabled());
    // That makes 32 frames, a little over half a second, by which time the popup rests at 0 and
    // its button is switched on.
    Step(12);
    EXPECT_FLOAT_EQ(popup->transform()->localPosition().y, 0.f);
    EXPECT_TRUE(popup->btnClose.Get()->enabled());
    EXPECT_TRUE(popup->IsAnswerable());
}

TEST_F(IngamePopupTest, TheCloseButtonClosesAndRunsTheClosedAction) {
    auto* popup = PopupManager::Instance()->ShowPopup<PopUpForIngame>(TEMPLATE);
    int closed = 0;
    popup->SetPopupClosedAction([&] { ++closed; });
    // The button is off until the popup has landed, so the press has to wait for that.
    ASSERT_TRUE(RunUntil([&] { return popup->IsAnswerable(); }, 120));
    popup->btnClose.Get()->onClick.Invoke();
    EXPECT_TRUE(RunUntil([&] { return closed == 1; }, 120));
    Step(30);
    // Asked again after 30 more frames, so that a closed action run twice would show.
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(PopupManager::Instance()->currentPopup(), nullptr);
}

TEST_F(IngamePopupTest, LayoutForTheNumberOfGoals) {
    struct Case {
        std::size_t goals, layouts;
        // The index is the smaller of goals and layouts, less one: 3 goals give 2, and 6 goals
        // with 4 layouts stay on the last, 3. With no goals or no layouts it is -1, meaning no
        // layout fits.
        int index;
    } cases[] = {{0, 4, -1}, {1, 4, 0}, {3, 4, 2}, {4, 4, 3}, {6, 4, 3}, {2, 0, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(UIGoalItem::LayoutIndex(c.goals, c.layouts), c.index) << c.goals << " goals, " << c.layouts;
}

TEST_F(IngamePopupTest, AShortRowShowsTheFirstGoalsAndTicksReachedOnes) {
    engine::GameObject* parent = engine::GameObject::Create("parent");
    UIGoalItem* row = UIGoalItem::Create(*parent, 2);
    GoalTable goals = Goals({{"b1", 20}, {"ot", 5}, {"b3", 7}});
    row->LevelStart(goals);
    // The row has two places for three goals, so "b3" is left out.
    ASSERT_EQ(row->ShownCodes(), (std::vector<std::string>{"b1", "ot"}));
    EXPECT_EQ(row->blockIcons[1].Get()->sprite, "ot");
    EXPECT_EQ(Shown(row->txtGoalAmouts[0]), "20");
    EXPECT_FALSE(row->successCheckIcon[0].Get()->gameObject()->activeSelf());

    goals.Set("b1", 0);
    goals.Set("ot", 2);
    // The same table with lower counts: at 0 the tick takes the place of the amount, while "ot" at
    // 2 keeps its number and stays unticked.
    row->UpdateDisplay(goals);
    EXPECT_EQ(Shown(row->txtGoalAmouts[0]), "(hidden)");
    EXPECT_TRUE(row->successCheckIcon[0].Get()->gameObject()->activeSelf());
    EXPECT_EQ(Shown(row->txtGoalAmouts[1]), "2");
    EXPECT_FALSE(row->successCheckIcon[1].Get()->gameObject()->activeSelf());
}

TEST_F(IngamePopupTest, ARowWithoutTicksStillCounts) {
    engine::GameObject* parent = engine::GameObject::Create("parent");
    UIGoalItem* row = UIGoalItem::Create(*parent, 1);
    // With no tick to show in its place, the amount stays visible and reads 0 rather than being
    // hidden.
    row->successCheckIcon.clear();
    row->LevelStart(Goals({{"b2", 3}}));
    row->UpdateDisplay(Goals({{"b2", 0}}));
    EXPECT_EQ(Shown(row->txtGoalAmouts[0]), "0");
}

TEST_F(IngamePopupTest, TheLevelsOwnGoalsFillTheRowAtLevelStart) {
    Start(Record(PlainRows(), 10, "b1_3/b2_4"));
    engine::GameObject* parent = engine::GameObject::Create("parent");
    UIGoalItem* row = UIGoalItem::Create(*parent, 2);
    // Called without a table, the row reads the goals of the running level, so the level has to be
    // started first.
    row->LevelStart();
    EXPECT_EQ(row->ShownCodes(), (std::vector<std::string>{"b1", "b2"}));
    EXPECT_EQ(Shown(row->txtGoalAmouts[1]), "4");
}

TEST_F(IngamePopupTest, ContinueRowMarksReachedGoalsAndTheSlideRowShowsCounts) {
    engine::GameObject* parent = engine::GameObject::Create("parent");
    auto* cont = UIContinuePopUpGoalItem::Create(*parent, 3);
    cont->Show();
    for (auto& clear : cont->IconClearList) EXPECT_FALSE(clear.Get()->enabled());
    // Three places receive two goals. Each filled place switches on exactly one of its two marks:
    // the clear one at a count of 0, the other while something is left.
    cont->SetData(Goals({{"b1", 0}, {"ot", 2}}));
    EXPECT_TRUE(cont->IconClearList[0].Get()->enabled());
    EXPECT_FALSE(cont->IconUnClearList[0].Get()->enabled());
    EXPECT_FALSE(cont->IconClearList[1].Get()->enabled());
    EXPECT_TRUE(cont->IconUnClearList[1].Get()->enabled());
    EXPECT_EQ(cont->IconGoalList[1].Get()->sprite, "ot");

    auto* slide = UISlideLevelStartGoalItem::Create(*parent, 1);
    // One place for two goals again keeps the first, here "b4" with 9.
    slide->SetData(Goals({{"b4", 9}, {"b5", 1}}));
    EXPECT_EQ(slide->IconGoalList[0].Get()->sprite, "b4");
    EXPECT_EQ(slide->txtGoalAmouts[0].Get()->text(), "9");
}

}  // namespace
}  // namespace levelplay
