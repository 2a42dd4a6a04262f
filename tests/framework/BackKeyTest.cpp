// The back key: registration rules, the newest action first, presses the handler drops, the
// 0.3 s pause after a handled press, the option popup when nothing is registered, and actions
// of popups that are gone.
#include "PopupTestWorld.h"

namespace popup_test {
namespace {

using Names = std::vector<std::string>;

struct Target : engine::Component {
    void A() { Note("A:" + gameObject()->name()); }
    void B() { Note("B:" + gameObject()->name()); }
};

class BackKeyTest : public PopupWorld {
protected:
    void SetUp() override {
        PopupWorld::SetUp();
        handler = BackButtonHandler::Instance();
        handler->StartBackButtonEvent();
        x = engine::GameObject::Create("x")->AddComponent<Target>();
        y = engine::GameObject::Create("y")->AddComponent<Target>();
    }
    // Presses the back key and lets the handler's pause pass.
    void Press() {
        Frame(true);
        Run(0.4f);
    }
    static BackButtonHandler::Action A(Target* t) { return {t, &Target::A}; }
    static BackButtonHandler::Action B(Target* t) { return {t, &Target::B}; }

    BackButtonHandler* handler = nullptr;
    Target* x = nullptr;
    Target* y = nullptr;
};

TEST_F(BackKeyTest, RegisteringTwiceKeepsOneAndRemovingByTargetTakesTheNewestOfIt) {
    handler->RegisterEvent(A(x));
    handler->RegisterEvent(A(y));
    handler->RegisterEvent(A(x));  // equal: same operation on the same object
    handler->RegisterEvent(B(x));
    EXPECT_EQ(handler->EventCount(), 3u);
    handler->RemoveEvent(A(x));  // the operation is not compared: B of x is the newest of x
    handler->RemoveEvent({});
    EXPECT_EQ(handler->EventCount(), 2u);
    handler->ExecuteAll();
    EXPECT_EQ(events, (Names{"A:y", "A:x"}));
    EXPECT_EQ(handler->EventCount(), 0u);
}

TEST_F(BackKeyTest, PressRunsAndRemovesTheNewestActionOnly) {
    handler->RegisterEvent(A(x));
    handler->RegisterEvent(A(y));
    Press();
    EXPECT_EQ(events, Names{"A:y"});
    Press();
    Press();  // nothing left: the option popup opens instead
    EXPECT_EQ(events, (Names{"A:y", "A:x", "in:OptionPopup"}));
}

TEST_F(BackKeyTest, SecondPressWithinThePauseIsNotSeen) {
    handler->RegisterEvent(A(x));
    handler->RegisterEvent(A(y));
    Frame(true);
    Run(0.2f);
    Frame(true);
    Run(0.5f);
    EXPECT_EQ(events, Names{"A:y"});
    Frame(true);
    EXPECT_EQ(events, (Names{"A:y", "A:x"}));
}

TEST_F(BackKeyTest, PopupThatIgnoresTheKeyDropsThePressUnlessItIsAnExitOrErrorPopup) {
    struct Case {
        const char* popup;
        bool handled;
    } cases[] = {{"Full", false}, {"ExitPopupFull", true}, {"ErrorPopupFull", true}, {"P", true}};
    for (const Case& c : cases) {
        Show(c.popup);
        Run(1);
        handler->RegisterEvent(A(x));  // newest: a press that is handled runs it
        events.clear();
        Press();
        EXPECT_EQ(EventCount("A:x"), c.handled ? 1u : 0u) << c.popup;
        handler->RemoveAllEvents();
        manager().ClearAll();
        Run(0.5f);
    }
}

TEST_F(BackKeyTest, BackPressClosesTheCurrentPopupThroughItsOwnAction) {
    Show("P");
    Run(1);
    Show("Q");
    Run(2);
    Press();
    Run(1);
    EXPECT_EQ(CurrentName(), "P");
    Press();
    Run(1);
    EXPECT_EQ(CurrentName(), "-");
    EXPECT_EQ(EventCount("closed:Q") + EventCount("closed:P"), 2u);
}

TEST_F(BackKeyTest, ActionOfAWaitingPopupRegisteredLastIsRefusedAndUsedUp) {
    Show("P");
    Run(1);
    Show("W", true);
    Press();  // runs W's Close: W is not current, the manager refuses it
    EXPECT_EQ(ErrorCount("Can't close popup! Not latest popup."), 1u);
    EXPECT_EQ(CurrentName(), "P");
    Press();  // now P's own action
    Run(1);
    EXPECT_EQ(CurrentName(), "W");
}

TEST_F(BackKeyTest, NothingRegisteredOpensTheOptionPopupOfTheScene) {
    struct Case {
        const char* scene;
        const char* popup;
    } cases[] = {{"_2_Lobby", "OptionPopup"}, {"Ingame_LandScape", "IngameOptionPopUp"}};
    for (const Case& c : cases) {
        engine::World::RegisterScene(c.scene, [](engine::World&) { PopupLibrary::Build(); });
        world->LoadScene(c.scene);
        library = PopupLibrary::Instance();
        handler->RemoveAllEvents();
        manager().ClearAll();
        Press();
        EXPECT_EQ(CurrentName(), c.popup) << c.scene;
        EXPECT_TRUE(library->IsBackgroundActive());
    }
}

TEST_F(BackKeyTest, NothingRegisteredClosesTheExitPopup) {
    Show("ExitPopupTest");
    Run(1);
    handler->RemoveAllEvents();
    Press();
    Run(1);
    EXPECT_EQ(CurrentName(), "-");
    EXPECT_EQ(EventCount("closed:ExitPopupTest"), 1u);
}

TEST_F(BackKeyTest, BlockedHandlerIgnoresPressesUntilUnblocked) {
    handler->RegisterEvent(A(x));
    handler->bBlockButton = true;
    Press();
    EXPECT_TRUE(events.empty());
    handler->StartBackButtonEvent();  // a second start only unblocks
    Press();
    EXPECT_EQ(events, Names{"A:x"});
}

TEST_F(BackKeyTest, FreshHandlerIsBlockedUntilTheLobbyStartsIt) {
    engine::InstanceId first = handler->GetInstanceID();
    engine::DestroyImmediate(handler->gameObject());
    BackButtonHandler* fresh = BackButtonHandler::Instance();
    ASSERT_NE(fresh->GetInstanceID(), first);
    EXPECT_TRUE(fresh->bBlockButton);
    fresh->RegisterEvent(A(x));
    Press();
    EXPECT_TRUE(events.empty());
    fresh->StartBackButtonEvent();
    Press();
    EXPECT_EQ(events, Names{"A:x"});
}

TEST_F(BackKeyTest, ActionOfADestroyedPopupIsDroppedAndThePressReachesTheOneBefore) {
    handler->RegisterEvent(A(x));
    Show("P");
    Run(1);
    manager().ClearAll();
    Frame();  // the popup's object goes at the end of the frame
    events.clear();
    Press();
    EXPECT_EQ(events, Names{"A:x"});
    EXPECT_EQ(ErrorCount("Can't close popup!"), 0u);
}

TEST_F(BackKeyTest, RemoveAllEventsLogsTheCount) {
    std::vector<std::string> infos;
    auto id = VexaFramework::SharedLog::AddMessageHandler(
        [&](const std::string& m, const std::string&, VexaFramework::LogType) { infos.push_back(m); });
    handler->RegisterEvent(A(x));
    handler->RegisterEvent(A(y));
    handler->RemoveAllEvents();
    VexaFramework::SharedLog::RemoveMessageHandler(id);
    EXPECT_NE(std::find(infos.begin(), infos.end(), "[BackButtonHandler] RemoveAllEvents 2"), infos.end());
    EXPECT_EQ(handler->EventCount(), 0u);
}

}  // namespace
}  // namespace popup_test
