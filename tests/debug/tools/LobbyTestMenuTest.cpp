// The lobby's "Test" button, in the game started against a local server, at every screen shape
// the game supports: it covers none of the lobby's buttons (the side columns make room for it),
// nor the episode select's close button, and it stands below the popups, so that it never covers
// one.
#include <gtest/gtest.h>

#include <string>

#include "app/GameStartup.h"
#include "debug/tools/DebugTools.h"
#include "debug/tools/LobbyTestMenu.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/popups/PopupLibrary.h"
#include "level/flow/IngameScene.h"
#include "meta/lobby/LobbyScene.h"
#include "meta/lobby/UILobbyMain.h"
#include "meta/lobby/UITopUIGroupInfo.h"
#include "meta/select/UIEpisodeSelectWindow.h"
#include "meta/select/UIEpisodeWindowBroker.h"
#include "tests/support/GameStartFixture.h"

namespace {

// Each screen shape gets one complete start of the game in this process, run headless to the
// lobby, where screen rectangles are compared. The shape sets the window size in the options and
// also bounds the check that the test button is on the screen. The button's rectangle is read once
// and reused for every later comparison. The order therefore matters: the lobby settles, the
// button is measured, the lobby's buttons are checked, and the episode window is opened last.
struct Shape {
    const char* name;
    engine::Vector2 screen;
};

class LobbyTestMenuTest : public testsupport::GameStartFixture, public ::testing::WithParamInterface<Shape> {
protected:
    LobbyTestMenuTest() : GameStartFixture(testsupport::GameStart::THIS_PROCESS) {}

    // Climbs the parents beginning with `go` itself, so an object counts as being under itself.
    // `go` must not be null.
    static bool Under(engine::GameObject* go, engine::GameObject* root) {
        for (engine::Transform* t = &go->transform(); t; t = t->parent())
            if (t->gameObject() == root)
                return true;
        return false;
    }
};

TEST_P(LobbyTestMenuTest, TheTestButtonCoversNoLobbyButtonAndStandsBelowThePopups) {
    Options options;
    options.server = server.BaseUrl();
    options.windowWidth = static_cast<int>(GetParam().screen.x);
    options.windowHeight = static_cast<int>(GetParam().screen.y);
    GameStartup startup;
    ASSERT_TRUE(startup.Prepare(options));
    DebugTools tools;
    DebugTools::RegisterScenes();
    IngameScene::Register(DebugTools::BoardTools({}));
    // Declared after `startup` and `tools`, so it is destroyed before them, while both still
    // exist.
    engine::World world;
    startup.Install(world);
    ASSERT_TRUE(tools.Install(world));
    options.headless = true;
    options.untilScene = "_2_Lobby";
    options.frames = 36000;
    ASSERT_EQ(GameStartup::RunUntilScene(world, options), 0);
    // 120 frames of 1/60 are two seconds of game time for the lobby to settle before anything is
    // measured.
    for (int i = 0; i < 120; ++i) world.StepFrame(1.0 / 60.0);

    engine::GameObject* test = world.Find("DebugButton");
    ASSERT_NE(test, nullptr);
    const engine::Rect own = engine::RectTransform::Ensure(test)->GetScreenRect();
    const engine::Vector2 screen = GetParam().screen;
    // Touching an edge is allowed: on the 1280 wide shape a right edge at 1280 passes and one at
    // 1281 fails.
    EXPECT_TRUE(own.x >= 0 && own.y >= 0 && own.xMax() <= screen.x && own.yMax() <= screen.y)
        << "testers reach it on the screen: " << own.x << "," << own.y << " " << own.width << "x"
        << own.height;

    UILobbyMain* main = UILobbyMain::Instance();
    ASSERT_NE(main, nullptr);
    engine::GameObject* bar = main->topUIGroupInfo->gameObject();
    int checked = 0;
    for (engine::Button* button : world.FindObjectsOfType<engine::Button>()) {
        engine::GameObject* go = button->gameObject();
        // The bar is tested separately, so its buttons count even if it does not hang below
        // `main`.
        if (!Under(go, main->gameObject()) && !Under(go, bar) && go->name() != "UILobbyAllSlotButton")
            continue;
        ++checked;
        EXPECT_FALSE(own.Overlaps(engine::RectTransform::Ensure(go)->GetScreenRect()))
            << "covers " << go->name();
        // A feature button's name pill is part of it.
        if (engine::Transform* pill = go->transform().Find("LabelBack")) {
            EXPECT_FALSE(own.Overlaps(engine::RectTransform::Ensure(pill->gameObject())->GetScreenRect()))
                << "covers the name of " << go->name();
        }
    }
    // Without this the loop would also pass when it matched no button at all; at least 6 must have
    // been compared.
    EXPECT_GT(checked, 5) << "the lobby's buttons were looked at";

    engine::Canvas* canvas = test->GetComponentInParent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    VexaFramework::Popup::PopupLibrary* popups = VexaFramework::Popup::PopupLibrary::Instance();
    ASSERT_NE(popups, nullptr);
    engine::Canvas* popupCanvas = popups->gameObject()->GetComponentInParent<engine::Canvas>();
    ASSERT_NE(popupCanvas, nullptr);
    // The root canvases are compared because either object may sit in a nested canvas. Equal
    // orders fail too.
    EXPECT_LT(canvas->rootCanvas()->sortingOrder, popupCanvas->rootCanvas()->sortingOrder);

    LobbyScene::Find()->context().episodeWindowBroker->OnEpisodeWindowOpen();
    for (int i = 0; i < 60; ++i) world.StepFrame(1.0 / 60.0);
    UIEpisodeSelectWindow* window = LobbyScene::Find()->context().episodeSelectWindow();
    ASSERT_TRUE(window && window->IsOpen());
    engine::Transform* close = window->transform()->Find("CloseButton");
    ASSERT_NE(close, nullptr);
    EXPECT_FALSE(own.Overlaps(engine::RectTransform::Ensure(close->gameObject())->GetScreenRect()))
        << "covers the episode select's close button";
}

// The last two shapes share the ratio 20:9 and differ only in size, by a factor of 1.5.
INSTANTIATE_TEST_SUITE_P(ScreenShapes, LobbyTestMenuTest,
                         ::testing::Values(Shape{"w16x9", {1280, 720}}, Shape{"w4x3", {1024, 768}},
                                           Shape{"w20x9", {1600, 720}}, Shape{"w20x9_large", {2400, 1080}}),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                             // The name becomes part of the test's name, so it must be unique and
                             // hold only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

}  // namespace
