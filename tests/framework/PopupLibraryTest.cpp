// The dim background's fades, the shortcut popups and their guards, the error popup, the staged
// opening of the level start popups and the popup camera binding.
#include "PopupTestWorld.h"

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "framework/popups/ErrorPopup.h"
#include "framework/popups/ExitPopup.h"
#include "framework/popups/IProductStorePopup.h"
#include "framework/popups/PopUpHelper.h"
#include "framework/popups/PopupCameraSetting.h"
#include "framework/popups/PopupTween.h"
#include "framework/ui/TempCamera.h"

// Popup classes of other parts of the game, as the shortcuts meet them.
class PopUpConnectionLost : public DefaultPopup {};
// The shortcut creates the popup itself, so a test has no instance to look at when the scroll
// request arrives. The requests are therefore gathered in a static list, which SetUp empties to
// keep tests apart.
class PopUpProductStore : public DefaultPopup, public IProductStorePopup {
public:
    void ScrollToGoosArea(EnumGoodsType type) override { scrolledTo.push_back(type); }
    static inline std::vector<EnumGoodsType> scrolledTo;
};

namespace popup_test {
namespace {

using Names = std::vector<std::string>;

// Adds the templates that the shortcuts open by slot name. The name decides what is built, not the
// class: the slot PopUpJewelStore is filled by PopUpProductStore, and two slots share one plain
// test popup.
class PopupLibraryTest : public PopupWorld {
protected:
    void SetUp() override {
        PopupWorld::SetUp();
        engine::World::RegisterTemplate("PopUpConnectionLost", BuildTestPopup<PopUpConnectionLost>);
        engine::World::RegisterTemplate("PopUpJewelStore", BuildTestPopup<PopUpProductStore>);
        engine::World::RegisterTemplate("PopupRewardADWait", BuildTestPopup<TestPopup>);
        engine::World::RegisterTemplate("PopUpNotEnoughCoin", BuildTestPopup<TestPopup>);
        PopUpProductStore::scrolledTo.clear();
    }
    // The current popup is kept apart from the stack, so it has to be added to get the number of
    // open and waiting popups.
    size_t PopupCount() { return manager().StackedPopups().size() + (manager().currentPopup() ? 1 : 0); }
};

TEST_F(PopupLibraryTest, ShowingWhileFadingOutStopsTheFadeAndFadesInFromThere) {
    library->ShowPopupBackground(false, 0.3f, 0);
    Run(0.5f);
    library->HidePopupBackground();
    Run(0.1f);
    float mid = BackgroundAlpha();
    // The margins of 0.05 make sure the fade is truly under way. Near either end, a jump and a
    // smooth turn could not be told apart.
    ASSERT_GT(mid, 0.05f);
    ASSERT_LT(mid, PopupLibrary::DarkAlpha - 0.05f);
    library->ShowPopupBackground(false, 0.3f, 0);
    EXPECT_FLOAT_EQ(BackgroundAlpha(), mid);  // no jump back to clear black
    Frame();
    EXPECT_GT(BackgroundAlpha(), mid);
    Run(0.4f);
    EXPECT_NEAR(BackgroundAlpha(), PopupLibrary::DarkAlpha, 1e-4);
    // A fade-out left running would have finished by now and switched the background off, so this
    // also shows that it was stopped.
    EXPECT_TRUE(library->PopupBackground->enabled());
}

// The first call asks for the lighter shade and the second for the dark one, but the background is
// already showing and keeps its first target. A second hide while fading likewise lets the running
// fade go on to zero, where the background is switched off.
TEST_F(PopupLibraryTest, ShowTwiceKeepsTheFirstTargetAndHideTwiceFadesOnce) {
    library->ShowPopupBackground(true, 0.3f, 0);
    library->ShowPopupBackground(false, 0.3f, 0);
    Run(0.5f);
    EXPECT_NEAR(BackgroundAlpha(), PopupLibrary::LighterAlpha, 1e-4);
    library->HidePopupBackground();
    Run(0.1f);
    float partway = BackgroundAlpha();
    library->HidePopupBackground();  // does not restart the fade
    Frame();
    EXPECT_LT(BackgroundAlpha(), partway);
    Run(0.3f);
    EXPECT_FLOAT_EQ(BackgroundAlpha(), 0);
    EXPECT_FALSE(library->PopupBackground->enabled());
}

// The delay of 0.5 seconds comes before the fade of 0.3, so the full shade is due at 0.8. It is
// checked at 0.4, still clear, and at 0.9, fully dark.
TEST_F(PopupLibraryTest, BackgroundWaitsForItsDelay) {
    library->ShowPopupBackground(false, 0.3f, 0.5f);
    Run(0.4f);
    EXPECT_FLOAT_EQ(BackgroundAlpha(), 0);
    Run(0.5f);
    EXPECT_NEAR(BackgroundAlpha(), PopupLibrary::DarkAlpha, 1e-4);
}

// Each shortcut is called twice. A guarded one sees its own popup as the current one and leaves
// the count at 1, while the others bring it to 2. Clearing the manager after each case keeps its
// popups out of the next count.
TEST_F(PopupLibraryTest, ShortcutsOpenTheirSlotsOnceWithTheDarkBackground) {
    struct Case {
        void (*open)();
        const char* slot;
        bool guarded;  // a second call while it is current opens nothing
    } cases[] = {
        {&PopUpHelper::PopUpNetworkError, "PopUpConnectionLost", true},
        {[] { PopUpHelper::PopUpJewelStore(EnumGoodsType::Gem, false, false); }, "PopUpJewelStore", true},
        {&PopUpHelper::PopUpAdWaiting, "PopupRewardADWait", false},
        {&PopUpHelper::PopUpNotEnoughCoin, "PopUpNotEnoughCoin", false},
    };
    for (const Case& c : cases) {
        c.open();
        Run(1);
        EXPECT_EQ(CurrentName(), c.slot);
        EXPECT_TRUE(library->IsBackgroundActive());
        c.open();
        Run(1);
        EXPECT_EQ(PopupCount(), c.guarded ? 1u : 2u) << c.slot;
        manager().ClearAll();
        Run(0.5f);
    }
}

// The scroll request reaches the store within the opening call, before any frame runs. The second
// call meets the open store and is dropped together with its scroll, and the third opens a new
// store without asking for one. The list thus stays at one entry throughout.
TEST_F(PopupLibraryTest, JewelStoreScrollsOnlyWhenAskedAndNotWhenAlreadyOpen) {
    PopUpHelper::PopUpJewelStore(EnumGoodsType::Battery, true, false);
    EXPECT_EQ(PopUpProductStore::scrolledTo, std::vector<EnumGoodsType>{EnumGoodsType::Battery});
    Run(1);
    PopUpHelper::PopUpJewelStore(EnumGoodsType::Coin, true, false);
    EXPECT_EQ(PopUpProductStore::scrolledTo.size(), 1u);
    manager().ClearAll();
    PopUpHelper::PopUpJewelStore(EnumGoodsType::Coin, false, false);
    EXPECT_EQ(PopUpProductStore::scrolledTo.size(), 1u);
}

TEST_F(PopupLibraryTest, JewelStoreWaitsBehindTheCurrentPopupWhenAsked) {
    Show("P");
    Run(1);
    // With the last argument set, the store joins the stack and leaves P as the current popup. It
    // does not cover it.
    PopUpHelper::PopUpJewelStore(EnumGoodsType::Gem, false, true);
    EXPECT_EQ(CurrentName(), "P");
    EXPECT_EQ(StackNames(), Names{"PopUpJewelStore"});
}

// Setting the message again replaces both the text and the close action; the actions are not
// chained. Closing therefore runs the second one once and the first one never. By then the opening
// has finished and the buttons are enabled.
TEST_F(PopupLibraryTest, ErrorPopupShowsItsMessageAndRunsTheLatestCloseAction) {
    auto* error = manager().ShowPopup<ErrorPopup>(library->ErrorPopup);
    ASSERT_NE(error, nullptr);
    int first = 0, second = 0;
    error->SetErrorMessage("Fatal error: 444 FatalError", [&] { ++first; });
    error->SetErrorMessage("Fatal error: 401 UnauthorizedError", [&] { ++second; });
    EXPECT_EQ(error->errorMessage->text(), "Fatal error: 401 UnauthorizedError");
    Run(1);
    ASSERT_TRUE(error->buttons[0]->enabled());
    error->Close();
    Run(1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(CurrentName(), "-");
}

TEST_F(PopupLibraryTest, ExitPopupQuitsTheApplication) {
    auto* exit = manager().ShowPopup<ExitPopup>(library->ExitPopup);
    ASSERT_NE(exit, nullptr);
    EXPECT_FALSE(world->quitRequested());
    // Quitting only raises a flag on the world, so the test process goes on and can read it.
    exit->OnApplicationQuit();
    EXPECT_TRUE(world->quitRequested());
}

// ShowPopup puts the parts into their starting state at once, before any frame: the main
// background almost flat, the middle part almost without width and the characters low down. The
// stages then switch parts on and grow or move them.
TEST_F(PopupLibraryTest, StagedOpeningBringsThePartsInOrderAndCallsBackAsTheLastStarts) {
    engine::GameObject* root = engine::GameObject::Create("LevelStart");
    auto* tween = root->AddComponent<PopupTween>();
    auto part = [&](const char* name, bool active) {
        engine::GameObject* go = engine::GameObject::Create(name, root);
        go->SetActive(active);
        return go;
    };
    tween->MainBG = part("MainBG", true);
    tween->UITop = part("UITop", false);
    tween->UiMid = part("UiMid", false);
    tween->UIBot = part("UIBot", false);
    tween->CharFemale = part("CharFemale", false);
    tween->CharMale = part("CharMale", false);
    // Starts at -1 so that a callback that never comes fails the lower bound. It stores world
    // time, not time since the call, so the window from 0.37 to 0.45 counts on the opening
    // starting near zero.
    float calledAt = -1;
    tween->ShowPopup([&] { calledAt = engine::Time::time(); });

    EXPECT_FLOAT_EQ(tween->MainBG->transform().localScale().y, 0.025f);
    EXPECT_FLOAT_EQ(tween->UiMid->transform().localScale().x, 0.01f);
    EXPECT_EQ(tween->CharFemale->transform().localPosition(), engine::Vector3(-608, -755, 0.1f));
    EXPECT_FALSE(tween->UITop->activeSelf());
    Run(0.25f);
    EXPECT_TRUE(tween->UITop->activeSelf());
    EXPECT_TRUE(tween->CharFemale->activeSelf());
    EXPECT_FALSE(tween->CharMale->activeSelf());  // moved but never shown by the opening
    Run(0.2f);
    EXPECT_GT(calledAt, 0.37f);
    EXPECT_LT(calledAt, 0.45f);
    EXPECT_LT(tween->UIBot->transform().localScale().x, 0.5f);  // still growing when called back
    Run(1);
    for (auto* p : {&tween->MainBG, &tween->UITop, &tween->UiMid, &tween->UIBot})
        EXPECT_NEAR((*p)->transform().localScale().x, 1, 1e-4) << (*p)->name();
    // Both characters end at the same height, rising from -755 in the case of the female one. The
    // male one is moved along although it stays inactive.
    EXPECT_NEAR(tween->CharFemale->transform().localPosition().y, -19, 1e-3);
    EXPECT_NEAR(tween->CharMale->transform().localPosition().y, -19, 1e-3);
}

// None of the parts is set, so each stage has to pass over its null part. The timing still runs to
// its end and the callback comes within half a second.
TEST_F(PopupLibraryTest, StagedOpeningSkipsMissingParts) {
    auto* tween = engine::GameObject::Create("Bare")->AddComponent<PopupTween>();
    bool called = false;
    tween->ShowPopup([&] { called = true; });
    Run(0.5f);
    EXPECT_TRUE(called);
}

// Each marked camera replaces the one before, so CamB wins over CamA. The canvas takes its camera
// as soon as the setting component is added, with no frame in between, so the cameras have to be
// marked first.
TEST_F(PopupLibraryTest, PopupCanvasDrawsWithTheLastMarkedCamera) {
    engine::GameObject* first = engine::GameObject::Create("CamA");
    first->AddComponent<engine::Camera>();
    first->AddComponent<TempCamera>();
    engine::GameObject* second = engine::GameObject::Create("CamB");
    auto* camera = second->AddComponent<engine::Camera>();
    second->AddComponent<TempCamera>();
    engine::GameObject* popupCanvas = engine::GameObject::Create("PopupCanvas");
    auto* canvas = popupCanvas->AddComponent<engine::Canvas>();
    popupCanvas->AddComponent<PopupCameraSetting>();
    EXPECT_EQ(canvas->worldCamera.Get(), camera);
}

TEST_F(PopupLibraryTest, EverySlotDefaultsToItsOwnTemplateName) {
    // The list holds pointers to members, which are applied to the library to read a slot's
    // template name. Adding or removing a slot changes the count of 64, and a new slot at either
    // end changes the names checked below.
    EXPECT_EQ(PopupLibrary::Slots().size(), 64u);
    EXPECT_EQ(library->*PopupLibrary::Slots().front(), "ExitPopup");
    EXPECT_EQ(library->*PopupLibrary::Slots().back(), "PopUpLeagueSlide");
    EXPECT_EQ(library->PopUpJewelStore, "PopUpJewelStore");
    // Both names lead to the same value: writing through one is seen through the other.
    library->ReviewPopup = "ReviewPopupB";
    EXPECT_EQ(library->ReviewPopup_, "ReviewPopupB");
}

}  // namespace
}  // namespace popup_test
