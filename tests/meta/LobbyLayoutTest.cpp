// The lobby's layout on the screen shapes the game supports, from 4:3 to 20:9: every control of
// the top bar, the main screen and the room overlay stays on the screen, the all-slot button keeps
// clear of the bottom bar, and the episode select shows its title, close button and focused card
// whole, the card below the title. The variant window holds its variants, OK and close inside
// its panel, and the start button's arrow hint leaves the screen with the bottom bar.
#include <string>
#include <vector>

#include "LobbyWorld.h"
#include "engine/core/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "meta/coverflow/UICoverFlowView.h"
#include "meta/lobby/UILobbyAllSlotButton.h"
#include "meta/lobby/UILobbyMain.h"
#include "meta/lobby/UITopUIGroupInfo.h"
#include "meta/select/UIEpisodeSelectCell.h"
#include "meta/select/UIEpisodeSelectWindow.h"
#include "meta/select/UIEpisodeWindowBroker.h"
#include "meta/slots/UISlotItemSelectWindow.h"

namespace lobby_test {
namespace {

struct Shape {
    const char* name;
    engine::Vector2 screen;
};

class LobbyLayoutTest : public LobbyWorld, public ::testing::WithParamInterface<Shape> {
protected:
    void SetUp() override {
        LobbyWorld::SetUp();
        engine::Input::SetScreenSize(GetParam().screen);
        ASSERT_NE(EnterLobby(), nullptr);
        AnswerPending();
        Run(2.0f);
        // Whatever the room's entry played, the controls are shown as after it.
        UILobbyMain::Instance()->ShowObjects(false);
        Run(1.0f);
    }
    static engine::Rect ScreenRect(engine::GameObject* go) {
        return engine::RectTransform::Ensure(go)->GetScreenRect();
    }
    void ExpectOnScreen(engine::GameObject* go) {
        const engine::Rect r = ScreenRect(go);
        const engine::Vector2 screen = GetParam().screen;
        EXPECT_GE(r.x, -1.f) << go->name();
        EXPECT_GE(r.y, -1.f) << go->name();
        EXPECT_LE(r.xMax(), screen.x + 1) << go->name();
        EXPECT_LE(r.yMax(), screen.y + 1) << go->name();
    }
    static bool Under(engine::GameObject* go, engine::GameObject* root) {
        for (engine::Transform* t = &go->transform(); t; t = t->parent())
            if (t->gameObject() == root)
                return true;
        return false;
    }
    static bool Overlap(const engine::Rect& a, const engine::Rect& b) {
        return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
    }
};

TEST_P(LobbyLayoutTest, TheLobbysControlsStayOnTheScreen) {
    UILobbyMain* main = UILobbyMain::Instance();
    UITopUIGroupInfo* bar = main->topUIGroupInfo.Get();
    ASSERT_NE(bar, nullptr);
    UILobbyAllSlotButton* allSlots = world.FindObjectOfType<UILobbyAllSlotButton>();
    ASSERT_NE(allSlots, nullptr);
    std::vector<std::string> checked;
    for (engine::Button* button : world.FindObjectsOfType<engine::Button>())
        if (Under(button->gameObject(), main->gameObject()) ||
            Under(button->gameObject(), bar->gameObject()) ||
            button->gameObject() == allSlots->gameObject()) {
            ExpectOnScreen(button->gameObject());
            checked.push_back(button->gameObject()->name());
        }
    for (const char* name :
         {"StartButton", "EpisodeButton", "StoreButton", "OptionButton", "UILobbyAllSlotButton"})
        EXPECT_NE(std::find(checked.begin(), checked.end(), name), checked.end()) << name << " is shown";
    EXPECT_FALSE(Overlap(ScreenRect(allSlots->gameObject()), ScreenRect(main->bottomObjects->gameObject())))
        << "the all-slot button stands clear of the bottom bar";
}

TEST_P(LobbyLayoutTest, TheEpisodeSelectShowsItsTitleCloseButtonAndFocusedCardWhole) {
    LobbyScene::Find()->context().episodeWindowBroker->OnEpisodeWindowOpen();
    Run(1.0f);
    UIEpisodeSelectWindow* window = LobbyScene::Find()->context().episodeSelectWindow();
    if (!window)
        window = world.FindObjectOfType<UIEpisodeSelectWindow>();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsOpen());
    engine::Transform* title = window->transform()->Find("Title");
    engine::Transform* close = window->transform()->Find("CloseButton");
    ASSERT_TRUE(title && close);
    ExpectOnScreen(title->gameObject());
    ExpectOnScreen(close->gameObject());
    UIEpisodeSelectCell* focused = nullptr;
    for (UIEpisodeSelectCell* cell : world.FindObjectsOfType<UIEpisodeSelectCell>())
        if (cell->AmIFocused)
            focused = cell;
    ASSERT_NE(focused, nullptr);
    engine::Transform* panel = focused->transform()->Find("Panel");
    ASSERT_NE(panel, nullptr);
    ExpectOnScreen(panel->gameObject());
    EXPECT_FALSE(Overlap(ScreenRect(panel->gameObject()), ScreenRect(title->gameObject())))
        << "the card stands below the title";
}

TEST_P(LobbyLayoutTest, TheVariantWindowKeepsItsButtonsInsideItsPanel) {
    UISlotItemSelectWindow* window = world.FindObjectOfType<UISlotItemSelectWindow>();
    ASSERT_NE(window, nullptr);
    window->goUIObjects->SetActive(true);
    Run(0.1f);
    engine::Transform* objects = &window->goUIObjects->transform();
    engine::Transform* panel = objects->Find("Panel");
    ASSERT_NE(panel, nullptr);
    ExpectOnScreen(panel->gameObject());
    const engine::Rect inside = ScreenRect(panel->gameObject());
    std::vector<engine::Rect> variants;
    for (const char* name :
         {"Variant0", "Variant1", "Variant2", "Variant3", "Variant4", "ConfirmButton", "CloseButton"}) {
        engine::Transform* t = objects->Find(name);
        ASSERT_NE(t, nullptr) << name;
        const engine::Rect r = ScreenRect(t->gameObject());
        EXPECT_TRUE(r.x >= inside.x - 1 && r.y >= inside.y - 1 && r.xMax() <= inside.xMax() + 1 &&
                    r.yMax() <= inside.yMax() + 1)
            << name << " lies inside the panel";
        for (const engine::Rect& other : variants)
            EXPECT_FALSE(Overlap(r, other)) << name << " overlaps a variant";
        if (std::string(name).starts_with("Variant"))
            variants.push_back(r);
    }
}

TEST_P(LobbyLayoutTest, TheStartButtonsArrowLeavesTheScreenWithTheBottomBar) {
    UILobbyMain* main = UILobbyMain::Instance();
    engine::Transform* arrow = main->bottomObjects->transform()->Find("StartButton/FxArrow");
    ASSERT_NE(arrow, nullptr);
    main->HideObjects();
    Run(1.0f);
    const engine::Rect r = ScreenRect(arrow->gameObject());
    const engine::Vector2 screen = GetParam().screen;
    EXPECT_FALSE(Overlap(r, engine::Rect{0, 0, screen.x, screen.y}))
        << "no part of the arrow peeks above the edge";
}

INSTANTIATE_TEST_SUITE_P(ScreenShapes, LobbyLayoutTest,
                         ::testing::Values(Shape{"w16x9", {1280, 720}}, Shape{"w4x3", {1024, 768}},
                                           Shape{"w20x9", {1600, 720}}, Shape{"w20x9_large", {2400, 1080}}),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace lobby_test
