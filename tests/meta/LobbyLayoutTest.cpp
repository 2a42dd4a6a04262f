// The lobby's layout on the screen shapes the game supports, from 4:3 to 20:9: every control of
// the top bar, the main screen and the room overlay stays on the screen, the all-slot button keeps
// clear of the bottom bar, every feature button the side columns can show stands with its name
// between the bars, clear of the others, and leaves the screen when the columns slide out, and
// the episode select shows its title, close button and focused card
// whole, the card below the title. The variant window holds its variants, OK and close inside
// its panel, and the start button's arrow hint leaves the screen with the bottom bar.
#include <algorithm>
#include <string>
#include <vector>

#include "LobbyWorld.h"
#include "engine/core/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "meta/coverflow/UICoverFlowView.h"
#include "meta/lobby/UILobbyAllSlotButton.h"
#include "meta/lobby/UILobbyButtonColumn.h"
#include "meta/lobby/UILobbyMain.h"
#include "meta/lobby/UITopUIGroupInfo.h"
#include "meta/select/UIEpisodeSelectCell.h"
#include "meta/select/UIEpisodeSelectWindow.h"
#include "meta/select/UIEpisodeWindowBroker.h"
#include "meta/slots/UISlotItemSelectWindow.h"

namespace lobby_test {
namespace {

// Enters the lobby at each of several screen sizes and compares the screen rectangles of its
// controls with the screen and with each other. The size comes from the test parameter and is set
// before the lobby is entered, so the layout is made for it. One fixture checks the lobby as it
// normally stands; a second, derived from it, first switches on every feature button to get the
// fullest side columns. Animations are given time to end before anything is measured.
struct Shape {
    const char* name;
    engine::Vector2 screen;
};

// Each test runs once per Shape, and GetParam gives both the size that is set and the limits that
// are checked.
class LobbyLayoutTest : public LobbyWorld, public ::testing::WithParamInterface<Shape> {
protected:
    void SetUp() override {
        LobbyWorld::SetUp();
        engine::Input::SetScreenSize(GetParam().screen);
        ASSERT_NE(EnterLobby(), nullptr);
        // Requests still open after entry are answered, and two seconds are run, so that late
        // replies don't change the layout in the middle of a test.
        AnswerPending();
        Run(2.0f);
        // Whatever the room's entry played, the controls are shown as after it.
        UILobbyMain::Instance()->ShowObjects(false);
        Run(1.0f);
    }
    static engine::Rect ScreenRect(engine::GameObject* go) {
        return engine::RectTransform::Ensure(go)->GetScreenRect();
    }
    // One pixel of slack on each side absorbs rounding: on a 1280 wide screen, a right edge at
    // 1281 still passes.
    void ExpectOnScreen(engine::GameObject* go) {
        const engine::Rect r = ScreenRect(go);
        const engine::Vector2 screen = GetParam().screen;
        EXPECT_GE(r.x, -1.f) << go->name();
        EXPECT_GE(r.y, -1.f) << go->name();
        EXPECT_LE(r.xMax(), screen.x + 1) << go->name();
        EXPECT_LE(r.yMax(), screen.y + 1) << go->name();
    }
    // The walk starts at the object itself, so a root counts as being under itself.
    static bool Under(engine::GameObject* go, engine::GameObject* root) {
        for (engine::Transform* t = &go->transform(); t; t = t->parent())
            if (t->gameObject() == root)
                return true;
        return false;
    }
    // The comparisons are strict, so rectangles that only touch don't overlap: 0 to 100 and 100 to
    // 200 are clear of each other.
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
    // The all-slot button is matched by its own object, so it is checked even where it hangs under
    // neither the main screen nor the bar.
    for (engine::Button* button : world.FindObjectsOfType<engine::Button>())
        if (Under(button->gameObject(), main->gameObject()) ||
            Under(button->gameObject(), bar->gameObject()) ||
            button->gameObject() == allSlots->gameObject()) {
            ExpectOnScreen(button->gameObject());
            checked.push_back(button->gameObject()->name());
        }
    // Without these names the loop above could pass having checked too little; each of the five
    // must have been among the buttons measured.
    for (const char* name :
         {"StartButton", "EpisodeButton", "StoreButton", "OptionButton", "UILobbyAllSlotButton"})
        EXPECT_NE(std::find(checked.begin(), checked.end(), name), checked.end()) << name << " is shown";
    EXPECT_FALSE(Overlap(ScreenRect(allSlots->gameObject()), ScreenRect(main->bottomObjects->gameObject())))
        << "the all-slot button stands clear of the bottom bar";
}

// The most crowded lobby there is: every feature button of both columns shown at once.
class CrowdedLobbyTest : public LobbyLayoutTest {
protected:
    struct Shown {
        std::string name;
        engine::Rect rect;  // the button with its name pill, on the screen
    };
    std::vector<engine::RectTransform*> Columns() {
        UILobbyMain* main = UILobbyMain::Instance();
        return {main->lobbyLeftContentsButton.Get(), main->lobbyRightContentsButtons.Get()};
    }
    void ShowEveryFeature() {
        for (engine::RectTransform* column : Columns()) {
            engine::Transform* t = column->transform();
            for (int i = 0; i < t->childCount(); ++i) {
                engine::GameObject* item = t->GetChild(i)->gameObject();
                // Activates the item whatever its feature would decide, because the test wants the
                // fullest column and not a likely one.
                item->SetActive(true);
                // The party-time gauge shows its button inside a holder.
                if (engine::Transform* gauge = item->transform().Find("PartyTimeGauge"))
                    gauge->gameObject()->SetActive(true);
            }
            // Arrange comes after the whole column is active, so that the places are worked out
            // for the full set of items.
            column->gameObject()->GetComponent<UILobbyButtonColumn>()->Arrange();
        }
    }
    std::vector<Shown> ShownItems() {
        std::vector<Shown> shown;
        // Gives the smallest rectangle that holds both: x from 0 to 100 joined with x from 80 to
        // 130 gives x 0 and width 130.
        auto add = [](engine::Rect a, engine::Rect b) {
            const float x = std::min(a.x, b.x), y = std::min(a.y, b.y);
            return engine::Rect{x, y, std::max(a.xMax(), b.xMax()) - x, std::max(a.yMax(), b.yMax()) - y};
        };
        for (engine::RectTransform* column : Columns()) {
            engine::Transform* t = column->transform();
            for (int i = 0; i < t->childCount(); ++i) {
                engine::GameObject* item = t->GetChild(i)->gameObject();
                // An item that is off, itself or through a parent, is left out, so the list holds
                // what a player could see.
                if (!item->activeInHierarchy())
                    continue;
                // For the party-time item the gauge inside is measured instead of the holder, but
                // the entry keeps the holder's name, which the name check looks for.
                engine::GameObject* face = item;
                if (engine::Transform* gauge = item->transform().Find("PartyTimeGauge"))
                    face = gauge->gameObject();
                engine::Rect r = ScreenRect(face);
                // The name pill can reach past the button, so it is joined in; otherwise two
                // labels could collide unseen.
                if (engine::Transform* pill = face->transform().Find("LabelBack"))
                    r = add(r, ScreenRect(pill->gameObject()));
                shown.push_back({item->name(), r});
            }
        }
        return shown;
    }
};

TEST_P(CrowdedLobbyTest, EveryFeatureButtonStandsBetweenTheBarsClearOfTheOthers) {
    ShowEveryFeature();
    std::vector<Shown> shown = ShownItems();
    // These ten must be in the list before the geometry is checked, since a button missing from it
    // would pass every overlap check unmeasured.
    for (const char* name :
         {"RentButton", "SaleButton", "PiggyBankButton", "SpecialOfferButton", "StarterPackButton",
          "BlackFridayButton", "PartyTimeGaugeHolder", "LeagueButton", "SeasonPassButton", "SpinButton"})
        EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const Shown& s) { return s.name == name; }))
            << name << " is laid out";
    UILobbyMain* main = UILobbyMain::Instance();
    const engine::Rect top = ScreenRect(main->topUIGroupInfo->topObjects->gameObject());
    const engine::Rect bottom = ScreenRect(main->bottomObjects->gameObject());
    const engine::Vector2 screen = GetParam().screen;
    for (size_t i = 0; i < shown.size(); ++i) {
        const Shown& a = shown[i];
        // Here there is no pixel of slack, unlike in ExpectOnScreen.
        EXPECT_TRUE(a.rect.x >= 0 && a.rect.xMax() <= screen.x) << a.name << " is on the screen";
        EXPECT_FALSE(Overlap(a.rect, top)) << a.name << " stays under the top bar";
        EXPECT_FALSE(Overlap(a.rect, bottom)) << a.name << " stays above the bottom bar";
        EXPECT_FALSE(
            Overlap(a.rect, ScreenRect(world.FindObjectOfType<UILobbyAllSlotButton>()->gameObject())))
            << a.name << " stays clear of the all-slot button";
        // Starting at i + 1 compares each pair once and never a button with itself; ten buttons
        // make 45 pairs.
        for (size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(Overlap(a.rect, shown[j].rect)) << a.name << " and " << shown[j].name << " overlap";
    }
}

TEST_P(CrowdedLobbyTest, EveryColumnLeavesTheScreenWhenTheColumnsSlideOut) {
    ShowEveryFeature();
    UILobbyMain::Instance()->HideObjects();
    // The slide must be over within 0.6 s; a slower one would leave buttons on the screen when
    // they are measured.
    Run(0.6f);
    const engine::Rect screen{0, 0, GetParam().screen.x, GetParam().screen.y};
    // The list is built again after the slide, so these are the new places. With the pill joined
    // in, a label still peeking in at the edge fails too.
    for (const Shown& s : ShownItems())
        EXPECT_FALSE(Overlap(s.rect, screen)) << s.name << " is still on the screen";
}

TEST_P(LobbyLayoutTest, TheEpisodeSelectShowsItsTitleCloseButtonAndFocusedCardWhole) {
    // Opens the window through the broker in the lobby's context, and the second that follows lets
    // the opening and the card focus settle.
    LobbyScene::Find()->context().episodeWindowBroker->OnEpisodeWindowOpen();
    Run(1.0f);
    UIEpisodeSelectWindow* window = LobbyScene::Find()->context().episodeSelectWindow();
    // If the context holds no window, the one in the scene is used, so the test does not depend on
    // how the window is registered.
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
    // The focused cell's panel is measured, as that is the card the player sees; the cell's own
    // rectangle may differ from it.
    engine::Transform* panel = focused->transform()->Find("Panel");
    ASSERT_NE(panel, nullptr);
    ExpectOnScreen(panel->gameObject());
    EXPECT_FALSE(Overlap(ScreenRect(panel->gameObject()), ScreenRect(title->gameObject())))
        << "the card stands below the title";
}

TEST_P(LobbyLayoutTest, TheVariantWindowKeepsItsButtonsInsideItsPanel) {
    UISlotItemSelectWindow* window = world.FindObjectOfType<UISlotItemSelectWindow>();
    ASSERT_NE(window, nullptr);
    // Switches the window's objects on directly, without choosing a slot, because only their
    // layout matters here; the short run lets it take effect.
    window->goUIObjects->SetActive(true);
    Run(0.1f);
    engine::Transform* objects = &window->goUIObjects->transform();
    engine::Transform* panel = objects->Find("Panel");
    ASSERT_NE(panel, nullptr);
    ExpectOnScreen(panel->gameObject());
    const engine::Rect inside = ScreenRect(panel->gameObject());
    std::vector<engine::Rect> variants;
    // The order matters: the five variants come first, so that by the time the OK and close
    // buttons are reached, each is compared with all of them.
    for (const char* name :
         {"Variant0", "Variant1", "Variant2", "Variant3", "Variant4", "ConfirmButton", "CloseButton"}) {
        engine::Transform* t = objects->Find(name);
        ASSERT_NE(t, nullptr) << name;
        const engine::Rect r = ScreenRect(t->gameObject());
        // Being inside is checked on all four sides with one pixel of slack, against the panel and
        // not the screen.
        EXPECT_TRUE(r.x >= inside.x - 1 && r.y >= inside.y - 1 && r.xMax() <= inside.xMax() + 1 &&
                    r.yMax() <= inside.yMax() + 1)
            << name << " lies inside the panel";
        for (const engine::Rect& other : variants)
            EXPECT_FALSE(Overlap(r, other)) << name << " overlaps a variant";
        // A variant is added only after its own check, so it is never compared with itself.
        if (std::string(name).starts_with("Variant"))
            variants.push_back(r);
    }
}

TEST_P(LobbyLayoutTest, TheStartButtonsArrowLeavesTheScreenWithTheBottomBar) {
    UILobbyMain* main = UILobbyMain::Instance();
    // The arrow hangs under the start button inside the bottom bar, so it moves with the bar. It
    // is measured on its own because the bar being out doesn't prove that a child reaching past it
    // is out too.
    engine::Transform* arrow = main->bottomObjects->transform()->Find("StartButton/FxArrow");
    ASSERT_NE(arrow, nullptr);
    main->HideObjects();
    Run(1.0f);
    const engine::Rect r = ScreenRect(arrow->gameObject());
    const engine::Vector2 screen = GetParam().screen;
    EXPECT_FALSE(Overlap(r, engine::Rect{0, 0, screen.x, screen.y}))
        << "no part of the arrow peeks above the edge";
}

// The last two have the same 20:9 ratio, but 1080 lines against 720, 1.5 times as many, so they
// show whether the layout scales with the pixels as well as with the shape.
const auto kShapes = ::testing::Values(Shape{"w16x9", {1280, 720}}, Shape{"w4x3", {1024, 768}},
                                       Shape{"w20x9", {1600, 720}}, Shape{"w20x9_large", {2400, 1080}});
// GoogleTest builds the test's name from this, and such names may hold only letters, digits and
// underscores, hence w16x9 and not 16:9. Each name must also be unique within the suite.
std::string ShapeName(const ::testing::TestParamInfo<Shape>& info) {
    return std::string(info.param.name);
}
// Each parameterized suite needs its own instantiation. The derived fixture shares the set-up of
// the base but doesn't run the base's tests again.
INSTANTIATE_TEST_SUITE_P(ScreenShapes, LobbyLayoutTest, kShapes, ShapeName);
INSTANTIATE_TEST_SUITE_P(ScreenShapes, CrowdedLobbyTest, kShapes, ShapeName);

}  // namespace
}  // namespace lobby_test
