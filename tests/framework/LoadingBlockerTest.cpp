// The loading blocker: visible and invisible blocking, the back key while it shows, and the
// level start once both the enter animation and the board are ready.
#include "PopupTestWorld.h"

#include "engine/core/Screen.h"
#include "engine/ui/EventSystem.h"
#include "framework/popups/UILoadingBlocker.h"

namespace popup_test {
namespace {

// A counter on a component records whether the back key reaches a registered handler, while the
// other tests look at the blocker's own state. The blocker is used in two ways: shown and closed
// directly around a wait, or opened by ShowGameEnterEffect and closed by itself once the animation
// has ended and LetsLevelStart has handed over the start callback. Those two events may come in
// either order, and the callback must run once. Frames and time pass only through Frame and Run.
struct Target : engine::Component {
    int calls = 0;
    void Hit() { ++calls; }
};

class LoadingBlockerTest : public PopupWorld {
protected:
    void SetUp() override {
        PopupWorld::SetUp();
        engine::Input::SetScreenSize({1280, 720});
        // The query is static and survives a test, so it is cleared both here and in TearDown;
        // otherwise the hard level test would change the animation of the tests after it.
        UILoadingBlocker::SetHardLevelQuery(nullptr);
        blocker = UILoadingBlocker::Instance();
        BackButtonHandler::Instance()->StartBackButtonEvent();
    }
    void TearDown() override {
        UILoadingBlocker::SetHardLevelQuery(nullptr);
        PopupWorld::TearDown();
    }
    UILoadingBlocker* blocker = nullptr;
};

TEST_F(LoadingBlockerTest, ShowsVisiblyOrInvisiblyAndAlwaysCatchesTouches) {
    struct Case {
        bool hide;
        float alpha;
        bool loadingText;
    } cases[] = {{false, 1.f, true}, {true, 0.f, false}};
    for (const Case& c : cases) {
        blocker->ShowLoadingBlocker(c.hide);
        Frame();
        EXPECT_TRUE(blocker->IsShowing());
        EXPECT_FLOAT_EQ(blocker->goBlocker->color.a, c.alpha);
        EXPECT_EQ(blocker->goFX_LoadingText->activeSelf(), c.loadingText);
        engine::GameObject* hit = engine::EventSystem::RaycastTop({640, 360});
        // The next line dereferences the hit, so a miss has to end the test here. The point is the
        // centre of the 1280x720 screen.
        ASSERT_NE(hit, nullptr);
        EXPECT_TRUE(hit->transform().IsChildOf(&blocker->goBlocker->gameObject()->transform()));
        blocker->CloseLoadingBlocker();
        Frame();
        EXPECT_FALSE(blocker->IsShowing());
        EXPECT_FLOAT_EQ(blocker->goBlocker->color.a, 1.f);  // back to white
        EXPECT_EQ(engine::EventSystem::RaycastTop({640, 360}), nullptr);
    }
}

TEST_F(LoadingBlockerTest, BackKeyDoesNothingWhileItShows) {
    auto* t = engine::GameObject::Create("t")->AddComponent<Target>();
    BackButtonHandler::Instance()->RegisterEvent({t, &Target::Hit});
    blocker->ShowLoadingBlocker(true);
    Frame(true);
    // The extra half second would reveal a key press that was only put off instead of dropped.
    Run(0.5f);
    EXPECT_EQ(t->calls, 0);
    blocker->CloseLoadingBlocker();
    Frame(true);
    // The same key press now arrives, which proves that the handler was registered all along and
    // the blocker held it back.
    EXPECT_EQ(t->calls, 1);
}

TEST_F(LoadingBlockerTest, LevelStartsWhenBothTheAnimationAndTheBoardAreReady) {
    struct Case {
        bool boardFirst;
    } cases[] = {{true}, {false}};
    for (const Case& c : cases) {
        // Counted afresh for each order, while the blocker itself is reused, so the second round
        // also shows that the first left nothing behind.
        int started = 0;
        blocker->ShowGameEnterEffect();
        EXPECT_TRUE(blocker->IsEnterFX());
        EXPECT_TRUE(blocker->IsShowing());
        EXPECT_FALSE(blocker->IsGameStartEffectEnd);
        if (c.boardFirst) {
            blocker->LetsLevelStart([&] { ++started; });
            Run(0.5f);
            EXPECT_EQ(started, 0);  // the animation is still playing
            Run(1.5f);
        } else {
            Run(2);
            EXPECT_TRUE(blocker->IsGameStartEffectEnd);
            EXPECT_TRUE(blocker->IsShowing());  // held until the board is ready
            blocker->LetsLevelStart([&] { ++started; });
        }
        EXPECT_EQ(started, 1) << (c.boardFirst ? "board first" : "animation first");
        EXPECT_FALSE(blocker->IsShowing());
        EXPECT_FALSE(blocker->IsEnterFX());
        // Two more seconds, in which a callback kept after its first run would show up as a second
        // start.
        Run(2);
        EXPECT_EQ(started, 1);
    }
}

TEST_F(LoadingBlockerTest, HardLevelPlaysTheHardAnimation) {
    // The query has to be in place before the effect is shown, since it decides which animation
    // plays.
    UILoadingBlocker::SetHardLevelQuery([] { return true; });
    blocker->ShowGameEnterEffect();
    EXPECT_TRUE(blocker->goFX_Intro_hard->activeSelf());
    EXPECT_FALSE(blocker->IsEnterFX());  // only the normal animation counts
    int started = 0;
    blocker->LetsLevelStart([&] { ++started; });
    Run(2);
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(blocker->goFX_Intro_hard->activeSelf());
}

TEST_F(LoadingBlockerTest, LevelReachedWithoutTheEnterAnimationStartsAtOnce) {
    int started = 0;
    blocker->LetsLevelStart([&] { ++started; });
    // No frame has passed, so with no animation to wait for the callback runs inside the call.
    EXPECT_EQ(started, 1);
}

}  // namespace
}  // namespace popup_test
