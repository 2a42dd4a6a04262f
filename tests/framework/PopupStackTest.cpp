// The popup stack: covering, waiting, closing, the frame-of-creation shortcut, closes during an
// out-animation, closed actions that chain popups, failures in them, the clears, and sounds.
#include "PopupTestWorld.h"

#include <stdexcept>

#include "framework/services/ObjectPool.h"

namespace popup_test {
namespace {

using Names = std::vector<std::string>;

// Adds nothing to PopupWorld: the separate type only gives these tests their own suite name, while
// setup, teardown and helpers come from the base.
class PopupStackTest : public PopupWorld {};

// Follows one cover and one close through their timing. A move here ends somewhere between 0.3 and
// 0.7 s, so the checks sit on both sides of that point: at 0.3 s Q has not begun, 0.4 s later it
// has begun exactly once, and after 0.7 s more it rests at y 0.
TEST_F(PopupStackTest, CoveringMovesTheCurrentOutFirstAndClosingBringsItBack) {
    PopupBase* p = Show("P");
    // A full second takes P out of its frame of creation. Without it, Show("Q") would replace P at
    // once instead of waiting for P to slide out.
    Run(1);
    events.clear();
    PopupBase* q = Show("Q");
    EXPECT_EQ(CurrentName(), "Q");
    EXPECT_EQ(StackNames(), Names{"P"});
    EXPECT_EQ(events, Names{"out:P"});  // Q waits for P's move to end
    Run(0.3f);
    EXPECT_EQ(EventCount("in:Q"), 0u);
    Run(0.4f);
    EXPECT_EQ(EventCount("in:Q"), 1u);
    EXPECT_FLOAT_EQ(p->transform()->localPosition().y, static_cast<DefaultPopup*>(p)->outPos.y);
    Run(0.7f);
    EXPECT_FLOAT_EQ(q->transform()->localPosition().y, 0);

    events.clear();
    // The current slot is emptied by Close itself, before any frame runs. P returns only once Q
    // has moved out and its closed hook has run, and Q's object is destroyed last.
    q->Close();
    EXPECT_EQ(CurrentName(), "-");
    Run(0.7f);
    EXPECT_EQ(events, (Names{"out:Q", "closed:Q", "in:P", "destroyed:Q"}));
    EXPECT_EQ(CurrentName(), "P");
    EXPECT_TRUE(StackNames().empty());
    Run(0.7f);
    EXPECT_FLOAT_EQ(p->transform()->localPosition().y, 0);  // slid back from where it went out to
    EXPECT_TRUE(manager().AreThereActivePopups);
}

// No frame runs between the two Show calls, so P is still in its frame of creation. It gets the
// fast exit instead of an out-animation, and Q has no move to wait for. P is still stacked like a
// popup covered in the normal way, so closing Q brings it back.
TEST_F(PopupStackTest, ShowingInTheFrameOfCreationReplacesAtOnce) {
    PopupBase* p = Show("P");
    Show("Q");
    EXPECT_EQ(events, (Names{"in:P", "fast:P", "in:Q"}));
    EXPECT_FLOAT_EQ(p->transform()->localPosition().y, -1000);  // back at its start position
    EXPECT_EQ(StackNames(), Names{"P"});
    Run(1);
    manager().currentPopup()->Close();
    Run(1);
    EXPECT_EQ(CurrentName(), "P");
}

// Waiting popups go on top of the stack, and index 0 of StackNames is the top. With P current,
// waiting Q and then R gives R, Q.
TEST_F(PopupStackTest, WaitingPopupsComeBackNewestFirst) {
    Show("P");
    Run(1);
    // Taken after P has opened, so the comparison below shows what Q and R add, which is nothing.
    size_t opens = SoundCount(PopupManager::OpenSound);
    events.clear();
    Show("Q", true);
    Show("R", true);
    EXPECT_EQ(SoundCount(PopupManager::OpenSound), opens);  // waiting popups open silently
    EXPECT_EQ(CurrentName(), "P");
    EXPECT_EQ(StackNames(), (Names{"R", "Q"}));
    EXPECT_TRUE(events.empty());  // P is left alone

    // Each step closes the current popup and names the one that must take its place: P gives R, R
    // gives Q, and Q leaves nothing.
    struct Step {
        std::string closes, thenCurrent;
    } steps[] = {{"P", "R"}, {"R", "Q"}, {"Q", "-"}};
    for (const Step& s : steps) {
        ASSERT_EQ(CurrentName(), s.closes);
        manager().currentPopup()->Close();
        Run(1);
        EXPECT_EQ(CurrentName(), s.thenCurrent) << "after closing " << s.closes;
    }
    EXPECT_FALSE(manager().AreThereActivePopups);
    EXPECT_FALSE(library->IsBackgroundActive());
}

// The wait flag only matters when there is something to wait for. With no current popup the
// request acts like a plain show: the callback runs once, the in-animation starts and the opening
// sound plays.
TEST_F(PopupStackTest, WaitingWithNothingCurrentShowsAtOnce) {
    int before = 0;
    engine::GameObject* go = manager().ShowPopup(
        "P", true, false, false, [&](PopupBase*) { ++before; }, true);
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(CurrentName(), "P");
    EXPECT_EQ(before, 1);
    EXPECT_EQ(events, Names{"in:P"});
    EXPECT_EQ(SoundCount(PopupManager::OpenSound), 1u);
}

// Covers both kinds of stacked popup: P, which was current and got covered, and W, which has never
// been shown. A refused close must leave the current popup, the stack and the animations as they
// were.
TEST_F(PopupStackTest, OnlyTheCurrentPopupCloses) {
    PopupBase* p = Show("P");
    Run(1);
    PopupBase* q = Show("Q");  // covers P
    PopupBase* w = Show("W", true);
    // Two seconds cover P's move out and Q's move in, so no late event lands in the list after it
    // is cleared.
    Run(2);
    events.clear();
    for (PopupBase* refused : {p, w}) {
        // Both counts are taken anew in each pass, because every refused close adds one sound and
        // one error.
        size_t closeSounds = SoundCount(PopupManager::CloseSound);
        size_t refusals = ErrorCount("Can't close popup! Not latest popup.");
        manager().ClosePopup(refused);
        EXPECT_EQ(SoundCount(PopupManager::CloseSound), closeSounds + 1);
        EXPECT_EQ(ErrorCount("Can't close popup! Not latest popup."), refusals + 1);
    }
    // Null is treated as one more popup that is not the current one. It adds the third error after
    // those for P and W.
    manager().ClosePopup(nullptr);
    EXPECT_EQ(ErrorCount("Can't close popup! Not latest popup."), 3u);
    Run(1);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(manager().currentPopup(), q);
    EXPECT_EQ(StackNames(), (Names{"W", "P"}));
}

// Closing empties the current slot at once, so a popup shown during the out-move takes it. When
// P's move then ends, the slot is in use and W must stay on the stack.
TEST_F(PopupStackTest, PopupShownWhileTheClosedOneMovesOutKeepsTheScreen) {
    PopupBase* p = Show("P");
    Show("W", true);
    Run(1);
    p->Close();
    Run(0.2f);
    events.clear();
    Show("Q");
    EXPECT_EQ(CurrentName(), "Q");
    EXPECT_EQ(events, Names{"in:Q"});  // nothing to cover: it plays in at once
    // Together with the 0.2 s before, this is 0.8 s after Close, past the end of P's move. The
    // moment at which W could have been popped is therefore behind us.
    Run(0.6f);
    EXPECT_EQ(EventCount("closed:P"), 1u);
    EXPECT_EQ(CurrentName(), "Q");
    EXPECT_EQ(StackNames(), Names{"W"});          // not popped
    EXPECT_FALSE(library->IsBackgroundActive());  // hidden behind Q
}

// The closed action runs before the manager looks for the next popup on the stack. Q fills the
// slot from inside the action, so W goes on waiting.
TEST_F(PopupStackTest, ClosedActionThatOpensTheNextPopupChainsWithoutPoppingTheStack) {
    auto* p = static_cast<DefaultPopup*>(Show("P"));
    Show("W", true);
    Run(1);
    ASSERT_NEAR(BackgroundAlpha(), PopupLibrary::DarkAlpha, 1e-4);
    p->SetPopupClosedAction([this] { Show("Q"); });
    p->Close();
    // Just long enough for P's move to end and its action to run, so the alpha is read close to
    // the start of the fade.
    Run(0.7f);
    EXPECT_EQ(CurrentName(), "Q");
    EXPECT_EQ(StackNames(), Names{"W"});
    EXPECT_TRUE(library->IsBackgroundActive());
    // The fade-out had only just begun: the background fades back in from where it stood.
    EXPECT_NEAR(BackgroundAlpha(), PopupLibrary::DarkAlpha, 0.05);
    Run(0.5f);
    EXPECT_NEAR(BackgroundAlpha(), PopupLibrary::DarkAlpha, 1e-4);
    EXPECT_TRUE(library->PopupBackground->enabled());
}

// The exception must not leave the manager halfway through a close. Its text is logged behind a
// fixed prefix, P is still destroyed, and Q comes back from the stack.
TEST_F(PopupStackTest, FailingClosedActionIsLoggedAndTheCloseCompletes) {
    auto* q = static_cast<DefaultPopup*>(Show("Q"));
    Run(1);
    Show("P");
    // Q moves out before P moves in, so both slides must fit into this wait before P is closed.
    Run(2);
    events.clear();
    auto* p = static_cast<DefaultPopup*>(manager().currentPopup());
    p->SetPopupClosedAction([] { throw std::runtime_error("boom"); });
    p->Close();
    Run(1);
    EXPECT_EQ(ErrorCount("Error OnPopupClosed : boom"), 1u);
    EXPECT_EQ(EventCount("destroyed:P"), 1u);
    EXPECT_EQ(manager().currentPopup(), q);
}

// The stack holds W on top of P, one waiting and one covered. Both are destroyed without their
// closed hooks, and the background goes although Q stays current.
TEST_F(PopupStackTest, ClearStackKeepsTheCurrentPopupButHidesTheBackground) {
    Show("P");
    Run(1);
    Show("Q");
    Show("W", true);
    Run(2);
    events.clear();
    manager().ClearStackWithoutAnimation();
    // The destroyed events are counted only after one frame has run, which gives destruction put
    // off to the frame's end time to happen.
    Frame();
    EXPECT_EQ(CurrentName(), "Q");
    EXPECT_TRUE(StackNames().empty());
    EXPECT_EQ(EventCount("destroyed:P") + EventCount("destroyed:W"), 2u);
    EXPECT_EQ(EventCount("closed:P") + EventCount("closed:W"), 0u);
    EXPECT_FALSE(library->IsBackgroundActive());
    EXPECT_TRUE(manager().AreThereActivePopups);
}

// Q's in-animation hangs on the end of P's out-move. Destroying P 0.1 s into that move must not
// lose the start, or Q would stay at its start position for good.
TEST_F(PopupStackTest, ClearingTheCoveredPopupWhileItMovesOutStillPlaysTheNewOneIn) {
    Show("P");
    Run(1);
    PopupBase* q = Show("Q");
    Run(0.1f);
    manager().ClearStackWithoutAnimation();
    Run(1);
    EXPECT_EQ(EventCount("in:Q"), 1u);
    EXPECT_FLOAT_EQ(q->transform()->localPosition().y, 0);
}

// Puts a popup into each state before the clear: R is moving out and is neither current nor
// stacked, P is covered, Q is current and W waits. All four must be destroyed, and neither closed
// action may run.
TEST_F(PopupStackTest, ClearAllDestroysEverythingWithoutHooksOrSounds) {
    auto* closing = static_cast<DefaultPopup*>(Show("R"));
    Run(1);
    int closedActions = 0;
    closing->SetPopupClosedAction([&] { ++closedActions; });
    closing->Close();  // still moving out when the clear comes
    Run(0.1f);
    Show("P");
    auto* q = static_cast<DefaultPopup*>(Show("Q"));
    q->SetPopupClosedAction([&] { ++closedActions; });
    Show("W", true);
    // Emptied right before the clear, so whatever is recorded afterwards was caused by it. Q's own
    // start was noted earlier, and the zero count at the end shows that it is not played again.
    sounds().Clear();
    events.clear();
    manager().ClearAll();
    Run(1);
    EXPECT_EQ(CurrentName(), "-");
    EXPECT_TRUE(StackNames().empty());
    EXPECT_FALSE(manager().AreThereActivePopups);
    EXPECT_FALSE(library->IsBackgroundActive());
    EXPECT_EQ(closedActions, 0);
    EXPECT_TRUE(sounds().events().empty());
    for (const char* name : {"R", "P", "Q", "W"})
        EXPECT_EQ(EventCount(std::string("destroyed:") + name), 1u) << name;
    EXPECT_EQ(EventCount("in:Q"), 0u);
}

// The buttons go off in Show and in Close themselves, with no frame between call and check, so a
// press cannot reach a moving popup. They come back on when the slide in has ended.
TEST_F(PopupStackTest, ButtonsAreOffWhileThePopupMoves) {
    auto* p = static_cast<DefaultPopup*>(Show("P"));
    engine::Button* button = p->buttons[0].Get();
    EXPECT_FALSE(button->enabled());
    Run(0.3f);
    EXPECT_FALSE(button->enabled());
    Run(0.4f);
    EXPECT_TRUE(button->enabled());
    p->Close();
    EXPECT_FALSE(button->enabled());
}

TEST_F(PopupStackTest, FullScreenPopupDoesNotMoveAndIgnoresTheBackKey) {
    auto* f = static_cast<FullScreenPopup*>(Show("Full"));
    EXPECT_TRUE(f->IgnoreBackButton());
    EXPECT_TRUE(f->buttons[0]->enabled());  // its opening only switches the buttons on
    Run(1);
    EXPECT_FLOAT_EQ(f->transform()->localPosition().y, -1000);  // its opening does not move it
    // With no slide to wait for, the closed hook comes within the six frames of the next 0.1 s.
    f->Close();
    Run(0.1f);
    EXPECT_EQ(EventCount("closed:Full"), 1u);
}

// One name has no template at all, the other has a template that builds an object without a popup.
// Both return null with their own error and must leave neither a current popup nor a background.
TEST_F(PopupStackTest, TemplateThatMakesNoPopupChangesNothing) {
    for (const char* name : {"NoSuchTemplate", "NotAPopup"}) {
        EXPECT_EQ(manager().ShowPopup(name), nullptr) << name;
        EXPECT_FALSE(manager().AreThereActivePopups);
        EXPECT_FALSE(library->IsBackgroundActive());
    }
    EXPECT_EQ(ErrorCount("No popup template named NoSuchTemplate"), 1u);
    EXPECT_EQ(ErrorCount("Template NotAPopup makes no popup"), 1u);
}

// The typed call returns the component itself, the plain one the game object. Pooled or newly
// created, the popup is placed under the library's transform.
TEST_F(PopupStackTest, TypedShowGivesTheComponentAndPooledPopupsComeFromThePool) {
    TestPopup* typed = manager().ShowPopup<TestPopup>("P");
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->gameObject()->transform().parent(), library->transform());
    Run(1);
    // Puts one Q in the pool. The fourth argument of the next call asks for a pooled popup, and
    // IsSpawned shows that the pool handed it out.
    VexaFramework::Pooling::ObjectPoolExtensions::CreatePool("Q", 1);
    engine::GameObject* pooled = manager().ShowPopup("Q", false, false, true, nullptr, true);
    ASSERT_NE(pooled, nullptr);
    EXPECT_TRUE(VexaFramework::Pooling::ObjectPool::Instance()->IsSpawned(pooled));
    EXPECT_EQ(pooled->transform().parent(), library->transform());
    EXPECT_EQ(CurrentName(), "Q");
}

// The lighter flag only picks which of two alphas a requested background gets. When no background
// is asked for, it stays inactive at alpha 0.
TEST_F(PopupStackTest, DarkOrLighterBackgroundAsAsked) {
    struct Case {
        bool dark, lighter;
        bool active;
        float alpha;
    } cases[] = {{true, false, true, PopupLibrary::DarkAlpha},
                 {true, true, true, PopupLibrary::LighterAlpha},
                 {false, false, false, 0.f}};
    for (const Case& c : cases) {
        manager().ShowPopup("P", false, c.lighter, false, nullptr, c.dark);
        Run(0.5f);
        EXPECT_EQ(library->IsBackgroundActive(), c.active);
        EXPECT_NEAR(BackgroundAlpha(), c.alpha, 1e-4);
        manager().ClearAll();
        // Gives a fade time to end, so that the next case does not start from this one's alpha.
        Run(0.5f);
    }
}

}  // namespace
}  // namespace popup_test
